// The platform's own screens, on a canvas above the game that survives scene loads:
// the sponsored video card and the leaderboard screen.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/presentation/AdCardView.h"
#include "game/presentation/LeaderboardScreen.h"
#include "scenes/ReplayButtonsBuilder.h"
#include "scenes/FrontEndUi.h"
#include "scenes/Scenes.h"

namespace scenes {
namespace {

using namespace scenes::ui;

void BuildAdCard(eng::Scene& scene, eng::GameObject* root) {
  auto* view = root->AddComponent<AdCardView>();
  eng::GameObject* card = Stretch(scene, "AdCard", root);
  Image(card, "ui_dim", {0, 0, 0, 0.92f});  // catches every tap under the card
  eng::GameObject* panel = Rect(scene, "AdPanel", card, {0, 60}, {900, 1200});
  Image(panel, "ui_panel");
  Bind(panel->AddComponent<eng::UiButton>(), view, "ClickCard");
  Label(scene, "AdTitle", panel, {0, 480}, {800, 110}, "Sponsored", 76);
  Image(Rect(scene, "AdArt", panel, {0, 90}, {520, 520}), "ui_video", eng::Color::White(), false);
  view->countdownText = Label(scene, "AdCountdown", panel, {0, -290}, {800, 90}, "", 52);
  eng::GameObject* bar = Rect(scene, "AdProgress", panel, {0, -420}, {760, 36});
  Image(bar, "white", eng::Color::Hex(0xC9DCEB), false);
  eng::GameObject* fillObj = Stretch(scene, "AdProgressFill", bar);
  eng::UiImage* fill = Image(fillObj, "white", eng::Color::Hex(0x3FB27F), false);
  fill->type = eng::UiImage::Type::Filled;
  fill->fillMethod = eng::UiImage::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  eng::UiButton* close = Button(scene, "AdCloseButton", panel, {380, 530}, {130, 130}, "ui_close");
  Bind(close, view, "CloseVideo");
  view->card = card;
  view->progressFill = fill;
  view->closeButton = close;
}

void BuildLeaderboard(eng::Scene& scene, eng::GameObject* root) {
  auto* screen = root->AddComponent<LeaderboardScreen>();
  eng::GameObject* panel = Stretch(scene, "LeaderboardScreen", root);
  Image(panel, "ui_dim", {0, 0, 0, 0.7f});
  eng::GameObject* box = Rect(scene, "LeaderboardPanel", panel, {0, 0}, {940, 1400});
  Image(box, "ui_panel");
  Label(scene, "LeaderboardTitle", box, {0, 590}, {800, 110}, "Best scores", 76);
  for (int i = 0; i < 10; ++i) {
    eng::UiText* row = Label(scene, "LeaderboardRow" + std::to_string(i), box, {0, 430.0f - 100.0f * float(i)},
                             {820, 90}, "", 54, eng::UiAlignment::MiddleLeft);
    screen->rows.push_back(row);
  }
  screen->emptyText = Label(scene, "LeaderboardEmpty", box, {0, 0}, {800, 200}, "No scores yet", 60);
  Bind(Button(scene, "LeaderboardCloseButton", box, {400, 630}, {130, 130}, "ui_close"), screen, "Close");
  BuildBoardReplayButton(scene, box);
  screen->panel = panel;
}

}  // namespace

void BuildPlatformScreens(eng::Scene& scene) {
  eng::GameObject* root = scene.CreateObject("PlatformCanvas");
  root->AddComponent<eng::RectTransform>();
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  scaler->scaleMode = eng::CanvasScaler::ScaleMode::Expand;  // any window shape: the safe area
  root->AddComponent<eng::Canvas>()->SetSortingOrder(100);
  BuildLeaderboard(scene, root);
  BuildAdCard(scene, root);  // last: the video covers the leaderboard too
  AddPressFeedback(root);
  scene.engine().DontDestroyOnLoad(root);
}

}  // namespace scenes
