#pragma once
// Keeps the sharks' corners just outside the main camera's view on either side, so on a
// window wider than the pool's frame a shark still enters and leaves unseen. Never closer
// to the centre than where the scene put them (a narrow window cuts the sides instead).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class SpawnPointsToView : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> points;  // each keeps its side and its height
  float outsideMargin = 0.9f;                     // half a shark: wholly out of view

  void Awake() override;
  void Update() override;

 private:
  void Place(float halfWidth);

  std::vector<float> _builtX;  // the scene's own x of each point
  eng::Ref<eng::Camera> _camera;
  float _placedFor = -1;
};
