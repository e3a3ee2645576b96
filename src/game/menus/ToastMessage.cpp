#include "game/menus/ToastMessage.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

template <class T>
void FadeOut(T* graphic, float from, float hold, float fade) {
  if (!graphic) return;
  eng::Tweens::Kill(graphic);
  eng::Color c = graphic->color();
  c.a = from;
  graphic->SetColor(c);
  eng::Tweens::Fade(graphic, 0.0f, fade).SetDelay(hold);
}

}  // namespace

void ToastMessage::Awake() {
  if (eng::UiText* t = _text.Get()) _textAlpha = t->color().a;
  if (eng::UiImage* b = _background.Get()) _backgroundAlpha = b->color().a;
}

void ToastMessage::Show(const std::string& text) {
  gameObject().SetActive(true);
  eng::UiText* label = _text.Get();
  if (label) {
    label->SetRichText(false);  // whatever the text holds, it is shown as it is
    label->SetText(text);
  }
  FadeOut(label, _textAlpha, holdTime, fadeTime);
  FadeOut(_background.Get(), _backgroundAlpha, holdTime, fadeTime);
  // One timer for both fades; a new Show kills the old one with its target.
  eng::Tweens::Kill(this);
  eng::Ref<ToastMessage> self(this);
  eng::Tweens::DelayedCall(holdTime + fadeTime, [self] {
    if (ToastMessage* t = self.Get()) t->Hide();
  }).SetTarget(this);
}

void ToastMessage::Hide() { gameObject().SetActive(false); }
