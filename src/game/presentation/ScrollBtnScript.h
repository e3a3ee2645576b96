#pragma once
// A lighter press for buttons inside scrolling lists: squashes to an absolute scale and
// springs back to 1. A press that becomes a drag gets its release at once.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UiButton.h"

class ScrollBtnScript : public eng::Component {
 public:
  static constexpr float kPressTime = 0.1f;
  static constexpr float kReleaseTime = 0.4f;
  static constexpr float kReleaseAmplitude = 2;

  std::vector<eng::Ref<eng::GameObject>> objectsToScale;
  float scaleOffset = 0.95f;  // the pressed scale itself, not a factor
  eng::Ref<eng::UiButton> btn;

  void PointerDown();
  void PointerUp();
  void Click();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void KillTweens();

  std::vector<eng::TweenHandle> _tweens;
  eng::Ref<eng::UiButton> _listened;
  uint64_t _downListener = 0, _upListener = 0;
};
