/*
 * Keeps a two-part colour cycle going: Blink queues both tints, and the end of the second calls
 * Blink again. Killing the image's tweens on disable breaks that chain.
 */
#include "game/presentation/NotifAlert.h"

#include "engine/tween/Tweens.h"

namespace Tweens = eng::Tweens;

void NotifAlert::OnEnable() {
  eng::UiImage* image = img.Get();
  if (!image) return;
  Tweens::Kill(image);
  image->SetColor(eng::Color::White());
  Blink();
}

void NotifAlert::OnDisable() {
  if (eng::UiImage* image = img.Get()) Tweens::Kill(image);
}

void NotifAlert::Blink() {
  eng::UiImage* image = img.Get();
  if (!image) return;
  Tweens::Tint(image, eng::Color{1, 0, 0, 1}, kBlinkTime);
  eng::Ref<NotifAlert> self(this);
  Tweens::Tint(image, eng::Color::White(), kBlinkTime).SetDelay(kBlinkTime).OnComplete([self] {
    // The component may be gone or disabled by now, and the cycle must not renew itself then.
    if (NotifAlert* alert = self.Get(); alert && alert->isActiveAndEnabled()) alert->Blink();
  });
}
