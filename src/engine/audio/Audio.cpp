/*
 * Turns requests by name into backend calls: the bank is searched, a clip and random variation are
 * chosen, a trace event is emitted and the backend does the rest. Starting with the headless
 * backend means there is one to call from construction on.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace eng {

// Drops the oldest half at once rather than one entry per play: at 4096 records the first 2048 go,
// and the new one makes 2049. An index into the list therefore does not identify a play for good.
void HeadlessAudio::PlaySound(const SoundNode& node, const std::string& clip, float pitch, float volume) {
  // Only the latest plays are kept, so a session of any length stays the same size.
  if (played.size() >= kPlayedKept) played.erase(played.begin(), played.begin() + kPlayedKept / 2);
  played.push_back({node.name, clip, pitch, volume});
  ++playedTotal;
}
void HeadlessAudio::PlayMusic(const MusicGroup& group) {
  music = MusicState::Playing;
  musicGroup = group.name;
}
void HeadlessAudio::PauseMusic(const MusicGroup& group) {
  // A pause for a group other than the current one changes nothing.
  if (musicGroup == group.name && music == MusicState::Playing) music = MusicState::Paused;
}
void HeadlessAudio::StopAllMusic() { music = MusicState::Stopped; }

Audio::Audio() : backend_(std::make_unique<HeadlessAudio>()), random_(7) {}
Audio::~Audio() = default;

// A node with a known name is replaced in place. Pointers from FindNode point into this vector, so
// an append that makes it grow invalidates them.
void Audio::AddNode(SoundNode node) {
  for (auto& n : nodes_)
    if (n.name == node.name) {
      n = std::move(node);
      return;
    }
  nodes_.push_back(std::move(node));
}

void Audio::AddMusic(MusicGroup group) {
  for (auto& g : music_)
    if (g.name == group.name) {
      g = std::move(group);
      return;
    }
  music_.push_back(std::move(group));
}

const SoundNode* Audio::FindNode(std::string_view name) const {
  for (auto& n : nodes_)
    if (n.name == name) return &n;
  return nullptr;
}

const MusicGroup* Audio::FindMusic(std::string_view name) const {
  for (auto& g : music_)
    if (g.name == name) return &g;
  return nullptr;
}

void Audio::Play(std::string_view name, float pitch) {
  const SoundNode* node = FindNode(name);
  if (!node) {
    if (std::find(missingLogged_.begin(), missingLogged_.end(), name) == missingLogged_.end()) {
      missingLogged_.emplace_back(name);
      Log::Warning("audio: no sound node '" + std::string(name) + "'");
    }
    return;
  }
  std::string clip;
  // A node without clips still reaches the backend, with an empty clip name. Clip, pitch and
  // volume are drawn in this order, so reordering them changes what a given seed plays.
  if (!node->clips.empty()) clip = node->clips[size_t(random_.Range(0, int(node->clips.size())))];
  // The spread is a fraction of the value, not an absolute offset: pitch 1.2 with spread 0.1 lands
  // between about 1.08 and 1.32.
  float p = pitch * (1 + random_.Range(-node->pitchSpread, node->pitchSpread));
  float v = node->volume * (1 + random_.Range(-node->volumeSpread, node->volumeSpread));
  // Traces the pitch asked for, before the random spread.
  Trace::Emit("sound").Add("node", node->name).Add("pitch", double(pitch), 2);
  backend_->PlaySound(*node, clip, p, v);
}

void Audio::PlayMusic(std::string_view name) {
  const MusicGroup* g = FindMusic(name);
  if (!g) {
    Log::Warning("audio: no music group '" + std::string(name) + "'");
    return;
  }
  Trace::Emit("music").Add("action", "play");
  backend_->PlayMusic(*g);
}

void Audio::PauseMusic(std::string_view name) {
  // An unknown group is ignored silently here and in ResumeMusic, while PlayMusic logs it.
  if (const MusicGroup* g = FindMusic(name)) {
    Trace::Emit("music").Add("action", "pause");
    backend_->PauseMusic(*g);
  }
}

void Audio::ResumeMusic(std::string_view name) {
  if (const MusicGroup* g = FindMusic(name)) {
    Trace::Emit("music").Add("action", "resume");
    // Backends have no separate resume call, so they see a second PlayMusic for the group.
    backend_->PlayMusic(*g);
  }
}

void Audio::StopAllMusic() {
  Trace::Emit("music").Add("action", "stop");
  backend_->StopAllMusic();
}

void Audio::OnAnimate(const Time&) { backend_->Update(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null is ignored because the other methods use backend_ unchecked. Replacing it destroys the
  // old backend, and with it any pointer headless() gave out.
  if (backend) backend_ = std::move(backend);
}

HeadlessAudio* Audio::headless() { return dynamic_cast<HeadlessAudio*>(backend_.get()); }

}  // namespace eng
