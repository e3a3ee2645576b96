#pragma once
// The prize chest popup. Four modes: the after-run offer (open through a video), the
// gift on its timer (open early through a video), the gift available (open free), and
// the drawn prize waiting for its claim.
//
// Rules it keeps:
// - A prize is drawn once per opening and claimed at most once; while it waits the
//   popup cannot be closed, so a drawn prize is never lost.
// - The character slot of the prize table is drawn only while a chest character is
//   still unowned.
// - Closing from any other mode opens the end-of-run gate.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class StartUIController;
class StatePersister;

class ChestNodeController : public eng::Component {
 public:
  enum class Mode { Hidden, AfterRun, Timer, Available, Opening, ShowGift };

  // ---- scene configuration
  eng::Ref<StartUIController> _uiController;
  eng::Ref<eng::GameObject> _chestImage;
  eng::Ref<eng::GameObject> _coinsBlock;
  eng::Ref<eng::UiText> _coinsNumber;
  eng::Ref<eng::UiImage> _charIconImage;
  eng::Ref<eng::GameObject> _boomParticle;
  eng::Ref<eng::UiButton> _continueButton;
  eng::Ref<eng::UiButton> _claimButton;
  eng::Ref<eng::UiButton> _closeButton;
  eng::Ref<eng::GameObject> _noVideoButton;
  eng::Ref<eng::GameObject> _panelSmall;
  eng::Ref<eng::GameObject> _panelBig;
  eng::Ref<eng::GameObject> _timerObject;
  eng::Ref<eng::UiText> _timerText;
  eng::Ref<eng::GameObject> _videoIcon;
  eng::Ref<eng::Animator> _anim;  // "Boom" plays the opening, which ends in SwitchToShowGift
  eng::Ref<eng::UiButton> _bgCloseButton;
  float _timeToDelayCloseButton = 2;
  float _continueButtonOffsetWoTimer = -408;
  float _continueButtonOffsetWTimer = -454;

  // Shows the popup as it was left; the mode switches follow.
  void Open();
  bool isOpen() const;

  // ---- modes
  void SwitchToContinueAfterGame();
  void SwitchToGiftOnTimerAndOnlyVideo(int time);
  void SwitchToGiftAvailable();
  void SwitchToShowGift();
  void SwitchOffAll();
  void SetTimerTo(int time);

  // ---- buttons and results
  void ContinueButtonPressed();
  void OnVideoEnded(bool videoViewed);
  void ShowGift();
  void ClaimButtonPressed();
  void CloseChestNodeButtonPressed();
  void NoVideoButtonPressed();

  // ---- listeners of the front-end's gift events
  void OnGiftReady();
  void OnTimerUpdate(int time);

  Mode mode() const { return _mode; }
  int currentGift() const { return _currentGift; }
  int currentCharGiftIndex() const { return _currentCharGiftIndex; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The delayed close: a mode switch, the opening and closing all cancel it.
  static constexpr std::string_view kEnableCloseOp = "EnableCloseAfterDelay";

  void EnableCloseAfterDelay();
  void Close();
  void SetShown(const eng::Ref<eng::GameObject>& node, bool shown);
  void SetShown(eng::Component* part, bool shown);
  void SetContinueOffset(float y);
  void DrawPrize();
  void EnterMode(Mode mode, std::string_view traceValue);
  StatePersister* sp() const;

  eng::Ref<StatePersister> _sp;
  Mode _mode = Mode::Hidden;
  int _currentGift = 0;
  int _currentCharGiftIndex = -1;
  bool _prizeDrawn = false;
  uint64_t _readyListener = 0;
  uint64_t _timerListener = 0;
};
