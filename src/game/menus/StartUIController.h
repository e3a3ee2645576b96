#pragma once
// The front-end: logo, start screen, menu buttons, end-of-run screen, coins panel,
// counting labels and flying rewards, and the free gift's timer (the chest popup itself
// is ChestNodeController).
//
// Rules it keeps:
// - Every coin total it shows has been stored and saved first; counting labels only
//   animate the display towards a total that is already final.
// - Play is taken only while enabled: from 0.5 s after ShowUI until the next press.
// - The gift timer runs on trusted time ("LocalFreeGiftKey"); the per-frame countdown
//   only animates the value CheckFreeGift last computed.
// Implementation: StartUIController.cpp (flow), StartUIControllerCoinsPanel.cpp,
// StartUIControllerRewards.cpp (payouts, counting labels, flying coins and character),
// StartUIControllerSkinsButton.cpp (icon and badge), StartUIControllerGift.cpp,
// StartUIControllerDaily.cpp (the DAILY button and the day's tag).
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class CelebrationBurst;
class ChestNodeController;
class MainGameManager;
class SoundManager;
class StatePersister;
namespace ZT {
class TimeManager;
}

class StartUIController : public eng::Component {
 public:
  // ---- scene configuration (set by the front-end builder)
  bool debugOpenAllChars = false;
  eng::Ref<MainGameManager> _mainGameManager;
  eng::Template _coinsIconPrefab;   // one flying coin
  eng::Template _flyingCharPrefab;  // must carry a UiImage
  eng::Ref<eng::Animator> _anim;    // menu layer: "ShowUI", "HideUI"
  eng::Ref<eng::GameObject> _backCounter;
  eng::Ref<eng::GameObject> _giftButton;
  eng::Ref<eng::GameObject> _skinsButton;  // the characters button
  eng::Ref<eng::GameObject> _settingsButton;
  eng::Ref<eng::GameObject> _gcButton;
  eng::Ref<eng::GameObject> _coinsButton;
  eng::Ref<eng::UiButton> _playButton;
  eng::Ref<eng::GameObject> _dailyButton;  // DAILY, or ENDLESS while in the daily mode
  eng::Ref<eng::UiText> _dailyButtonText;
  eng::Ref<eng::GameObject> _dailyTag;     // above Play in the daily mode: the day
  eng::Ref<eng::UiText> _dailyTagText;
  eng::Ref<eng::GameObject> _skinsShopNode;
  eng::Ref<eng::GameObject> _settingsPopupNode;
  eng::Ref<eng::GameObject> _coinsPanelNode;
  eng::Ref<ChestNodeController> _chestNodeController;
  eng::Ref<eng::Animator> _logoAnim;  // "Appear", "Disappear"
  eng::Ref<eng::GameObject> _endGameNode;
  eng::Ref<eng::GameObject> _scoreVornNode;
  eng::Ref<eng::GameObject> _vectoryStoryNode;
  eng::Ref<eng::GameObject> _defeatStoryNode;
  eng::Ref<eng::GameObject> scoreBackBestLabel;
  eng::Ref<CelebrationBurst> _newBestBurst;
  eng::Ref<eng::UiText> scoreBestBackText;
  eng::Ref<eng::UiText> scoreCurBackText;
  eng::Ref<eng::UiText> _levelText;
  eng::Ref<eng::GameObject> skinNotifNode;
  eng::Ref<eng::UiImage> skinBtnIcon;
  eng::Ref<eng::GameObject> skinBtnTr;
  eng::Ref<eng::GameObject> _screenCenter;
  eng::Ref<eng::UiText> _GDPRText;
  eng::Ref<eng::GameObject> allCoinsImg;
  eng::Ref<eng::GameObject> _coinsUiCenter;
  eng::Ref<eng::UiText> allCoinsText;
  eng::Ref<eng::UiText> _giftButtonTimeText;
  eng::Ref<eng::GameObject> _giftButtonReadyNode;
  eng::Ref<eng::GameObject> _giftButtonWaitNode;
  eng::Ref<eng::UiImage> _giftButtonBgImage;
  eng::Ref<eng::UiText> videoAmmountText;
  eng::Ref<eng::GameObject> watchVideoBtnTR;
  eng::Ref<eng::UiButton> _watchVideoButton;
  eng::Ref<eng::GameObject> _coinsBtnCopy;
  eng::Ref<eng::UiText> _coinsNumberBtnCopy;
  eng::Ref<eng::GameObject> _coinsPanelBalanceIcon;  // coins won in the panel land here
  eng::Ref<eng::UiText> _watchVideoText;             // the reward, or "NO VIDEO"
  eng::Ref<eng::GameObject> _flyLayer;               // above every panel: flying rewards
  // Settings panel parts that the first frame adjusts when there is no haptics: both
  // lose one switch row's height.
  static constexpr float kSwitchRowCut = 200;
  eng::Ref<eng::GameObject> _tapticButton;
  eng::Ref<eng::RectTransform> _settingsBG;
  eng::Ref<eng::RectTransform> _settingsButContainer;

