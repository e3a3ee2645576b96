// The chest popup's lifecycle and its modes: which parts show in each, and closing it.
#include "game/menus/ChestNodeController.h"

#include <string>

#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/AdsManager.h"
#include "game/presentation/MyDebug.h"
#include "game/state/StatePersister.h"

namespace {
// A rewarded ad must be available and today's allowance not used up; a missing ads manager or
// persister counts as no.
bool VideoCanBeWatched(const StatePersister* s) {
  ZT::AdsManager* ads = ZT::AdsManager::Instance();
  return ads && ads->IsRewardedAdAvailable() && s && s->CanShowVideoToday();
}
}  // namespace

// Falls back to the Toolbox while the cached reference is empty, for instance when Awake found no
// Toolbox. It can still return null, so callers check.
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
    // The returned handles are kept because OnDisable needs them to unsubscribe; a hidden popup
    // therefore gets no gift events.
    _readyListener = ui->OnGiftReady.Add([this] { OnGiftReady(); }, this);
    _timerListener = ui->OnGiftTimerUpdate.Add([this](int time) { OnTimerUpdate(time); }, this);
  }
  // An opening leaves this button disabled, so it has to be made usable again for the next
  // showing.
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
  // An object already active is left alone, so a repeated call emits no second trace line. The
  // mode is not touched.
  if (gameObject().activeSelf()) return;
  gameObject().SetActive(true);
  eng::Trace::Emit("panel-open").Add("name", "chest");
}

// Also false while a parent is hidden, unlike the activeSelf test in Open.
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
  // The mode switches start from this blank state and then turn on only their own parts, so a new
  // part must be hidden here too or it will linger from the previous mode. _bgCloseButton is left
  // out because each switch sets it itself, and _boomParticle because claiming and closing hide
  // it.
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
  // Back to the offset without a timer; only the timer mode overrides it afterwards, going from
  // -408 to -454 with the default values.
  SetContinueOffset(_continueButtonOffsetWoTimer);
}

void ChestNodeController::SwitchToContinueAfterGame() {
  // Both ways out are shut at first: the background here, the close button by SwitchOffAll.
  // EnableCloseAfterDelay gives them back together.
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(false);
  SwitchOffAll();
  MyDebug::Log("Chest: At the level end");
  SetShown(_chestImage, true);
  SetShown(_continueButton.Get(), true);
  SetShown(_panelSmall, true);
  // The icon also decides what Continue does: ContinueButtonPressed starts a video when it is
  // active and opens the chest free when it is not.
  SetShown(_videoIcon, true);
  // Must come after SwitchOffAll, which cancels any pending call of this operation. The name is
  // the one registered in Awake.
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
  // Asked once on entering the mode, so exactly one of the two buttons is asked to show, and they
  // do not swap if an ad becomes available later.
  bool video = VideoCanBeWatched(sp());
  SetShown(_continueButton.Get(), video);
  SetShown(_noVideoButton, !video);
  SetContinueOffset(_continueButtonOffsetWTimer);
  SetTimerTo(time);
  EnterMode(Mode::Timer, "timer");
}

// Leaves the video icon hidden by SwitchOffAll, which is what makes Continue open the chest
// without an ad.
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
  // The opening animation or ShowGift itself leads here. The first call moves the mode on to
  // ShowGift, so a second one is refused and cannot draw another prize.
  if (_mode != Mode::Opening) {
    MyDebug::Log("Chest: Prize asked for while the chest is not opening, ignored");
    return;
  }
  SwitchOffAll();
  SetShown(_claimButton.Get(), true);
  SetShown(_panelBig, true);
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(false);
  EnterMode(Mode::ShowGift, "show-gift");
  // Last, because SwitchOffAll has hidden the coins block and the character icon, and the draw
  // shows the one that fits.
  DrawPrize();
}

void ChestNodeController::SetTimerTo(int time) {
  if (eng::UiText* t = _timerText.Get()) t->SetText(StartUIController::TimeText(time));
}

void ChestNodeController::OnGiftReady() {
  // An opening or a drawn prize already outranks the free gift.
  if (_mode == Mode::Opening || _mode == Mode::ShowGift) return;
  // This also replaces the after-run offer, so the player no longer needs a video.
  SwitchToGiftAvailable();
}

void ChestNodeController::OnTimerUpdate(int time) { SetTimerTo(time); }

// ---- closing ------------------------------------------------------------------

void ChestNodeController::CloseChestNodeButtonPressed() {
  // The operation can be called without a visible button; going on would open the end-of-run gate
  // and trace a close that never happened.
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
  // Reached from the close button and from a claim, so both let the end-of-run screen go on.
  if (StatePersister* s = sp()) s->canContinueShowEndGameScreen = true;
  if (eng::UiButton* bg = _bgCloseButton.Get()) bg->SetInteractable(true);
  SetShown(_boomParticle, false);
  CancelInvoke(kEnableCloseOp);
  // With the mode back to Hidden, a late SwitchToShowGift from the animation is refused instead of
  // drawing a prize in a closed popup.
  _mode = Mode::Hidden;
  gameObject().SetActive(false);
  eng::Trace::Emit("panel-close").Add("name", "chest");
}

void ChestNodeController::NoVideoButtonPressed() { MyDebug::Log("Chest: No video available"); }
