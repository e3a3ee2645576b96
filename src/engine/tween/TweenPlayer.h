#pragma once
// Moves tween nodes along their time.
//
// Rules:
// - A node's time is (loop, position in the loop). Restart loops jump back to the start;
//   yoyo loops run every other loop backwards, easing included.
// - A sequence maps its time onto each child's span [at, at + child span]. Moving forward
//   it walks its children in order of start, backwards in reverse order, so the last
//   child touched on a property wins. A child starts (reads its start values) the first
//   time the sequence reaches it going forward.
// - Entering a new restart loop puts the children back to their start silently (no
//   callbacks), last child first, so the values are those the loop began with.
// - A sequence callback fires when the sequence passes its time in either direction;
//   time 0 counts at the start of each restart loop. A child's completion fires each
//   time it reaches its end going forward.
// - Any callback may kill or complete anything; the walk stops as soon as the top-level
//   node it is moving has been killed.
#include <cstdint>

#include "engine/tween/TweenPool.h"

namespace eng {

class Random;

class TweenPlayer {
 public:
  TweenPlayer(TweenPool& pool, Random& random) : pool_(pool), random_(random) {}

  enum class Outcome { Running, Finished, Killed };
  // Counts down a top-level node's delay; when it runs out the node reads its start values.
  void RunDelay(uint32_t root, double dt);
  // Moves a started top-level node on by dt seconds of its own clock; in the frame it
  // started, by what was left of dt after its delay.
  Outcome Advance(uint32_t root, double dt);
  // Moves a top-level node to its end, or to the end of the current loop when endless.
  // False when a callback killed it on the way.
  bool GoToEnd(uint32_t root);

 private:
  void Start(uint32_t index);
  bool MoveTo(uint32_t index, uint32_t root, int loop, double pos, bool silent);
  bool SweepTo(uint32_t seq, uint32_t root, double pos, bool silent);
  bool SweepChildren(uint32_t seq, uint32_t root, double from, double to, bool forward, bool includeFrom,
                     bool silent);
  bool MoveChild(uint32_t child, uint32_t root, double s, bool forward, bool silent);
  double SequenceTime(const Tween& seq, int loop, double pos) const;
  bool Alive(uint32_t root) const { return !pool_[root].killed; }

  TweenPool& pool_;
  Random& random_;
};

}  // namespace eng
