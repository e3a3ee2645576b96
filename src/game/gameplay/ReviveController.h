#pragma once
// The revive offer: continue for coins, continue after a rewarded video, or decline. A
// circle drains over kWaitTime; empty counts as declined. Activating the popup's object
// opens the offer; every outcome closes it by deactivating that object and leaves its
// result in StatePersister (canContinueAfterRevive, reviveSuccessful).
//
// Rules it keeps:
// - The countdown ticks every kAnimationUpdatePeriod, the first tick at once, so with no
//   pause it ends on its 100th tick; while a video or the coins panel is in front the
//   ticks keep coming but count nothing.
// - The decline control is inert (caption hidden) for the first kWaitNoThanxTime.
// - Coins are taken only when the whole price is there and the new total is saved
//   before anything shows it: the total never goes below zero.
// - A result that arrives for an offer already closed (a late video, a press on a hidden
//   control) is logged and changes nothing.
//
// Nothing in the run opens it yet: a run ends at the first bite.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class SoundManager;
class StartUIController;
class StatePersister;

class ReviveController : public eng::Component {
 public:
  static constexpr float kWaitTime = 5.0f;
  static constexpr float kWaitNoThanxTime = 3.0f;
  static constexpr float kAnimationUpdatePeriod = 0.05f;

  // What the offer is waiting on besides the countdown.
  enum class Waiting { Nothing, Video, CoinsPanel };

  // ---- scene configuration
  eng::Ref<StartUIController> _uiController;
  eng::Ref<eng::GameObject> _noThanxText;
  eng::Ref<eng::UiButton> _noThanxButton;
  eng::Ref<eng::UiImage> _circleImage;  // fill 1 = the whole time left
  eng::Ref<eng::UiText> _coinsText;

  // ---- bound to the popup's controls
  void NoThanxPressed();
  void ContinueCoinsPressed();
  void ContinueVideoPressed();

  // ---- the countdown and the results
  void StartCircleAnimation();
  void UpdateCircleAnimation();
  void NoThanxOff();
  void NoThanxOn();
  void OnVideoEnd(bool result);
  void OnCoinsShopClosed();
  void SpendCoinsToReviveAndClose();

  bool isOpen() const { return isActiveAndEnabled(); }
  bool canAnimate() const { return _canAnimate; }
  float timeLeft() const { return _timeLeft; }
  Waiting waiting() const { return _waiting; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Decline();
  void Close(bool revived);
  // CoinsForRevive, never below 0 (a negative remote price would pay the player).
  int Price() const;
  bool IsOpenFor(const char* what) const;
  SoundManager* sm() const;

  eng::Ref<StatePersister> _sp;
  bool _canAnimate = true;
  float _timeLeft = 0;
  Waiting _waiting = Waiting::Nothing;
  uint64_t _coinsListener = 0;
  uint64_t _opening = 0;  // counts openings, so a video of an earlier one is told apart
};
