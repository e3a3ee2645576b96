/*
 * Builds the prize chest popup, hidden, and hands its pieces to the ChestNodeController on its
 * root, which the caller gets back. An animator on the same root scales the chest image through
 * its opening and fires an event at the end. The background and the body are siblings, so the body
 * can scale without the dimming behind it. Buttons reach the controller by operation name, so a
 * rename there breaks clicks without a compile error.
 */
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/NodeScaleOpenScript.h"
#include "game/presentation/RotateInfinit.h"
#include "scenes/FrontEndUi.h"

namespace scenes::ui {

namespace {

// "Boom" plays the opening; its last frame hands over to the prize.
constexpr const char* kChestImagePath = "ChestBody/ChestImage";
// Each call makes a fresh controller. Closed has no clip, and the Boom trigger is the only way out
// of it.
std::shared_ptr<eng::AnimatorController> ChestAnimator() {
  auto open = std::make_shared<eng::AnimationClip>("ChestOpen", 0.5f);
  open->AddScaleKey(kChestImagePath, 0, eng::Vec3::One());
  // The chest swells to 1.2 at 0.25 s, dips to 0.9 at 0.4 s and is back at rest size at 0.5 s, so
  // the return to Closed causes no jump.
  open->AddScaleKey(kChestImagePath, 0.25f, eng::Vec3::One() * 1.2f);
  open->AddScaleKey(kChestImagePath, 0.4f, eng::Vec3::One() * 0.9f);
  open->AddScaleKey(kChestImagePath, 0.5f, eng::Vec3::One());
  open->AddEvent(0.5f, "SwitchToShowGift");
  auto c = std::make_shared<eng::AnimatorController>("Chest");
  c->AddTrigger("Boom");
  c->AddState("Closed");
  c->AddState("Open", open);
  c->AddTransition("Closed", "Open", {eng::AnimatorCondition::Trigger("Boom")});
  // With no condition on the way back, the exit time alone holds Open until its clip has run
  // through.
  eng::TransitionOptions atEnd;
  atEnd.hasExitTime = true;
  atEnd.exitTime = 1;
  c->AddTransition("Open", "Closed", {}, atEnd);
  return c;
}

}  // namespace

// The parent must not be null: Stretch reads its transform.
ChestNodeController* BuildChestPopup(eng::Scene& scene, eng::GameObject* parent, StartUIController* ui) {
  eng::GameObject* popup = Stretch(scene, "ChestPopup", parent);
  auto* chest = popup->AddComponent<ChestNodeController>();
  auto* anim = popup->AddComponent<eng::Animator>();
  anim->SetController(ChestAnimator());
  chest->_uiController = ui;
  chest->_anim = anim;
  chest->_timeToDelayCloseButton = 2;
  // The same heights the continue and no-video buttons are built at below; change them together.
  chest->_continueButtonOffsetWoTimer = -408;
  chest->_continueButtonOffsetWTimer = -454;

  // The dimmed background closes the popup when closing is allowed.
  eng::GameObject* bg = Stretch(scene, "ChestBackground", popup);
  Image(bg, "ui_dim", {0, 0, 0, 0.7f});
  chest->_bgCloseButton = bg->AddComponent<eng::UiButton>();
  Bind(chest->_bgCloseButton.Get(), chest, "CloseChestNodeButtonPressed");

  // Everything but the background pops open with the popup.
  eng::GameObject* body = Stretch(scene, "ChestBody", popup);
  body->AddComponent<NodeScaleOpenScript>();

  // The panels come first to lie under the rest, and they catch the pointer, so a tap on them
  // doesn't reach the closing background. The small one ends at y -500, the big one at -600: a
  // 170-high button at -408 reaches -493 and fits either, but at -454 it reaches -539 and needs
  // the big one.
  eng::GameObject* small = Rect(scene, "PanelSmall", body, {0, 0}, {900, 1000});
  Image(small, "ui_panel");
  chest->_panelSmall = small;
  eng::GameObject* big = Rect(scene, "PanelBig", body, {0, 0}, {900, 1200});
  Image(big, "ui_panel");
  chest->_panelBig = big;

  // This name and the body's form the clip's path; rename either and the scale keys lose their
  // target.
  eng::GameObject* image = Rect(scene, "ChestImage", body, {0, 120}, {520, 440});
  Image(image, "ui_chest", eng::Color::White(), false);
  chest->_chestImage = image;
  // A child of the chest, so it scales and hides with it.
  Heading(scene, "ChestTitle", image, {0, 290}, {760, 110}, "PRIZE CHEST", 72);

  // The timer sits on a dark pill under its own label, so it reads on the panel.
  eng::GameObject* timer = Rect(scene, "Timer", body, {0, -250}, {600, 150});
  Heading(scene, "TimerLabel", timer, {0, 45}, {600, 60}, "NEXT FREE CHEST IN", 40);
  Image(Rect(scene, "TimerPill", timer, {0, -30}, {360, 96}), "ui_counter", eng::Color::White(), false);
  chest->_timerObject = timer;
  chest->_timerText = Label(scene, "TimerText", timer, {0, -30}, {600, 96}, "00:00:00", 64);

  // The rays go first: the prize and its heading are drawn over them.
  eng::GameObject* boom = Rect(scene, "BoomParticle", body, {0, 100}, {700, 700});
  Image(boom, "ui_boom", eng::Color::White(), false);
  auto* turn = boom->AddComponent<RotateInfinit>();  // the rays turn slowly behind the prize
  turn->degreesSecond = 14;
  chest->_boomParticle = boom;

  eng::GameObject* coins = Rect(scene, "CoinsBlock", body, {0, 80}, {600, 300});
  Image(Rect(scene, "CoinsBlockIcon", coins, {-120, 0}, {200, 200}), "ui_coin", eng::Color::White(), false);
  chest->_coinsBlock = coins;
  chest->_coinsNumber = Label(scene, "CoinsNumber", coins, {130, 0}, {300, 200}, "0", 110);
  // 340 above the block's 80 puts this heading at 420, level with the character prize's, 320 above
  // 100.
  Heading(scene, "CoinsPrizeTitle", coins, {0, 340}, {760, 120}, "YOU WON!", 88);

  eng::GameObject* charIcon = Rect(scene, "CharIcon", body, {0, 100}, {500, 500});
  chest->_charIconImage = Image(charIcon, "ui_char_big", eng::Color::White(), false);
  Heading(scene, "CharPrizeTitle", charIcon, {0, 320}, {760, 120}, "NEW FRIEND!", 88);

  eng::UiButton* cont = Button(scene, "ChestContinueButton", body, {0, -408}, {560, 170}, "ui_button_green");
  Label(scene, "ChestContinueText", &cont->gameObject(), {30, 0}, {400, 150}, "OPEN", 64);
  eng::GameObject* videoIcon = Rect(scene, "ChestVideoIcon", &cont->gameObject(), {-200, 0}, {110, 110});
  Image(videoIcon, "ui_video", eng::Color::White(), false);
  chest->_continueButton = cont;
  chest->_videoIcon = videoIcon;
  Bind(cont, chest, "ContinueButtonPressed");

  eng::UiButton* noVideo = Button(scene, "ChestNoVideoButton", body, {0, -454}, {560, 170}, "ui_button_grey");
  Label(scene, "ChestNoVideoText", &noVideo->gameObject(), {0, 0}, {520, 150}, "NO VIDEO", 56);
  chest->_noVideoButton = &noVideo->gameObject();
  Bind(noVideo, chest, "NoVideoButtonPressed");

  eng::UiButton* claim = Button(scene, "ChestClaimButton", body, {0, -420}, {560, 170}, "ui_button_green");
  Label(scene, "ChestClaimText", &claim->gameObject(), {0, 0}, {520, 150}, "CLAIM", 64);
  chest->_claimButton = claim;
  Bind(claim, chest, "ClaimButtonPressed");

  eng::UiButton* close = Button(scene, "ChestCloseButton", body, {380, 540}, {120, 120}, "ui_close");
  chest->_closeButton = close;
  Bind(close, chest, "CloseChestNodeButtonPressed");

  // Each part is switched off on its own, so activating the popup alone shows just the dimmed
  // background.
  for (eng::GameObject* part : {small, big, image, timer, coins, charIcon, boom, &cont->gameObject(),
                                &noVideo->gameObject(), &claim->gameObject(), &close->gameObject()})
    part->SetActive(false);
  popup->SetActive(false);
  return chest;
}

}  // namespace scenes::ui
