/*
 * Stands between a replay's session and the real audio backend, passing a sound on unless playback
 * is muted or the node's name exactly matches a fixed list.
 */
#include "replay/ReplaySounds.h"

namespace brinewick {

bool ReplaySounds::IsReward(const std::string& node) {
  for (const char* reward : {"coin", "new_record", "victory", "chest", "scores", "counter"})
    if (node == reward) return true;
  return false;
}

void ReplaySounds::PlaySound(const eng::SoundNode& node, const std::string& clip, float pitch, float volume) {
  if (muted_ || IsReward(node.name)) return;
  target_.PlaySound(node, clip, pitch, volume);
}

}  // namespace brinewick
