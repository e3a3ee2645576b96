/*
 * Moves playheads and plays whatever the move crosses. RunDelay starts a top-level node, Advance
 * turns frame time into a loop and position, and MoveTo either writes the value or sweeps a
 * sequence's children. MoveChild leads back into MoveTo, which is how sequences nest. loop, pos
 * and freshLoop record where the last move stopped, and the next sweep begins there. A false
 * result from the moving functions means a callback killed the root, and the whole walk must
 * unwind without touching more nodes.
 */
#include "engine/tween/TweenPlayer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Float frame times add up a hair short of round durations; this much counts as there.
constexpr double kTimeEpsilon = 1e-6;
// A loop far shorter than a frame would otherwise be walked thousands of times.
constexpr int kMaxLoopsPerMove = 1000;

// The target of a node, or nullptr for one without a target; false when it is gone.
bool LiveTarget(const Tween& t, Object*& target) {
  if (t.target.index == 0) {
    target = nullptr;
    return true;
  }
  target = Object::Resolve(t.target);
  return target != nullptr;
}

}  // namespace

void TweenPlayer::Start(uint32_t index) {
  Tween& t = pool_[index];
  if (t.kind == TweenKind::Sequence) {
    // Insertion sort: stable, and no scratch memory.
    auto& c = t.children;
    // Children with equal `at` keep their order in the list. SweepChildren follows this order, so
    // callbacks fire by time.
    for (size_t i = 1; i < c.size(); ++i)
      for (size_t j = i; j > 0 && pool_[c[j - 1]].at > pool_[c[j]].at; --j) std::swap(c[j - 1], c[j]);
  }
  Object* target;
  if (LiveTarget(t, target))
    CaptureStart(t, target, random_);
  else
    t.started = true;  // nothing to read; it will not write either
}

// The sequence's own ease and yoyo bend time here, before the children see it: a linear 4 s yoyo
// sequence at position 1 of loop 1 gives 3.
double TweenPlayer::SequenceTime(const Tween& seq, int loop, double pos) const {
  if (seq.duration <= 0) return 0;
  return double(EasedProgress(seq, loop, pos)) * seq.duration;
}

void TweenPlayer::RunDelay(uint32_t root, double dt) {
  Tween& t = pool_[root];
  if (t.started) return;
  t.delayElapsed += dt;
  if (t.delayElapsed < double(t.delay) - kTimeEpsilon) return;
  Start(root);
  t.startedNow = true;
}

TweenPlayer::Outcome TweenPlayer::Advance(uint32_t root, double dt) {
  Tween& t = pool_[root];
  if (!t.started) return Outcome::Running;
  if (t.startedNow) {
    // The first move covers only what the delay left over: with a delay of 0.5 and frames of 0.3,
    // delayElapsed reaches 0.6 and the tween moves by 0.1.
    dt = std::max(0.0, t.delayElapsed - t.delay);
    t.delayElapsed = t.delay;
    t.startedNow = false;
  }
  double d = t.duration;
  int loop = t.loop;
  double pos = 0;
  bool finished = false;
  if (d <= 0) {
    // A loop of no length plays once per update when endless, all at once otherwise.
    if (t.IsEndless()) {
      loop = t.freshLoop ? t.loop : t.loop + 1;
    } else {
      loop = t.loops - 1;
      finished = true;
    }
  } else {
    double p = t.pos + dt;
    if (p < d && p > d - kTimeEpsilon) p = d;
    // With d = 1, pos 0.75 and dt 1.5, p is 2.25: two loops are crossed and pos becomes 0.25. If
    // that uses up the loops, the playhead rests at the end of the last loop, not at 0 of one past
    // it.
    double crossed = std::floor(p / d);
    pos = p - crossed * d;
    double target = double(t.loop) + crossed;
    if (!t.IsEndless() && target >= t.loops) {
      loop = t.loops - 1;
      pos = d;
      finished = true;
    } else {
      // The min is taken in double, before the cast, so a huge step cannot overflow int.
      loop = int(std::min(target, double(t.loop) + kMaxLoopsPerMove));
    }
  }
  if (!MoveTo(root, root, loop, pos, false)) return Outcome::Killed;
  // Endless loops keep only their parity.
  if (t.loop >= (1 << 30)) t.loop -= (1 << 30);
  return finished ? Outcome::Finished : Outcome::Running;
}

bool TweenPlayer::GoToEnd(uint32_t root) {
  Tween& t = pool_[root];
  if (!t.started) {
    t.delayElapsed = t.delay;
    Start(root);
  }
  // An endless tween has no last loop and goes to the end of its current one; for an odd Yoyo loop
  // that is the start value.
  int loop = t.IsEndless() ? t.loop : t.loops - 1;
  return MoveTo(root, root, loop, t.duration, false);
}

