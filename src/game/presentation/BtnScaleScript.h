#pragma once
// Squashes a set of objects while its button is held and springs them back elastically on
// release; can keep another object pulsing while the button is idle.
//
// Rules:
// - Its own pointer listeners go on the button of its object (else on the gating button):
//   down presses; up releases; sliding off releases, and sliding back on while still
//   holding does not press again.
// - A button that is not interactable does not squash; a release always springs back.
// - The pulse stops on a press and starts again when the release spring ends, and when
//   the component is enabled again (a panel reopened) after its first start.
// - Hidden while held, the objects return to rest at once, so a panel that closes under
//   a finger reopens with its buttons at full size.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/UiButton.h"

class BtnScaleScript : public eng::Component {
 public:
  enum class PointerEventType { PointerDown, PointerUp, PointerEnter, PointerExit };

  static constexpr float kPressTime = 0.1f;
  static constexpr float kReleaseTime = 0.4f;
  static constexpr float kReleaseAmplitude = 2;
  static constexpr float kPulseSqueezeTime = 0.05f;
  static constexpr float kPulseBeatTime = 0.15f;

  // ---- scene configuration
  std::vector<eng::Ref<eng::GameObject>> _objectsToScale;
  float _scaleOffset = 0.9f;
  eng::Ref<eng::UiButton> _refBtn;
  bool _animatePulse = false;
  eng::Ref<eng::GameObject> _objectToAnimate;
  float _maxScale = 1.1f;
  float _minScale = 0.95f;
  float _normalScale = 1.0f;
  float _pauseTime = 1.0f;

  // ---- for scene bindings
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerEnter();
  void OnPointerExit();
  void PressObjects();
  void ReleaseObjects();
  void StartAnimatingPulse();
  void StopAnimatingPulse();

  // Adds callback to the trigger's events of that type; the id removes it again.
  static uint64_t AddEventTriggerListener(eng::UiButton& trigger, PointerEventType eventType,
                                          std::function<void()> callback);
  static void RemoveEventTriggerListener(eng::UiButton& trigger, PointerEventType eventType, uint64_t id);

  // ---- state views
  bool pressed() const { return _pressed; }
  bool pulsing() const { return _pulseSequence.IsActive(); }
  eng::UiButton* button() const { return _btn.Get(); }
  const std::vector<float>& restScales() const { return _objectsDefScale; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void RecordRestScales();
  void ListenTo(eng::UiButton* dispatcher);
  void StopListening();
  void ReturnToRestNow();

  eng::Ref<eng::UiButton> _btn;
  bool _pressed = false;
  eng::TweenSequence _pulseSequence;
  std::vector<float> _objectsDefScale;
  std::vector<eng::TweenHandle> _scaleTweens;  // the press or release tween of each object
  eng::TweenHandle _pulseRestart;
  eng::Ref<eng::UiButton> _dispatcher;
  uint64_t _downListener = 0, _upListener = 0, _exitListener = 0;
  bool _started = false;
  bool _loggedNoButton = false;
};
