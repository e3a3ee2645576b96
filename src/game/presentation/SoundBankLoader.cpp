/*
 * Parses a JSON file and hands the usable entries of its node and music lists to the audio engine.
 * An entry without a string name is skipped, and a missing or mistyped field takes a default, so
 * one bad value does not spoil the rest.
 */
#include "game/presentation/SoundBankLoader.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace {

// A missing key or a non-array gives an empty list, and items that are not strings are dropped:
// ["a", 3, "b"] yields a and b.
std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (auto it = j.find(key); it != j.end() && it->is_array())
    for (const auto& s : *it)
      if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

float Number(const nlohmann::json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}

}  // namespace

bool LoadSoundBank(eng::Audio& audio, const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    eng::Log::Warning("sound bank: cannot read '" + path + "'; playing silently");
    return false;
  }
  // The false argument turns off exceptions; a syntax error then gives a discarded value, which
  // the object test below rejects.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    eng::Log::Warning("sound bank: '" + path + "' is not a JSON object; playing silently");
    return false;
  }
  int nodes = 0;
  for (const auto& n : doc.value("nodes", nlohmann::json::array())) {
    // The order matters: indexing a const object by an absent key is undefined, so contains must
    // come first.
    if (!n.is_object() || !n.contains("name") || !n["name"].is_string()) continue;
    eng::SoundNode node;
    node.name = n["name"].get<std::string>();
    node.clips = Strings(n, "clips");
    node.volume = Number(n, "volume", 1);
    node.pitchSpread = Number(n, "pitchSpread", 0);
    node.volumeSpread = Number(n, "volumeSpread", 0);
    audio.AddNode(std::move(node));
    ++nodes;
  }
  for (const auto& m : doc.value("music", nlohmann::json::array())) {
    if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) continue;
    audio.AddMusic({m["name"].get<std::string>(), Strings(m, "tracks"), Number(m, "volume", 1)});
  }
  if (nodes == 0) eng::Log::Warning("sound bank: '" + path + "' has no usable nodes");
  // Music is loaded either way, but a bank with music and no nodes still returns false.
  return nodes > 0;
}