bool TweenPlayer::MoveTo(uint32_t index, uint32_t root, int loop, double pos, bool silent) {
  Tween& t = pool_[index];
  // A plain node can jump, as its value follows from loop and pos alone. A sequence has to walk
  // through the loops between, because the callbacks and completions inside fire when they are
  // crossed.
  if (t.kind != TweenKind::Sequence) {
    t.loop = loop;
    t.pos = pos;
    t.freshLoop = false;
    Object* target;
    if ((t.kind == TweenKind::Property || t.kind == TweenKind::Shake) && LiveTarget(t, target))
      ApplyAt(t, target, loop, pos);
  } else {
    // From loop 0 to 1501 the excess is 501, rounded down to 500, which leaves 1001 loops to walk.
    if (loop - t.loop > kMaxLoopsPerMove) t.loop += (loop - t.loop - kMaxLoopsPerMove) & ~1;  // even: parity kept
    while (t.loop < loop) {
      if (!SweepTo(index, root, t.duration, silent)) return false;
      ++t.loop;
      t.pos = 0;
      // Restart rewinds the children silently to time 0, which also clears their complete flags so
      // they can complete again. Yoyo needs no rewind, because its next loop begins where this one
      // ended.
      t.freshLoop = t.loopType == LoopType::Restart;
      if (t.freshLoop && !SweepChildren(index, root, t.duration, 0, false, false, true)) return false;
    }
    // Loops count down when a parent sweeps backwards. Restart then jumps silently from the start
    // of one loop to the end of the loop before it.
    while (t.loop > loop) {
      if (!SweepTo(index, root, 0, silent)) return false;
      --t.loop;
      t.pos = t.duration;
      t.freshLoop = false;
      if (t.loopType == LoopType::Restart && !SweepChildren(index, root, 0, t.duration, true, true, true))
        return false;
    }
    if (!SweepTo(index, root, pos, silent)) return false;
  }
  if (!silent && t.onUpdate) {
    t.onUpdate();
    return Alive(root);
  }
  return true;
}

bool TweenPlayer::SweepTo(uint32_t seq, uint32_t root, double pos, bool silent) {
  Tween& t = pool_[seq];
  double from = SequenceTime(t, t.loop, t.pos);
  double to = SequenceTime(t, t.loop, pos);
  t.pos = pos;
  bool fresh = t.freshLoop;
  t.freshLoop = false;
  // Direction comes from the eased time, not from pos, so a Yoyo loop with rising pos sweeps
  // backwards. A fresh loop is swept even without movement, so children at time 0 still start.
  if (to > from) return SweepChildren(seq, root, from, to, true, fresh, silent);
  if (to < from) return SweepChildren(seq, root, from, to, false, false, silent);
  if (fresh) return SweepChildren(seq, root, from, to, true, true, silent);
  return true;
}

bool TweenPlayer::SweepChildren(uint32_t seq, uint32_t root, double from, double to, bool forward,
                                bool includeFrom, bool silent) {
  // Index-based: a callback may create tweens, but never changes a started sequence.
  const size_t n = pool_[seq].children.size();
  for (size_t k = 0; k < n; ++k) {
    uint32_t c = pool_[seq].children[forward ? k : n - 1 - k];
    Tween& child = pool_[c];
    if (child.killed) continue;
    double a = child.at;
    double b = a + child.span();
    if (child.kind == TweenKind::Callback) {
      // The starting edge is left out so that two adjoining sweeps do not both fire: a callback at
      // 1 fires on 0.5 to 1 but not on 1 to 1.5. includeFrom lets in one at the very start of a
      // fresh loop.
      bool passed = forward ? (a > from || (includeFrom && a == from)) && a <= to : a < from && a >= to;
      if (passed && !silent && child.onComplete) {
        child.onComplete();
        if (!Alive(root)) return false;
      }
      continue;
    }
    // Spans are tested for overlap, so a child lying wholly inside one step still gets its final
    // move: for a span of 0.2 to 0.3 and a step from 0 to 1, MoveChild clamps 0.8 to 0.1.
    bool touched = forward ? a <= to && b >= from : a <= from && b >= to;
    if (touched && !MoveChild(c, root, to - a, forward, silent)) return false;
  }
  return true;
}

bool TweenPlayer::MoveChild(uint32_t index, uint32_t root, double s, bool forward, bool silent) {
  Tween& t = pool_[index];
  if (!t.started) {
    // A child that was not reached going forwards has nothing to undo.
    if (!forward) return true;
    Start(index);
  }
  double span = t.span();
  s = std::clamp(s, 0.0, span);
  int loop;
  double pos;
  // With duration 2 and 3 loops, s = 4.5 gives loop 2 at 0.5, and s = 6 gives loop 2 at 2. A zero
  // span counts as at its end, which keeps the division below away from a zero duration.
  bool atEnd = s >= span - kTimeEpsilon;
  if (atEnd) {
    loop = t.loops - 1;
    pos = t.duration;
  } else {
    loop = std::min(int(s / t.duration), t.loops - 1);
    pos = s - loop * double(t.duration);
  }
  bool wasComplete = t.complete;
  if (!MoveTo(index, root, loop, pos, silent)) return false;
  t.complete = atEnd;
  // A child resting at its end can be visited again, so completion fires only on the change from
  // incomplete to complete.
  if (atEnd && !wasComplete && !silent && t.onComplete) {
    t.onComplete();
    return Alive(root);
  }
  return true;
}

}  // namespace eng
