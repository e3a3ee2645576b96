#include "game/gameplay/FlasherController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

void FlasherController::OnEnable() {
  eng::UiImage* img = _image.Get();
  if (!img) return;
  eng::Color start = eng::Color::White();
  start.a = _peakAlpha;
  img->SetColor(start);
  eng::Tweens::Kill(img);
  eng::Tweens::Fade(img, 0.0f, _fadeTime)
      .SetDelay(_fadeDelay)
      .OnComplete([self = eng::Ref<FlasherController>(this)] {
        if (FlasherController* me = self.Get()) me->gameObject().SetActive(false);
      });
}

// Switched off early: the fade must not come back and switch a new flash off.
void FlasherController::OnDisable() {
  if (eng::UiImage* img = _image.Get()) eng::Tweens::Kill(img);
}
