#include "game/menus/ChestNodeController.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/presentation/SoundManager.h"
#include "game/state/StatePersister.h"

namespace {
constexpr std::string_view kEnableCloseOp = "EnableCloseAfterDelay";

bool VideoCanBeWatched(const StatePersister* s) {
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  return ads && ads->IsRewardedAdAvailable() && s && s->CanShowVideoToday();
}
}  // namespace

StatePersister* ChestNodeController::sp() const {
  if (StatePersister* s = _sp.Get()) return s;
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->statePersister.Get() : nullptr;
}

void ChestNodeController::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  RegisterOperation(std::string(kEnableCloseOp), [this] { EnableCloseAfterDelay(); });
  RegisterOperation("SwitchToShowGift", [this] { SwitchToShowGift(); });
  RegisterOperation("ContinueButtonPressed", [this] { ContinueButtonPressed(); });
  RegisterOperation("ClaimButtonPressed", [this] { ClaimButtonPressed(); });
  RegisterOperation("CloseChestNodeButtonPressed", [this] { CloseChestNodeButtonPressed(); });
  RegisterOperation("NoVideoButtonPressed", [this] { NoVideoButtonPressed(); });
}

void ChestNodeController::OnEnable() {
  if (StartUIController* ui = _uiController.Get()) {
    _readyListener = ui->OnGiftReady.Add([this] { OnGiftReady(); }, this);
    _timerListener = ui->OnGiftTimerUpdate.Add([this](int time) { OnTimerUpdate(time); }, this);
  }
  if (eng::UiButton* b = _continueButton.Get()) b->SetInteractable(true);
}

void ChestNodeController::OnDisable() {
  if (StartUIController* ui = _uiController.Get()) {
    ui->OnGiftReady.Remove(_readyListener);
    ui->OnGiftTimerUpdate.Remove(_timerListener);
  }
}

// ---- showing ------------------------------------------------------------------

void ChestNodeController::Open() {
  if (gameObject().activeSelf()) return;
  gameObject().SetActive(true);
  eng::Trace::Emit("panel-open").Add("name", "chest");
}

bool ChestNodeController::isOpen() const { return gameObject().activeInHierarchy(); }

void ChestNodeController::SetShown(const eng::Ref<eng::GameObject>& node, bool shown) {
  if (eng::GameObject* o = node.Get()) o->SetActive(shown);
}

