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
  Heading(scene, "AdTitle", panel, {0, 455}, {800, 110}, "SPONSORED", 76);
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

// Rank, name and score in columns: the rank centred in its own, the name cut to its
// column, the score right-aligned so the digits line up.
LeaderboardScreen::Row LeaderboardRow(eng::Scene& scene, eng::GameObject* box, int i) {
  const std::string n = std::to_string(i);
  LeaderboardScreen::Row row;
  eng::GameObject* obj = Rect(scene, "LeaderboardRow" + n, box, {0, 450.0f - 100.0f * float(i)}, {860, 92});
  eng::GameObject* mark = Rect(scene, "LeaderboardRowMark" + n, obj, {0, 0}, {830, 84});
  row.highlight = Image(mark, "ui_row_mark", eng::Color::White(), false);
  mark->SetActive(false);
  row.rank = Label(scene, "LeaderboardRank" + n, obj, {-360, 0}, {90, 90}, "", 50);
  row.name = Label(scene, "LeaderboardName" + n, obj, {-110, 0}, {420, 90}, "", 50, eng::UiAlignment::MiddleLeft);
  // The Daily tab's character, small, between the name and the score.
  row.character = Label(scene, "LeaderboardChar" + n, obj, {150, 0}, {150, 90}, "", 30, eng::UiAlignment::MiddleLeft);
  row.score = Label(scene, "LeaderboardScore" + n, obj, {300, 0}, {160, 90}, "", 50, eng::UiAlignment::MiddleRight);
  row.character->ellipsis = true;
  for (eng::UiText* t : {row.rank.Get(), row.name.Get(), row.character.Get(), row.score.Get()}) {
    t->wordWrap = false;
  }
  row.name->ellipsis = true;
  row.name->SetRichText(false);
  row.root = obj;
  return row;
}

// Global and Local sit on the panel's top edge like folder tabs; the line under the board
// (the player's rank, or why it is local) sits inside the panel under the last row, clear
// of the menu's round buttons below the panel.
eng::UiImage* LeaderboardTab(eng::Scene& scene, eng::GameObject* panel, LeaderboardScreen* screen, const char* name,
                             const char* text, float x, const char* operation) {
  eng::UiButton* tab = Button(scene, std::string("Leaderboard") + name + "Tab", panel, {x, 745}, {300, 100}, "ui_panel");
  Heading(scene, std::string("Leaderboard") + name + "TabText", &tab->gameObject(), {0, 0}, {280, 90}, text, 54);
  Bind(tab, screen, operation);
  return tab->gameObject().GetComponent<eng::UiImage>();
}

void BuildLeaderboard(eng::Scene& scene, eng::GameObject* root) {
  auto* screen = root->AddComponent<LeaderboardScreen>();
  eng::GameObject* panel = Stretch(scene, "LeaderboardScreen", root);
  Image(panel, "ui_dim", {0, 0, 0, 0.7f});
  eng::GameObject* box = Rect(scene, "LeaderboardPanel", panel, {0, 0}, {940, 1400});
  screen->globalTab = LeaderboardTab(scene, panel, screen, "Global", "GLOBAL", -310, "ShowGlobal");
  screen->dailyTab = LeaderboardTab(scene, panel, screen, "Daily", "DAILY", 0, "ShowDaily");
  screen->localTab = LeaderboardTab(scene, panel, screen, "Local", "LOCAL", 310, "ShowLocal");
  Image(box, "ui_panel");
  Heading(scene, "LeaderboardTitle", box, {0, 590}, {760, 110}, "BEST SCORES", 76);
  for (int i = 0; i < 10; ++i) screen->rows.push_back(LeaderboardRow(scene, box, i));
  screen->emptyText = Label(scene, "LeaderboardEmpty", box, {0, 0}, {800, 200}, "No scores yet", 60);
  eng::GameObject* status = Rect(scene, "LeaderboardStatus", box, {0, -478}, {840, 74});
  Image(status, "ui_toast", eng::Color::White(), false);
  screen->statusLine = status;
  screen->statusText = Label(scene, "LeaderboardStatusText", status, {0, 0}, {810, 64}, "", 36);
  screen->statusText->wordWrap = false;
  screen->statusText->ellipsis = true;
  // Between the title and the first row, clear of the rank line and REPLAY under it.
  screen->yesterdayText = Label(scene, "LeaderboardYesterday", box, {0, 516}, {840, 40}, "", 30);
  screen->yesterdayText->wordWrap = false;
  screen->yesterdayText->ellipsis = true;
  screen->yesterdayText->gameObject().SetActive(false);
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
