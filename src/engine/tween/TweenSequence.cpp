/*
 * Lays out a sequence's timeline by editing its pooled node before it starts. Tweens go through
 * Place and callbacks through InsertCallback; both adopt a child node, give it a start time and
 * stretch the sequence's duration to cover it. Intervals only change times. Two fields carry state
 * between calls: duration, where the next append goes, and lastInsert, where the next Join goes.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

// NaN fails the first comparison, so it is refused along with negatives and infinity.
bool ValidTime(float seconds, const char* what) {
  if (seconds >= 0 && !std::isinf(seconds)) return true;
  Log::Warning(std::string("TweenSequence::") + what + ": " + std::to_string(seconds) + " is not a time; ignored");
  return false;
}

}  // namespace

// Null means the caller must leave the sequence unchanged; a stale handle gets no warning here.
Tween* TweenSequence::Open(const char* what) const {
  Tween* seq = Node();
  if (!seq) return nullptr;
  if (seq->started) {
    Log::Warning(std::string("TweenSequence::") + what + ": the sequence has already started; ignored");
    return nullptr;
  }
  return seq;
}

TweenSequence& TweenSequence::Place(double at, TweenHandle tween, const char* what) {
  Tween* seq = Open(what);
  if (!seq) return *this;
  TweenPool& pool = Engine::Current().System<TweenManager>().pool();
  Tween* child = Engine::Current().System<TweenManager>().Find(tween);
  std::string where = std::string("TweenSequence::") + what + ": ";
  if (!child) {
    Log::Warning(where + "the tween is not running; ignored");
    return *this;
  }
  if (child->parent != kNoTween || child->started) {
    Log::Warning(where + "the tween is already playing on its own or in a sequence; ignored");
    return *this;
  }
  // Adopting itself or a sequence around it would close the parent chain into a loop that RootOf
  // never leaves.
  for (uint32_t p = index_; p != kNoTween; p = pool[p].parent)
    if (p == tween.index()) {
      Log::Warning(where + "a sequence cannot contain itself; ignored");
      return *this;
    }
  // An endless child would leave the sequence without a finite length.
  if (child->IsEndless()) {
    Log::Warning(where + "endless loops inside a sequence play once");
    child->loops = 1;
  }
  // In a sequence 2 seconds long, appending a tween with delay 0.5 and span 1 gives at 2.5 and
  // duration 3.5. lastInsert stays 2, so a Join lines up with the start of the gap.
  child->at = at + child->delay;
  child->delay = 0;
  pool.Adopt(tween.index(), index_);
  seq->children.push_back(tween.index());
  seq->lastInsert = at;
  seq->duration = std::max(seq->duration, float(child->at + child->span()));
  return *this;
}

TweenSequence& TweenSequence::Append(TweenHandle tween) {
  Tween* seq = Node();
  return Place(seq ? seq->duration : 0, tween, "Append");
}

TweenSequence& TweenSequence::Join(TweenHandle tween) {
  Tween* seq = Node();
  return Place(seq ? seq->lastInsert : 0, tween, "Join");
}

TweenSequence& TweenSequence::Insert(float at, TweenHandle tween) {
  if (!ValidTime(at, "Insert")) return *this;
  return Place(at, tween, "Insert");
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (!ValidTime(seconds, "AppendInterval")) return *this;
  if (Tween* seq = Open("AppendInterval")) seq->duration += seconds;
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
  if (!ValidTime(seconds, "PrependInterval")) return *this;
  Tween* seq = Open("PrependInterval");
  if (!seq) return *this;
  TweenPool& pool = Engine::Current().System<TweenManager>().pool();
  // Only direct children move, since deeper ones are timed relative to their own sequence.
  for (uint32_t c : seq->children) pool[c].at += seconds;
  seq->duration += seconds;
  seq->lastInsert += seconds;
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  Tween* seq = Node();
  return InsertCallback(seq ? seq->duration : 0, std::move(fn));
}

// lastInsert is left alone, so a Join after a callback still lines up with the last tween placed.
TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> fn) {
  if (!ValidTime(at, "InsertCallback")) return *this;
  Tween* seq = Open("InsertCallback");
  if (!seq) return *this;
  if (!fn) {
    Log::Warning("TweenSequence::InsertCallback: empty callback; ignored");
    return *this;
  }
  TweenPool& pool = Engine::Current().System<TweenManager>().pool();
  // Allocating may grow the pool, but seq stays valid because nodes never move.
  uint32_t index = pool.Allocate();
  Tween& call = pool[index];
  call.kind = TweenKind::Callback;
  call.onComplete = std::move(fn);
  call.at = at;
  pool.Adopt(index, index_);
  seq->children.push_back(index);
  seq->duration = std::max(seq->duration, at);
  return *this;
}

float TweenSequence::duration() const {
  Tween* seq = Node();
  return seq ? seq->duration : 0;
}

}  // namespace eng
