/*
 * Drives two kinds of scaling from one button's pointer events: a squash and spring on a set of
 * objects, and an idle pulse on another. Enabling attaches the listeners and disabling removes
 * them. A press stops the pulse and tweens towards a fraction of the recorded rest scales; a
 * release tweens back to them and schedules the pulse again. The rest scales must be recorded
 * before anything here changes a scale, since both tweens aim at values derived from them.
 */
#include "game/presentation/BtnScaleScript.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace Tweens = eng::Tweens;

uint64_t BtnScaleScript::AddEventTriggerListener(eng::UiButton& trigger, PointerEventType eventType,
                                                 std::function<void()> callback) {
  auto listener = [fn = std::move(callback)](const eng::PointerEventData&) { fn(); };
  switch (eventType) {
    case PointerEventType::PointerDown: return trigger.onPointerDown.Add(listener);
    case PointerEventType::PointerUp: return trigger.onPointerUp.Add(listener);
    case PointerEventType::PointerEnter: return trigger.onPointerEnter.Add(listener);
    case PointerEventType::PointerExit: return trigger.onPointerExit.Add(listener);
  }
  return 0;
}

void BtnScaleScript::RemoveEventTriggerListener(eng::UiButton& trigger, PointerEventType eventType, uint64_t id) {
  switch (eventType) {
    case PointerEventType::PointerDown: trigger.onPointerDown.Remove(id); break;
    case PointerEventType::PointerUp: trigger.onPointerUp.Remove(id); break;
    case PointerEventType::PointerEnter: trigger.onPointerEnter.Remove(id); break;
    case PointerEventType::PointerExit: trigger.onPointerExit.Remove(id); break;
  }
}

void BtnScaleScript::OnEnable() {
  eng::UiButton* own = gameObject().GetComponent<eng::UiButton>();
  // _btn decides whether a press may squash; the events come from the object's own button when it
  // has one, so the two can differ.
  _btn = _refBtn ? _refBtn.Get() : own;
  if (!_btn && !_loggedNoButton) {
    _loggedNoButton = true;
    eng::Log::Warning("BtnScaleScript on '" + gameObject().name() + "': no button to follow, presses do nothing");
  }
  ListenTo(own ? own : _btn.Get());
  // On the first enable the pulse waits for Start, which records the rest scales first; otherwise
  // an object that both pulses and squashes could record a scale set by the pulse.
  if (_started && _animatePulse) StartAnimatingPulse();
}

void BtnScaleScript::OnDisable() {
  StopListening();
  _pulseRestart.Kill();
  // Only a running pulse is reset, so an object that wasn't pulsing keeps its scale.
  if (_pulseSequence.IsActive()) StopAnimatingPulse();
  if (_pressed) ReturnToRestNow();
}

void BtnScaleScript::Start() {
  _started = true;
  RecordRestScales();
  if (_animatePulse) StartAnimatingPulse();
}

void BtnScaleScript::ListenTo(eng::UiButton* dispatcher) {
  // Dropping the old listeners first keeps a repeated call from handling each event twice.
  StopListening();
  if (!dispatcher) return;
  _dispatcher = dispatcher;
  _downListener = AddEventTriggerListener(*dispatcher, PointerEventType::PointerDown, [this] { OnPointerDown(); });
  _upListener = AddEventTriggerListener(*dispatcher, PointerEventType::PointerUp, [this] { OnPointerUp(); });
  // Sliding off lets go; only a held button has anything to let go of.
  _exitListener = AddEventTriggerListener(*dispatcher, PointerEventType::PointerExit, [this] {
    if (_pressed) OnPointerUp();
  });
}

void BtnScaleScript::StopListening() {
  if (eng::UiButton* d = _dispatcher.Get()) {
    RemoveEventTriggerListener(*d, PointerEventType::PointerDown, _downListener);
    RemoveEventTriggerListener(*d, PointerEventType::PointerUp, _upListener);
    RemoveEventTriggerListener(*d, PointerEventType::PointerExit, _exitListener);
  }
  _dispatcher.Reset();
  _downListener = _upListener = _exitListener = 0;
}

void BtnScaleScript::RecordRestScales() {
  // Only x is kept, so rest scales are taken as uniform; a missing object keeps 1 to hold its
  // index.
  _objectsDefScale.assign(_objectsToScale.size(), 1.0f);
  _scaleTweens.assign(_objectsToScale.size(), {});
  for (size_t i = 0; i < _objectsToScale.size(); ++i)
    if (eng::GameObject* obj = _objectsToScale[i].Get()) _objectsDefScale[i] = obj->transform().localScale().x;
}

