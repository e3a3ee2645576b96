/*
 * Builds the popup that asks whether to quit and holds the answer until it is collected. The two
 * buttons and the backdrop write into one shared answer when clicked, and TakeAnswer reads and
 * clears it. The dialog does not close itself on a click or act on the answer: its owner polls
 * TakeAnswer and calls Show. The canvas outlives scene loads, and Show switches just the root
 * under it.
 */
#include "desktop/QuitDialog.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/NodeScaleOpenScript.h"
#include "scenes/FrontEndUi.h"
#include "scenes/Scenes.h"

namespace brinewick {
namespace {

constexpr int kDialogOrder = 990;  // over every panel and the video card; under the focus ring
const eng::Color kDim{0, 0, 0, 0.6f};

eng::GameObject* Node(eng::Engine& engine, const char* name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size) {
  eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  // Anchored to the parent's centre, so a position is an offset from the middle, with y upwards.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return obj;
}

eng::GameObject* Cover(eng::Engine& engine, const char* name, eng::GameObject* parent) {
  eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return obj;
}

eng::UiImage* Paint(eng::GameObject* obj, const char* sprite, eng::Color color, bool catchesPointer) {
  auto* image = obj->AddComponent<eng::UiImage>();
  image->sprite = sprite;
  image->SetColor(color);
  // An image that catches the pointer keeps the click from what lies under it; the labels leave it
  // off so a click on a caption reaches the button.
  image->raycastTarget = catchesPointer;
  return image;
}

eng::UiText* Words(eng::Engine& engine, const char* name, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size,
                   const char* text, float fontSize) {
  auto* label = Node(engine, name, parent, at, size)->AddComponent<eng::UiText>();
  label->fontName = scenes::kDisplayFont;
  label->fontSize = fontSize;
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

eng::UiButton* Choice(eng::Engine& engine, const char* name, eng::GameObject* panel, eng::Vec2 at, const char* sprite,
                      const char* caption, std::shared_ptr<QuitAnswer> answer, QuitAnswer given) {
  eng::GameObject* obj = Node(engine, name, panel, at, {330, 150});
  Paint(obj, sprite, eng::Color::White(), true);
  auto* button = obj->AddComponent<eng::UiButton>();
  Words(engine, (std::string(name) + "Text").c_str(), obj, {0, 4}, {300, 120}, caption, 64);
  // The callback holds its own share of the answer, so a click handled while the dialog is being
  // taken down still writes to live memory.
  button->onClick.Add([answer, given] { *answer = given; });
  return button;
}

}  // namespace

QuitDialog::QuitDialog(eng::Engine& engine) {
  eng::GameObject* canvas = engine.CreateObject("QuitDialogCanvas");
  canvas->AddComponent<eng::RectTransform>();
  auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
  // Positions and sizes below are in the units of this layout, not in screen pixels.
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  scaler->scaleMode = eng::CanvasScaler::ScaleMode::Expand;
  canvas->AddComponent<eng::Canvas>()->SetSortingOrder(kDialogOrder);
  engine.DontDestroyOnLoad(canvas);
  canvas_ = canvas;

  eng::GameObject* root = Cover(engine, "QuitPrompt", canvas);
  // The dimmed screen answers "stay" and keeps the menus under it from being pressed. A
  // sibling under the panel, not its parent: a click on the panel bubbles to no answer.
  eng::GameObject* dim = Cover(engine, "QuitPromptBackdrop", root);
  Paint(dim, "ui_dim", kDim, true);
  dim->AddComponent<eng::UiButton>()->onClick.Add([a = answer_] { *a = QuitAnswer::Stay; });

  eng::GameObject* panel = Node(engine, "QuitPromptPanel", root, {0, 40}, {820, 640});
  Paint(panel, "ui_panel", eng::Color::White(), true);  // a click on the panel is no answer
  panel->AddComponent<NodeScaleOpenScript>();
  Words(engine, "QuitPromptText", panel, {0, 170}, {700, 130}, "QUIT?", 100);
  Words(engine, "QuitPromptHint", panel, {0, 30}, {640, 120}, "Your coins and your best score are saved.", 44)
      ->wordWrap = true;
  // Each button is 330 wide and centred 185 from the middle, so STAY spans -350 to -20 and QUIT 20
  // to 350: 40 between them and 60 to the edges of the 820 wide panel.
  Choice(engine, kStayButton, panel, {-185, -170}, "ui_button_grey", "STAY", answer_, QuitAnswer::Stay);
  Choice(engine, kQuitButton, panel, {185, -170}, "ui_button_green", "QUIT", answer_, QuitAnswer::Quit);
  scenes::ui::AddPressFeedback(panel);
  root->SetActive(false);
  root_ = root;
}

QuitDialog::~QuitDialog() {
  if (eng::GameObject* canvas = canvas_.Get()) {
    // Hidden at once, so the popup cannot linger if the canvas is removed later than this call.
    canvas->SetActive(false);
    canvas->engine().Destroy(canvas);
  }
}

// Opening and closing both drop an answer not yet taken, so an old click cannot count for a new
// prompt. The owner must therefore call TakeAnswer before Show(false), and must not repeat
// Show(true) on each turn, which would wipe clicks.
void QuitDialog::Show(bool on) {
  if (eng::GameObject* root = root_.Get()) root->SetActive(on);
  *answer_ = QuitAnswer::None;
}

bool QuitDialog::shown() const { return root_ && root_->activeInHierarchy(); }

// Reading clears the answer, so one click is reported once. If several came since the last call,
// the latest one counts.
QuitAnswer QuitDialog::TakeAnswer() {
  QuitAnswer a = *answer_;
  *answer_ = QuitAnswer::None;
  return a;
}

}  // namespace brinewick