void ChestNodeController::SetShown(eng::Component* part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

void ChestNodeController::SetContinueOffset(float y) {
  eng::UiButton* b = _continueButton.Get();
  if (auto* rt = b ? b->gameObject().GetComponent<eng::RectTransform>() : nullptr)
    rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}

void ChestNodeController::EnterMode(Mode mode, std::string_view traceValue) {
  _mode = mode;
  eng::Trace::Emit("chest-mode").Add("value", traceValue);
}

// ---- modes --------------------------------------------------------------------

void ChestNodeController::SwitchOffAll() {
  // A close delay still pending must not reopen closing in a later mode.
  CancelInvoke(kEnableCloseOp);
  SetShown(_closeButton.Get(), false);
  SetShown(_videoIcon, false);
  SetShown(_continueButton.Get(), false);
  SetShown(_claimButton.Get(), false);
  SetShown(_panelBig, false);
  SetShown(_panelSmall, false);
  SetShown(_chestImage, false);
  SetShown(_coinsBlock, false);
  SetShown(_charIconImage.Get(), false);
  SetShown(_timerObject, false);
  SetShown(_noVideoButton, false);
  SetContinueOffset(_continueButtonOffsetWoTimer);
}

void ChestNodeController::SwitchToContinueAfterGame() {
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(false);
  SwitchOffAll();
  MyDebug::Log("Chest: At the level end");
  SetShown(_chestImage, true);
  SetShown(_continueButton.Get(), true);
  SetShown(_panelSmall, true);
  SetShown(_videoIcon, true);
  Invoke(kEnableCloseOp, _timeToDelayCloseButton);
  EnterMode(Mode::AfterRun, "after-run");
}

void ChestNodeController::EnableCloseAfterDelay() {
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(true);
  SetShown(_closeButton.Get(), true);
}

void ChestNodeController::SwitchToGiftOnTimerAndOnlyVideo(int time) {
  SwitchOffAll();
  MyDebug::Log("Chest: Gift with timer and video");
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(true);
  SetShown(_closeButton.Get(), true);
  SetShown(_chestImage, true);
  SetShown(_videoIcon, true);
  SetShown(_timerObject, true);
  SetShown(_panelBig, true);
  bool video = VideoCanBeWatched(sp());
  SetShown(_continueButton.Get(), video);
  SetShown(_noVideoButton, !video);
  SetContinueOffset(_continueButtonOffsetWTimer);
  SetTimerTo(time);
  EnterMode(Mode::Timer, "timer");
}

void ChestNodeController::SwitchToGiftAvailable() {
  SwitchOffAll();
  MyDebug::Log("Chest: Gift available");
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(true);
  SetShown(_closeButton.Get(), true);
  SetShown(_chestImage, true);
  SetShown(_continueButton.Get(), true);
  SetShown(_panelSmall, true);
  EnterMode(Mode::Available, "available");
}

void ChestNodeController::SwitchToShowGift() {
  if (_mode != Mode::Opening) {
    MyDebug::Log("Chest: Prize asked for while the chest is not opening, ignored");
    return;
  }
  SwitchOffAll();
  SetShown(_claimButton.Get(), true);
  SetShown(_panelBig, true);
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(false);
  EnterMode(Mode::ShowGift, "show-gift");
  DrawPrize();
}

void ChestNodeController::SetTimerTo(int time) {
  if (eng::UiText* t = _timerText.Get()) t->SetText(StartUIController::TimeText(time));
}

void ChestNodeController::OnGiftReady() {
  // An opening or a drawn prize already outranks the free gift.
  if (_mode == Mode::Opening || _mode == Mode::ShowGift) return;
  SwitchToGiftAvailable();
}

void ChestNodeController::OnTimerUpdate(int time) { SetTimerTo(time); }

// ---- opening ------------------------------------------------------------------

void ChestNodeController::ContinueButtonPressed() {
  eng::UiButton* button = _continueButton.Get();
  if (!button || !button->gameObject().activeInHierarchy() || !button->interactable()) {
    MyDebug::Log("Chest: Continue pressed while not usable, ignored");
    return;
  }
  eng::GameObject* video = _videoIcon.Get();
  if (!video || !video->activeSelf()) {
    ShowGift();
    return;
  }
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  if (!ads || !ads->IsRewardedAdAvailable()) {
    MyDebug::Log("Chest: No video available");
    return;
  }
  button->SetInteractable(false);
  MyDebug::Log("Chest: Starting video");
  eng::Ref<ChestNodeController> self(this);
  bool started = ads->StartRewardedAd(
      [self](bool viewed) {
        if (ChestNodeController* chest = self.Get()) chest->OnVideoEnded(viewed);
      },
      "chest");
  if (!started) button->SetInteractable(true);
}

void ChestNodeController::OnVideoEnded(bool videoViewed) {
  MyDebug::Log("Chest: Video ended");
  if (!videoViewed) {
    MyDebug::Log("Chest: Video not viewed");
    if (eng::UiButton* b = _continueButton.Get()) b->SetInteractable(true);
    return;
  }
  MyDebug::Log("Chest: Video viewed");
  if (StatePersister* s = sp()) {
    s->IncreaseTodayVideosCounter();
    s->SaveSettings();
  }
  Open();  // the watched video has earned the prize even if the popup went away meanwhile
  ShowGift();
}

void ChestNodeController::ShowGift() {
  _mode = Mode::Opening;
  // No way out between the opening and the claim.
  CancelInvoke(kEnableCloseOp);
  SetShown(_closeButton.Get(), false);
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(false);
  if (eng::UiButton* b = _continueButton.Get()) b->SetInteractable(false);
  Toolbox* tb = Toolbox::Instance();
  if (SoundManager* sound = tb ? tb->soundManager.Get() : nullptr) sound->PlayChestSound();
  if (eng::Animator* anim = _anim.Get())
    anim->SetTrigger("Boom");
  else
    SwitchToShowGift();
}

void ChestNodeController::DrawPrize() {
  StatePersister* s = sp();
  if (!s) return;
  std::vector<int> closed = s->GetChestClosedCharIndexes();
  std::vector<int> table = s->GiftValues();
  // Entries below 1 are character slots; they count only while a chest character is left.
  auto candidates = [&closed](const std::vector<int>& t) {
    std::vector<size_t> out;
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] >= 1 || !closed.empty()) out.push_back(i);
    return out;
  };
  std::vector<size_t> pool = candidates(table);
  if (pool.empty()) {
    MyDebug::Log("Chest: Gift table has no prize to draw, using the built-in table");
    table = Constants::kGiftValuesDefaultValue;
    pool = candidates(table);
  }
  eng::Random& rng = gameObject().engine().random();
  _currentGift = table[pool[size_t(rng.Range(0, int(pool.size())))]];
  if (_currentGift < 1) {
    _currentGift = -1;
    _currentCharGiftIndex = closed[size_t(rng.Range(0, int(closed.size())))];
    if (eng::UiImage* icon = _charIconImage.Get()) {
      icon->overrideSprite = s->chars[size_t(_currentCharGiftIndex)].bigShopSprite;
      icon->gameObject().SetActive(true);
    }
    eng::Trace::Emit("prize").Add("kind", "char").Add("value", _currentCharGiftIndex);
  } else {
    if (eng::UiText* t = _coinsNumber.Get()) t->SetText(std::to_string(_currentGift));
    SetShown(_coinsBlock, true);
    SetShown(_boomParticle, true);
    eng::Trace::Emit("prize").Add("kind", "coins").Add("value", _currentGift);
  }
  _prizeDrawn = true;
}

