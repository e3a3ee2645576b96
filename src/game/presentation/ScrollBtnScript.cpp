/*
 * Listens to the button on its own object and scales a list of objects on press and release. btn
 * may be set to a different button; it decides whether a press counts, not where the events come
 * from. Both handlers kill the tweens in _tweens before adding new ones, so press and release do
 * not compete.
 */
#include "game/presentation/ScrollBtnScript.h"

#include "engine/tween/Tweens.h"
#include "game/presentation/MyDebug.h"

namespace Tweens = eng::Tweens;

void ScrollBtnScript::Awake() { RegisterOperation("Click", [this] { Click(); }); }

void ScrollBtnScript::OnEnable() {
  eng::UiButton* own = gameObject().GetComponent<eng::UiButton>();
  if (!btn) btn = own;
  if (!own) return;
  // Remembered separately from btn, so OnDisable removes the listeners from the button that
  // received them. They capture this and must not stay behind.
  _listened = own;
  _downListener = own->onPointerDown.Add([this](const eng::PointerEventData&) { PointerDown(); });
  _upListener = own->onPointerUp.Add([this](const eng::PointerEventData&) { PointerUp(); });
}

void ScrollBtnScript::OnDisable() {
  if (eng::UiButton* b = _listened.Get()) {
    b->onPointerDown.Remove(_downListener);
    b->onPointerUp.Remove(_upListener);
  }
  _listened.Reset();
}

void ScrollBtnScript::Start() {
  if (!btn) btn = gameObject().GetComponent<eng::UiButton>();
}

void ScrollBtnScript::KillTweens() {
  for (eng::TweenHandle& t : _tweens) t.Kill();
  _tweens.clear();
}

void ScrollBtnScript::PointerDown() {
  eng::UiButton* b = btn.Get();
  if (!b || !b->interactable()) return;
  KillTweens();
  for (const eng::Ref<eng::GameObject>& ref : objectsToScale)
    if (eng::GameObject* obj = ref.Get()) _tweens.push_back(Tweens::Scale(obj->transform(), scaleOffset, kPressTime));
}

// Not gated by interactable: a button disabled during a press must still let its objects spring
// back.
void ScrollBtnScript::PointerUp() {
  KillTweens();
  for (const eng::Ref<eng::GameObject>& ref : objectsToScale)
    if (eng::GameObject* obj = ref.Get())
      _tweens.push_back(
          Tweens::Scale(obj->transform(), 1.0f, kReleaseTime).SetEase(eng::Ease::OutElastic, kReleaseAmplitude));
}

void ScrollBtnScript::Click() { MyDebug::Log("! CLICK !"); }
