// The REPLAY buttons, on their own so the screens they sit on can change around them:
// one under the end screen's score, one on the board's panel.
#include "game/menus/ReplayButtons.h"
#include "game/menus/StartUIController.h"
#include "game/menus/ToastMessage.h"
#include "scenes/FrontEndUi.h"
#include "scenes/GameSceneParts.h"
#include "scenes/ReplayButtonsBuilder.h"

namespace scenes {
namespace {

using namespace ui;

ToastMessage* ReplayToast(eng::Scene& scene, eng::GameObject* parent, eng::Vec2 at) {
  eng::GameObject* toast = Rect(scene, "ReplayToast", parent, at, {760, 110});
  auto* component = toast->AddComponent<ToastMessage>();
  component->_background = Image(toast, "ui_toast", eng::Color::White(), false);
  component->_text = Label(scene, "ReplayToastText", toast, {0, 0}, {720, 100}, "", 44);
  toast->SetActive(false);
  return component;
}

eng::UiButton* ReplayButton(eng::Scene& scene, std::string name, eng::GameObject* parent, eng::Vec2 at) {
  eng::UiButton* button = Button(scene, std::move(name), parent, at, {320, 110}, "ui_toast");
  Label(scene, "ReplayButtonText", &button->gameObject(), {0, 0}, {300, 100}, "REPLAY", 52);
  return button;
}

}  // namespace

void BuildEndScreenReplayButton(eng::Scene& scene, GameSceneParts& parts) {
  eng::GameObject* end = parts.frontEnd ? parts.frontEnd->_endGameNode.Get() : nullptr;
  if (!end) return;
  // Between the play button and the row of round buttons.
  eng::UiButton* button = ReplayButton(scene, "ReplayButton", end, {0, -548});
  auto* watch = button->gameObject().AddComponent<ReplayButtons>();
  watch->_toast = ReplayToast(scene, end, {0, 700});
  Bind(button, watch, "WatchLastRun");
  AddPressFeedback(&button->gameObject());
}

void BuildBoardReplayButton(eng::Scene& scene, eng::GameObject* panel) {
  if (!panel) return;
  eng::UiButton* button = ReplayButton(scene, "LeaderboardReplayButton", panel, {0, -590});  // under the rank line
  auto* watch = button->gameObject().AddComponent<ReplayButtons>();
  watch->_toast = ReplayToast(scene, panel, {0, -460});
  Bind(button, watch, "WatchBestRun");
  AddPressFeedback(&button->gameObject());
}

}  // namespace scenes
