#pragma once
// Each time its object is enabled, empties an image's fill over five seconds, then
// deactivates the object. Reopened early, it starts again from full.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UiImage.h"

class NodeAutoCloser : public eng::Component {
 public:
  static constexpr float kCloseTime = 5;

  eng::Ref<eng::UiImage> closer;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Close();

  eng::TweenHandle _countdown;
};
