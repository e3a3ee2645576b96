// The front-end of the game scene: one screen-space canvas holding the end-of-run
// screen, the logo, the menu layer, the privacy note, the coins panel and the chest.
// Later siblings draw on top. The characters, settings and share buttons exist but stay
// hidden (and unwired to the controller) until the shop, settings and sharing arrive.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/GatesController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/StartUIController.h"
#include "game/menus/TapHint.h"
#include "game/presentation/ButtonRow.h"
#include "game/presentation/CelebrationBurst.h"
#include "game/presentation/IdleMotion.h"
#include "game/presentation/NodeScaleOpenScript.h"
#include "game/presentation/StaggeredEntrance.h"
#include "game/presentation/NotifAlert.h"
#include "game/presentation/TextLinkHandle.h"
#include "scenes/FrontEndUi.h"
#include "scenes/GameSceneParts.h"

namespace scenes {

namespace {

using namespace scenes::ui;

// A run needs its field at once: what covers it leaves this fast when Play is pressed.
constexpr float kLeaveSeconds = 0.08f;

// Off until the first trigger; either trigger may repeat without getting stuck pending.
std::shared_ptr<eng::AnimatorController> TwoWayAnimator(const char* name, const char* inTrigger,
                                                        const char* outTrigger, std::string_view path) {
  auto c = std::make_shared<eng::AnimatorController>(name);
  c->AddTrigger(inTrigger);
  c->AddTrigger(outTrigger);
  c->AddState("Off");
  c->AddState("In", AppearClip(std::string(name) + "In", path, 0.3f, 0.85f));
  c->AddState("Out", DisappearClip(std::string(name) + "Out", path, kLeaveSeconds, 0.85f));
  eng::TransitionOptions again;
  again.canTransitionToSelf = true;
  c->AddAnyStateTransition("In", {eng::AnimatorCondition::Trigger(inTrigger)}, again);
  c->AddAnyStateTransition("Out", {eng::AnimatorCondition::Trigger(outTrigger)}, again);
  return c;
}

// Every item of the end screen leaves with it: the score block, REPLAY and its toast.
std::shared_ptr<eng::AnimatorController> EndScreenAnimator() {
  auto show = std::make_shared<eng::AnimationClip>("EndScreenShow", 0.3f);
  show->AddScaleKey("ScoreBlock", 0, eng::Vec3::One() * 0.8f);
  show->AddScaleKey("ScoreBlock", 0.3f, eng::Vec3::One());
  auto hide = std::make_shared<eng::AnimationClip>("EndScreenHide", kLeaveSeconds);
  for (const char* item : {"ScoreBlock", "ReplayButton", "ReplayToast"}) {
    if (std::string_view(item) != "ScoreBlock") show->AddScaleKey(item, 0, eng::Vec3::One());
    hide->AddScaleKey(item, 0, eng::Vec3::One());
    hide->AddScaleKey(item, kLeaveSeconds, eng::Vec3::Zero());
  }
  auto c = std::make_shared<eng::AnimatorController>("EndScreen");
  c->AddTrigger("Hide");
  c->AddState("Shown", show);
  c->AddState("Hidden", hide);
  c->AddTransition("Shown", "Hidden", {eng::AnimatorCondition::Trigger("Hide")});
  return c;
}

void BuildEndScreen(eng::Scene& scene, eng::GameObject* root, StartUIController* ui) {
  eng::GameObject* end = Stretch(scene, "EndGameNode", root);
  eng::UiImage* backdrop = Image(end, "ui_end_bg", {1, 1, 1, 0}, false);  // tinted with the run's water colour
  AddBackdropBubbles(scene, end, backdrop);
  end->AddComponent<eng::Animator>()->SetController(EndScreenAnimator());
  eng::GameObject* block = Rect(scene, "ScoreBlock", end, {0, 330}, {900, 700});
  Heading(scene, "ScoreTitle", block, {0, 240}, {800, 100}, "SCORE", 64);
  ui->scoreCurBackText = Label(scene, "EndScoreText", block, {0, 100}, {800, 200}, "0", 190);
  Heading(scene, "BestTitle", block, {0, -60}, {800, 90}, "BEST", 56);
  ui->scoreBestBackText = Label(scene, "EndBestText", block, {0, -160}, {800, 120}, "0", 100);
  eng::UiText* newBest = Heading(scene, "NewBestLabel", block, {0, -290}, {800, 100}, "NEW BEST!", 80);
  newBest->SetColor(eng::Color::Hex(0xFFD54A));
  ui->scoreBackBestLabel = &newBest->gameObject();
  auto* burst = Rect(scene, "NewBestBurst", block, {0, -290}, {10, 10})->AddComponent<CelebrationBurst>();
  burst->_particle = BurstParticle();
  burst->_sprites = BurstSprites();
  ui->_newBestBurst = burst;
  eng::GameObject* victory = Rect(scene, "VictoryStory", end, {0, -100}, {900, 300});
  eng::GameObject* defeat = Rect(scene, "DefeatStory", end, {0, -100}, {900, 300});
  ui->_endGameNode = end;
  ui->_scoreVornNode = block;
  ui->_vectoryStoryNode = victory;
  ui->_defeatStoryNode = defeat;
  for (eng::GameObject* o : {&newBest->gameObject(), victory, defeat, end}) o->SetActive(false);
}

// Two nested objects keep two motions apart: the outer one stays active and carries the idle bob
// and the Animator, while the appear and disappear clips work on the inner image.
void BuildLogo(eng::Scene& scene, eng::GameObject* root, StartUIController* ui) {
  eng::GameObject* logo = Rect(scene, "Logo", root, {0, 520}, {860, 420});
  eng::GameObject* image = Rect(scene, "LogoImage", logo, {0, 0}, {860, 420});
  Image(image, "ui_logo", eng::Color::White(), false);
  // The name under the mark, with a soft shadow so it reads on any water colour.
  Heading(scene, "LogoTitleShadow", image, {6, -296}, {900, 150}, "BRINEWICK", 120)
      ->SetColor(eng::Color::Hex(0x1B3A63, 0.55f));
  // Created after its shadow so that it draws over it. The shadow sits 6 to the right and 6 lower.
  Heading(scene, "LogoTitle", image, {0, -290}, {900, 150}, "BRINEWICK", 120);
  image->SetActive(false);
  auto* bob = logo->AddComponent<IdleMotion>();
  bob->bobHeight = 14;
  bob->breathe = 0.015f;
  bob->period = 3.2f;
  auto* anim = logo->AddComponent<eng::Animator>();
  anim->SetController(TwoWayAnimator("Logo", "Appear", "Disappear", "LogoImage"));
  ui->_logoAnim = anim;
}

// Besides returning the button for the menu's row, this stores the button and its ready node in
// the controller, and BuildFrontEnd reads both back later to set up the pulse.
eng::UiButton* BuildGiftButton(eng::Scene& scene, eng::GameObject* menu, StartUIController* ui) {
  eng::UiButton* gift = Button(scene, "GiftButton", menu, {-330, -740}, {220, 220}, "ui_button_round");
  eng::GameObject* obj = &gift->gameObject();
  ui->_giftButton = obj;
  ui->_giftButtonBgImage = obj->GetComponent<eng::UiImage>();
  eng::GameObject* ready = Rect(scene, "GiftReady", obj, {0, 0}, {200, 200});
  Image(ready, "ui_gift", eng::Color::White(), false);
  eng::GameObject* wait = Rect(scene, "GiftWait", obj, {0, 0}, {200, 200});
  Image(Rect(scene, "GiftWaitIcon", wait, {0, 0}, {150, 150}), "ui_gift_closed", eng::Color::White(), false);
  // The countdown hangs under the button on a dark pill of its own, off the white rim.
  eng::GameObject* tag = Rect(scene, "GiftTimeTag", wait, {0, -150}, {250, 92});
  Image(tag, "ui_counter", eng::Color::White(), false);
  // Both lines stay inside the 92-high pill, which reaches 46 up and down from its centre: this
  // one goes up to 22 + 17 = 39, the time down to -14 - 25 = -39.
  Heading(scene, "GiftTimeLabel", tag, {0, 22}, {230, 34}, "NEXT GIFT", 26);
  ui->_giftButtonTimeText = Label(scene, "GiftTimeText", tag, {0, -14}, {230, 50}, "00:00:00", 38);
  // Ready and wait lie on the same spot and neither is switched off here, so the controller has to
  // choose which one shows.
  ui->_giftButtonReadyNode = ready;
  ui->_giftButtonWaitNode = wait;
  // Handlers are bound by name, so the string must match what the controller offers.
  Bind(gift, ui, "GiftButtonPressed");
  return gift;
}

// A round button beside Play, clear of its circle and inside the narrowest window (the
// bottom row has no room for a fourth): DAILY starts the day's challenge; once in it, the
// button reads ENDLESS (the way back) and a ribbon on Play names the day it plays again.
eng::UiButton* BuildDailyButton(eng::Scene& scene, eng::GameObject* menu, StartUIController* ui, eng::UiButton* play) {
  eng::UiButton* daily = Button(scene, "DailyButton", menu, {330, -330}, {180, 180}, "ui_button_round");
  ui->_dailyButton = &daily->gameObject();
  // Dark on the white button, as the other round buttons' art is.
  ui->_dailyButtonText = Heading(scene, "DailyButtonText", &daily->gameObject(), {0, 0}, {164, 80}, "DAILY", 40);
  ui->_dailyButtonText->SetColor(eng::Color::Hex(0x2B5C9E));
  ui->_dailyButtonText->wordWrap = false;
  Bind(daily, ui, "PlayBtnSound");
  Bind(daily, ui, "DailyButtonPressed");
  eng::GameObject* tag = Rect(scene, "DailyTag", &play->gameObject(), {0, -150}, {380, 76});
  Image(tag, "ui_counter", eng::Color::White(), false);
  ui->_dailyTagText = Label(scene, "DailyTagText", tag, {0, 0}, {360, 64}, "", 36);
  ui->_dailyTagText->wordWrap = false;
  ui->_dailyTag = tag;
  tag->SetActive(false);
  return daily;
}

void BuildMenu(eng::Scene& scene, eng::GameObject* root, StartUIController* ui) {
  eng::GameObject* layer = Stretch(scene, "MenuLayer", root);
  eng::GameObject* menu = Stretch(scene, "Menu", layer);
  menu->SetActive(false);
  auto* anim = layer->AddComponent<eng::Animator>();
  anim->SetController(TwoWayAnimator("Menu", "ShowUI", "HideUI", "Menu"));
  ui->_anim = anim;

  eng::UiButton* play = Button(scene, "PlayButton", menu, {0, -260}, {420, 420}, "ui_play");
  play->SetInteractable(false);
  auto* bob = play->gameObject().AddComponent<IdleMotion>();
  bob->bobHeight = 10;
  bob->period = 2.4f;
  bob->phase = 0.3f;
  ui->_playButton = play;
  Bind(play, ui, "PlayBtnSound");
  Bind(play, ui, "PlayButtonPressed");

  eng::UiButton* gift = BuildGiftButton(scene, menu, ui);
  eng::UiButton* daily = BuildDailyButton(scene, menu, ui, play);

  // The coin counter is the coins button; flying coins land on its icon.
  eng::UiButton* coins = Button(scene, "CoinsButton", menu, {-220, -110}, {360, 120}, "ui_counter", {1, 1});
  eng::GameObject* icon = Rect(scene, "CoinsIcon", &coins->gameObject(), {-120, 0}, {100, 100});
  Image(icon, "ui_coin", eng::Color::White(), false);
  ui->allCoinsText = Label(scene, "CoinsText", &coins->gameObject(), {50, 0}, {220, 100}, "0", 64,
                           eng::UiAlignment::MiddleRight);
  ui->_coinsButton = &coins->gameObject();
  ui->allCoinsImg = icon;
  ui->_coinsUiCenter = icon;
  Bind(coins, ui, "OpenCoins");

  eng::UiButton* board = Button(scene, "LeaderboardButton", menu, {330, -740}, {220, 220}, "ui_leaderboard");
  ui->_gcButton = &board->gameObject();
  Bind(board, ui, "PlayBtnSound");
  Bind(board, ui, "OpenGC");

  // Hidden until the shop, the settings and sharing are built.
  eng::UiButton* skins = Button(scene, "SkinsButton", menu, {-110, -740}, {220, 220}, "ui_button_round");
  eng::GameObject* skinIcon = Rect(scene, "SkinIcon", &skins->gameObject(), {0, 0}, {160, 160});
  ui->skinBtnIcon = Image(skinIcon, "", eng::Color::White(), false);
  eng::GameObject* badge = Rect(scene, "SkinBadge", &skins->gameObject(), {80, 80}, {60, 60});
  badge->AddComponent<NotifAlert>()->img = Image(badge, "ui_badge", eng::Color::White(), false);
  auto* pulse = badge->AddComponent<IdleMotion>();
  pulse->breathe = 0.14f;
  pulse->period = 0.9f;
  badge->SetActive(false);
  ui->skinNotifNode = badge;
  ui->skinBtnTr = &skins->gameObject();
  eng::UiButton* settings = Button(scene, "SettingsButton", menu, {110, -110}, {120, 120}, "ui_settings", {0, 1});
  eng::UiButton* share = Button(scene, "ShareButton", menu, {110, -740}, {220, 220}, "ui_share");
  for (eng::UiButton* b : {skins, settings, share}) b->gameObject().SetActive(false);

  // The bottom row closes up around what it shows; everything arrives one after another.
  auto* row = menu->AddComponent<ButtonRow>();
  row->buttons = {&gift->gameObject(), &skins->gameObject(), &share->gameObject(), &board->gameObject()};
  auto* entrance = menu->AddComponent<StaggeredEntrance>();
  entrance->items = {&gift->gameObject(), &daily->gameObject(), &skins->gameObject(), &share->gameObject(),
                     &board->gameObject()};
}

// No-break spaces inside the links: a link's words never wrap apart.
void BuildPrivacyNote(eng::Scene& scene, eng::GameObject* root, StartUIController* ui) {
  eng::UiText* note = Label(scene, "PrivacyNote", root, {0, -880}, {1000, 120},
                            "By playing you accept our <link=\"terms\"><u>Terms\u00A0of\u00A0Use</u></link> and "
                            "<link=\"policy\"><u>Privacy\u00A0Policy</u></link>.",
                            34);
  note->SetRichText(true);
  note->raycastTarget = true;  // its links are clickable
  // The handle is copied now, so _mainGameManager has to be set before this builder runs; a
  // manager assigned later would not reach the link handler.
  eng::Ref<MainGameManager> gm = ui->_mainGameManager;
  note->gameObject().AddComponent<TextLinkHandle>()->onLinkClick().Add(
      [gm](const std::string& id, const std::string& text, int index) {
        // With no manager, or one that has since been destroyed, a click on a link does nothing.
        if (MainGameManager* m = gm.Get()) m->OnLinkSelection(id, text, index);
      });
  note->gameObject().SetActive(false);
  ui->_GDPRText = note;
}

// The panel holds a backdrop and a body. All the content hangs on the body, so it scales open as
// one piece, and the panel node is the single switch for everything.
void BuildCoinsPanel(eng::Scene& scene, eng::GameObject* root, StartUIController* ui) {
  eng::GameObject* panel = Stretch(scene, "CoinsPanel", root);
  Image(Stretch(scene, "CoinsPanelBackground", panel), "ui_dim", {0, 0, 0, 0.7f});
  // The panel pops open over a still background.
  eng::GameObject* body = Stretch(scene, "CoinsPanelBody", panel);
  body->AddComponent<NodeScaleOpenScript>();
  Image(Rect(scene, "CoinsPanelFrame", body, {0, 0}, {900, 900}), "ui_panel");
  // The balance in its counter pill, named; the reward below it in gold.
  eng::GameObject* copy = Rect(scene, "CoinsCopy", body, {0, 270}, {380, 110});
  // Stands above the pill without touching it: the text box ends at 95 - 28 = 67, the pill at 55.
  Heading(scene, "CoinsCopyLabel", copy, {0, 95}, {500, 56}, "YOUR COINS", 38);
  Image(Rect(scene, "CoinsCopyPill", copy, {0, 0}, {380, 110}), "ui_counter", eng::Color::White(), false);
  eng::GameObject* balanceIcon = Rect(scene, "CoinsCopyIcon", copy, {-130, 0}, {96, 96});
  Image(balanceIcon, "ui_coin", eng::Color::White(), false);
  // Aligned right, so longer balances grow towards the coin. The box starts at 40 - 120 = -80 and
  // the icon ends at -130 + 48 = -82, which leaves them just clear of each other.
  ui->_coinsNumberBtnCopy = Label(scene, "CoinsCopyText", copy, {40, 0}, {240, 100}, "0", 60,
                                  eng::UiAlignment::MiddleRight);
  ui->_coinsBtnCopy = copy;
  ui->_coinsPanelBalanceIcon = balanceIcon;
  Heading(scene, "CoinsPanelTitle", body, {0, 110}, {800, 100}, "WATCH A VIDEO FOR", 52);
  Image(Rect(scene, "VideoAmountIcon", body, {-110, -10}, {110, 110}), "ui_coin", eng::Color::White(), false);
  // Aligned left, so a longer amount grows away from its coin, which ends at x -55 while this box
  // begins at -40.
  ui->videoAmmountText = Label(scene, "VideoAmountText", body, {60, -10}, {200, 130}, "0", 100,
                               eng::UiAlignment::MiddleLeft);
  ui->videoAmmountText->SetColor(eng::Color::Hex(0xFFD54A));
  eng::UiButton* watch = Button(scene, "WatchVideoButton", body, {0, -220}, {560, 170}, "ui_button_green");
  Image(Rect(scene, "WatchVideoIcon", &watch->gameObject(), {-190, 0}, {110, 110}), "ui_video",
        eng::Color::White(), false);
  ui->_watchVideoText = Label(scene, "WatchVideoText", &watch->gameObject(), {50, 0}, {380, 150}, "", 60);
  ui->_watchVideoButton = watch;
  ui->watchVideoBtnTR = &watch->gameObject();
  Bind(watch, ui, "WatchRewardAD");
  // Sits in the upper right corner of the 900 x 900 frame: its outer edges reach 380 + 60 = 440,
  // 10 short of the frame's 450.
  eng::UiButton* close = Button(scene, "CoinsCloseButton", body, {380, 380}, {120, 120}, "ui_close");
  Bind(close, ui, "CloseCoins");
  ui->_coinsPanelNode = panel;
  // Switched off only after the children are built and wired, so the controller holds valid
  // pointers to them while the panel is closed.
  panel->SetActive(false);
}

// Under the lower gate and beside the lane, so it never hides the character or a shark:
// the words and a hand that taps.
void BuildTapHint(eng::Scene& scene, eng::GameObject* root, MainGameManager* gm) {
  eng::GameObject* hint = Rect(scene, "TapHint", root, {0, -760}, {900, 360});
  eng::GameObject* pill = Rect(scene, "TapHintPill", hint, {0, -112}, {520, 104});
  Image(pill, "ui_counter", eng::Color::White(), false);
  Heading(scene, "TapHintText", hint, {0, -112}, {500, 96}, "TAP TO TURN", 56);
  eng::GameObject* hand = Rect(scene, "TapHintHand", hint, {330, 40}, {130, 162});
  Image(hand, "ui_hand", eng::Color::White(), false);
  auto* tap = hand->AddComponent<IdleMotion>();
  tap->bobHeight = 18;
  tap->breathe = 0.05f;
  tap->period = 0.8f;
  auto* controller = root->AddComponent<TapHint>();
  controller->_character = gm ? gm->_charController.Get() : nullptr;
  controller->_hint = hint;
  controller->_words = pill;
  if (gm && gm->gatesDown) controller->_gate = &gm->gatesDown->gameObject();
}

// Sets only size and picture; where the coin goes and what it hangs under is up to the code that
// spawns it.
eng::Template CoinTemplate() {
  return {"FlyingCoin", [](eng::GameObject& obj) {
            obj.AddComponent<eng::RectTransform>()->SetSizeDelta({90, 90});
            Image(&obj, "ui_coin", eng::Color::White(), false);
          }};
}

// Larger sibling of the flying coin, built the same way. Its picture has to be set after spawning,
// since the template knows no character.
eng::Template FlyingCharTemplate() {
  return {"FlyingChar", [](eng::GameObject& obj) {
            obj.AddComponent<eng::RectTransform>()->SetSizeDelta({420, 420});
            Image(&obj, "", eng::Color::White(), false);
          }};
}

}  // namespace

// Needs the field to be built first, because the manager and its character are taken from parts.
// The order of the calls below is also the drawing order, so moving one changes what covers what.
// The results go back into parts at the end.
void BuildFrontEnd(eng::Scene& scene, GameSceneParts& parts) {
  eng::GameObject* canvasObj = scene.CreateObject("FrontEndCanvas");
  canvasObj->AddComponent<eng::RectTransform>();
  auto* scaler = canvasObj->AddComponent<eng::CanvasScaler>();
  // Positions and sizes in this front-end are in these units, with the centre of the screen at 0,
  // so the edges lie at x 540 and y 960 either way. The privacy note at y -880, 120 high, thus
  // ends 20 above the bottom.
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  scaler->scaleMode = eng::CanvasScaler::ScaleMode::Expand;  // any window shape: the safe area
  // Stays well below the death flash's canvas at 900, so the flash covers the menus as well.
  canvasObj->AddComponent<eng::Canvas>()->SetSortingOrder(10);

  eng::GameObject* root = Stretch(scene, "FrontEnd", canvasObj);
  auto* ui = root->AddComponent<StartUIController>();
  // Comes before the builders because BuildPrivacyNote copies this handle out of the controller.
  ui->_mainGameManager = parts.gameManager;
  ui->_coinsIconPrefab = CoinTemplate();
  ui->_flyingCharPrefab = FlyingCharTemplate();

  BuildEndScreen(scene, root, ui);
  BuildLogo(scene, root, ui);
  BuildMenu(scene, root, ui);
  BuildPrivacyNote(scene, root, ui);
  BuildTapHint(scene, root, parts.gameManager);

  eng::GameObject* backCounter = Rect(scene, "BackCounter", root, {0, 0}, {400, 400});
  Label(scene, "BackCounterText", backCounter, {0, 0}, {400, 400}, "3", 260);
  backCounter->SetActive(false);
  ui->_backCounter = backCounter;
  // A bare marker without a picture: it only gives the controller a position in the middle of the
  // screen.
  ui->_screenCenter = Rect(scene, "ScreenCenter", root, {0, 0}, {10, 10});

  // Built after the countdown and the tap hint so that the open panel covers them, and the chest
  // in turn covers the panel.
  BuildCoinsPanel(scene, root, ui);
  ui->_chestNodeController = BuildChestPopup(scene, root, ui);
  ui->_flyLayer = Stretch(scene, "FlyLayer", root);  // last: over every panel

  // Runs after the builders, since a button created later would be passed over, and before the
  // gift's BtnScaleScript is looked up below.
  AddPressFeedback(root);
  // The ready gift keeps beating until it is taken.
  if (auto* gift = ui->_giftButton->GetComponent<BtnScaleScript>()) {
    gift->_animatePulse = true;
    // The beat moves the ready picture and not the whole button, so the rim stays still.
    gift->_objectToAnimate = ui->_giftButtonReadyNode;
  }

  parts.frontEnd = ui;
  parts.uiCanvas = canvasObj;
}

}  // namespace scenes
