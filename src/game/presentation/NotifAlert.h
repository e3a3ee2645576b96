#pragma once
// While enabled, blinks an alert badge: white to red in one second, back to white in the
// next, without end. Each enable starts again from white.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"

class NotifAlert : public eng::Component {
 public:
  static constexpr float kBlinkTime = 1;

  eng::Ref<eng::UiImage> img;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Blink();
};
