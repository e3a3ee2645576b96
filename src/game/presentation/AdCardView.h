#pragma once
// The built-in video's full-screen sponsored card: shown while the ad service plays a
// video, with its progress bar and a close control that goes live after a few seconds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace eng

class AdCardView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> card;
  eng::Ref<eng::UiImage> progressFill;
  eng::Ref<eng::UiButton> closeButton;
  eng::Ref<eng::UiText> countdownText;

  void Awake() override;
  void Update() override;
  void CloseVideo();
  void ClickCard();

 private:
  bool shown_ = false;
  int lastSeconds_ = -1;
};