// ---- claiming and closing -----------------------------------------------------

void ChestNodeController::ClaimButtonPressed() {
  StatePersister* s = sp();
  StartUIController* ui = _uiController.Get();
  if (!_prizeDrawn || _mode != Mode::ShowGift || !s || !ui) {
    MyDebug::Log("Chest: No prize to claim");
    return;
  }
  _prizeDrawn = false;
  if (_currentGift < 0) {
    const std::string& name = s->chars[size_t(_currentCharGiftIndex)].name;
    MyDebug::Log("Chest: Char from gift " + name);
    s->OpenChar(name);
    s->SetMustShowKlichnikForChar(true);
    s->SaveSettings();
    if (eng::GameObject* chest = _chestImage.Get())
      ui->MakeFlyingChar(chest->transform().position(), _currentCharGiftIndex);
  } else {
    MyDebug::Log("Chest: Coins from gift " + std::to_string(_currentGift));
    ui->GetCoinsFromGift(_currentGift, !s->canContinueShowEndGameScreen);
  }
  ui->GiftClaimed(true);
  SetShown(_boomParticle, false);
  Close();
}

void ChestNodeController::CloseChestNodeButtonPressed() {
  if (!isOpen()) {
    MyDebug::Log("Chest: Close pressed while the chest is hidden, ignored");
    return;
  }
  if (_mode == Mode::Opening || _mode == Mode::ShowGift) {
    MyDebug::Log("Chest: Close pressed before the prize was claimed, ignored");
    return;
  }
  Close();
}

void ChestNodeController::Close() {
  if (StatePersister* s = sp()) s->canContinueShowEndGameScreen = true;
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(true);
  SetShown(_boomParticle, false);
  CancelInvoke(kEnableCloseOp);
  _mode = Mode::Hidden;
  gameObject().SetActive(false);
  eng::Trace::Emit("panel-close").Add("name", "chest");
}

void ChestNodeController::NoVideoButtonPressed() { MyDebug::Log("Chest: No video available"); }