  // ---- events
  eng::Event<int> OnGiftTimerUpdate;  // whole seconds left
  eng::Event<> OnGiftReady;
  eng::Event<> OnCoinsShopClosed;

  // Read by the game manager before it asks for haptics.
  bool tapticSupported = true;

  // ---- bound to buttons
  void PlayButtonPressed();
  void OpenCoins();
  void CloseCoins();
  void WatchRewardAD();
  void OpenGC();
  void CloseAllWindows();
  void ShowChest();
  void PlayBtnSound();
  void PlayPopupSound();
  void GiftButtonPressed();
  // Endless: into today's daily and its run at once. Daily: back to the endless mode.
  void DailyButtonPressed();

  // ---- called by the game manager, the chest, the shop and the revive popup
  void ShowEndGameNode(int colorIndex, bool storyVictory);
  void ShowUI();
  void ShowChestAfterGame();
  void ShowBackCounter();
  void SpendCoins(int ammount);
  void UpdateSkinButtonAfterSelect();
  void UpdateSkinsNotif();
  bool CanBuyCharsForCoins(int coinsNumber) const;
  // The characters button shows the "you can afford one" badge now.
  bool AffordableBadgeShown() const;
  void GetCoinsFromGift(int ammount, bool fromCenter);
  void GiftClaimed(bool resetTimer);
  void MakeFlyingChar(eng::Vec3 position, int charIndex);

  // ---- gift timer
  void CheckFreeGift();
  void CheckFreeGift(ZT::TimeManager* timeManager);
  void GiftReady();
  void UpdateGift();
  void UpdateGiftTimer(int time);

  // "hh:mm:ss" of whole seconds (negative counts as 0); the chest uses it too.
  static std::string TimeText(int seconds);

  // State views for the chest popup and tests.
  bool giftReady() const { return _giftReady; }
  float timeToGift() const { return _timeToGift; }
  int timeToGiftInt() const { return _timeToGiftInt; }
  bool playButtonDisabled() const { return _playButtonDisabled; }
  bool showingLogo() const { return _showingLogo; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  void PrepareVariables();
  void ShowLogoAtStart();
  void HideUI();
  void EnablePlayButton();
  void SetMenuButtonsShown(bool shown);
  // The DAILY button's word and the day's tag, as the mode is now.
  void ShowDailyMode();
  // Once Play is pressed nothing of the menu may be pressed while it animates away; the
  // buttons this turned off are turned on again when the menu shows.
  void LockMenuButtons();
  void UnlockMenuButtons();
  void MakeFlyingCoins(eng::Vec3 position);
  void GetCoinsFromVideo(int ammount);
  // Green with the reward while a video can be watched, grey "NO VIDEO" otherwise.
  void RefreshWatchVideoButton();
  void OnVideoEnded(bool videoViewed);
  // Stores and saves the new total; returns the old one.
  int AddCoinsAndSave(int ammount);
  eng::Routine TextLabelUpdate(eng::Ref<eng::UiText> label, int from, int to, float delay, bool withSound);
  // The end screen's score counts up once nothing covers it; a new best then springs in
  // with its burst and the new BEST (StartUIControllerEndScreen.cpp).
  eng::Routine RevealEndScore(int score, bool newBest);
  bool PanelOverEndScreen() const;
  eng::Routine GiftButtonColorAnimateCorutine();
  void PulseAfterLanding(eng::GameObject* target);
  // Whole seconds the gift button shows (or would show, before its first display).
  int SecondsLeftShown() const;
  StatePersister* sp() const;
  SoundManager* sm() const;

  eng::Ref<StatePersister> _sp;
  bool _showingLogo = false;
  bool _showingKlichnikForCoins = false;
  bool _giftReady = false;
  float _timeToGift = 0;
  int _timeToGiftInt = -1;
  bool _playButtonDisabled = false;
  bool _waitingCoinsVideo = false;
  uint64_t _timeListener = 0;
  std::vector<eng::Ref<eng::UiButton>> _lockedMenuButtons;
};
