#pragma once
// Smooth drawing between fixed steps. The game steps at 1/60 s; a display at 75, 120 or
// 144 Hz draws between steps. Before each step the blend remembers where every object of
// the field is; at draw time it puts each one at prev + (now - prev) * alpha for the
// moment of the frame, builds the picture, and puts the stepped state back. The picture
// is thus up to one step behind, never ahead, and the simulation never sees a blended
// value. UI objects (rect transforms) are left alone: layout owns their positions.
//
// Rules:
// - Only objects remembered before the last step and still alive are blended; one made
//   in the last step shows where it is.
// - A move longer than kTeleport world units in one step (a reset, a respawn) is a jump,
//   not a motion: it is not blended.
// - Angles blend the short way round.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Engine;
class Transform;
}

namespace brinewick {

class FrameBlend {
 public:
  static constexpr float kTeleport = 2.0f;

  // Before a step: the state the step starts from.
  void Remember(eng::Engine& engine);
  // alpha in [0, 1]: how far the frame is past the last step, in steps.
  void Apply(float alpha);
  // After drawing: the stepped state again.
  void Restore();
  void Forget() { before_.clear(); }

 private:
  struct Pose {
    eng::HandleId object;
    eng::Vec3 position;
    eng::Vec3 euler;
    eng::Vec3 scale;
  };
  std::vector<Pose> before_;
  std::vector<Pose> stepped_;  // what Apply replaced, for Restore
};

}  // namespace brinewick