void BtnScaleScript::OnPointerDown() {
  StopAnimatingPulse();
  // Set even when the button is not interactable and PressObjects does nothing; the release still
  // runs.
  _pressed = true;
  PressObjects();
}

void BtnScaleScript::OnPointerUp() {
  _pressed = false;
  ReleaseObjects();
}

void BtnScaleScript::OnPointerEnter() {
  StopAnimatingPulse();
  // For scene bindings: OnPointerExit leaves _pressed set, so coming back can squash again. The
  // component's own exit listener clears it through OnPointerUp, so then nothing happens here.
  if (_pressed) PressObjects();
}

void BtnScaleScript::OnPointerExit() {
  if (_pressed) ReleaseObjects();
}

void BtnScaleScript::PressObjects() {
  eng::UiButton* btn = _btn.Get();
  if (!btn || !btn->interactable()) return;
  // A press in the frame the button first shows comes before the start step.
  if (_objectsDefScale.size() != _objectsToScale.size()) RecordRestScales();
  // Cancels the restart left by an earlier release, which would otherwise fall due during this
  // press.
  _pulseRestart.Kill();
  for (size_t i = 0; i < _objectsToScale.size(); ++i) {
    eng::GameObject* obj = _objectsToScale[i].Get();
    if (!obj) continue;
    _scaleTweens[i].Kill();
    // Aims from the rest scale, not the current one, so quick repeated presses don't shrink
    // further: a rest of 1 with offset 0.9 gives 0.9 each time.
    _scaleTweens[i] = Tweens::Scale(obj->transform(), _objectsDefScale[i] * _scaleOffset, kPressTime);
  }
}

void BtnScaleScript::ReleaseObjects() {
  if (_objectsDefScale.size() != _objectsToScale.size()) RecordRestScales();
  for (size_t i = 0; i < _objectsToScale.size(); ++i) {
    eng::GameObject* obj = _objectsToScale[i].Get();
    if (!obj) continue;
    _scaleTweens[i].Kill();
    _scaleTweens[i] = Tweens::Scale(obj->transform(), _objectsDefScale[i], kReleaseTime)
                          .SetEase(eng::Ease::OutElastic, kReleaseAmplitude);
  }
  if (!_animatePulse) return;
  // One restart when the spring has settled, whether or not there was anything to spring.
  _pulseRestart.Kill();
  _pulseRestart = Tweens::DelayedCall(kReleaseTime, [this] {
                    // Checked when the delay ends, since the button may be held again by then.
                    if (isActiveAndEnabled() && !_pressed) StartAnimatingPulse();
                  }).SetTarget(this);
}

void BtnScaleScript::StartAnimatingPulse() {
  eng::GameObject* obj = _objectToAnimate.Get();
  if (!obj) return;
  // An earlier sequence would fight the new one over the same scale.
  _pulseSequence.Kill();
  eng::Transform& t = obj->transform();
  t.SetLocalScale(eng::Vec3::One() * _normalScale);
  eng::TweenSequence pulse = Tweens::Sequence();
  // With the default values each beat goes 1, 0.95, 1.1, 1 in 0.05 + 0.15 + 0.15 = 0.35 s. Two
  // beats and the 1 s pause make a 1.7 s cycle.
  for (int beat = 0; beat < 2; ++beat)
    pulse.Append(Tweens::Scale(t, _minScale, kPulseSqueezeTime))
        .Append(Tweens::Scale(t, _maxScale, kPulseBeatTime))
        .Append(Tweens::Scale(t, _normalScale, kPulseBeatTime));
  pulse.AppendInterval(_pauseTime).SetLoops(-1);
  _pulseSequence = pulse;
}

void BtnScaleScript::StopAnimatingPulse() {
  eng::GameObject* obj = _objectToAnimate.Get();
  if (!obj) return;
  _pulseSequence.Kill();
  obj->transform().SetLocalScale(eng::Vec3::One() * _normalScale);
}

void BtnScaleScript::ReturnToRestNow() {
  _pressed = false;
  // The second bound covers a disable before any rest scales were recorded.
  for (size_t i = 0; i < _objectsToScale.size() && i < _objectsDefScale.size(); ++i) {
    // A live tween would overwrite the scale set below.
    _scaleTweens[i].Kill();
    if (eng::GameObject* obj = _objectsToScale[i].Get())
      obj->transform().SetLocalScale(eng::Vec3::One() * _objectsDefScale[i]);
  }
}
