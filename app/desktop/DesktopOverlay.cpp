#include "desktop/DesktopOverlay.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace brinewick {
namespace {

constexpr int kOverlayOrder = 1000;  // above the video card and every panel
constexpr float kRingGap = 10;       // pixels between a button's edge and the ring
constexpr float kRingWidth = 6;
const eng::Color kRingColor = eng::Color::Hex(0xFFD23F);
const eng::Color kDim{0, 0, 0, 0.55f};

eng::GameObject* Node(eng::Engine& engine, const char* name, eng::GameObject* parent, bool cover) {
  eng::GameObject* obj = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = obj->AddComponent<eng::RectTransform>();
  if (cover) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
  } else {
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
  }
  return obj;
}

eng::UiImage* Fill(eng::GameObject* obj, eng::Color color, bool catchesPointer) {
  auto* image = obj->AddComponent<eng::UiImage>();
  image->SetColor(color);
  image->raycastTarget = catchesPointer;
  return image;
}

eng::UiText* Text(eng::Engine& engine, const char* name, eng::GameObject* parent, std::string text, eng::Vec2 anchor) {
  eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  auto* label = obj->AddComponent<eng::UiText>();
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->raycastTarget = false;
  label->SetText(std::move(text));
  return label;
}

}  // namespace

DesktopOverlay::DesktopOverlay(eng::Engine& engine) : engine_(engine) { Build(); }

bool DesktopOverlay::Alive() {
  if (!root_) Build();
  return bool(root_);
}

void DesktopOverlay::Build() {
  eng::GameObject* root = engine_.CreateObject("DesktopOverlay");
  root->AddComponent<eng::RectTransform>();
  root->AddComponent<eng::Canvas>()->SetSortingOrder(kOverlayOrder);
  engine_.DontDestroyOnLoad(root);
  root_ = root;

  eng::GameObject* ring = Node(engine_, "FocusRing", root, false);
  const char* names[4] = {"FocusRingTop", "FocusRingBottom", "FocusRingLeft", "FocusRingRight"};
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* bar = Node(engine_, names[i], ring, false);
    Fill(bar, kRingColor, false);
    bars_[i] = bar;
  }
  ring->SetActive(false);
  ring_ = ring;

  eng::GameObject* paused = Node(engine_, "PausedOverlay", root, true);
  Fill(paused, kDim, false);
  pausedText_ = Text(engine_, "PausedText", paused, "PAUSED", {0.5f, 0.5f});
  paused->SetActive(false);
  paused_ = paused;

  eng::GameObject* countdown = Node(engine_, "ResumeCountdown", root, true);
  countdownText_ = Text(engine_, "ResumeCountdownText", countdown, "3", {0.5f, 0.5f});
  countdown->SetActive(false);
  countdown_ = countdown;

  eng::GameObject* quit = Node(engine_, "QuitPrompt", root, true);
  Fill(quit, kDim, true);
  eng::GameObject* box = engine_.CreateObject("QuitPromptBox", &quit->transform());
  box->AddComponent<eng::RectTransform>();  // centred; sized when shown
  Fill(box, eng::Color::Hex(0x0B2233, 0.92f), false);
  quitBox_ = box;
  quitText_ = Text(engine_, "QuitPromptText", quit, "Quit?", {0.5f, 0.55f});
  quitHint_ = Text(engine_, "QuitPromptHint", quit, "Escape or Enter: quit - any other key: stay", {0.5f, 0.45f});
  quit->SetActive(false);
  quit_ = quit;
}

void DesktopOverlay::FitText(eng::UiText* text, float heightShare) {
  if (!text) return;
  const eng::ScreenInfo& s = engine_.screen();
  float h = float(std::max(s.height, 1)), w = float(std::max(s.width, 1));
  // The shorter side decides, so a sliver of a window still shows the whole line.
  float size = std::max(8.0f, std::min(h * heightShare, w * heightShare * 1.2f));
  text->fontSize = size;
  text->gameObject().GetComponent<eng::RectTransform>()->SetSizeDelta({w * 0.9f, size * 1.6f});
}

void DesktopOverlay::ShowRing(std::optional<eng::Rect> r) {
  if (!Alive()) return;
  ring_->SetActive(bool(r));
  if (!r) return;
  float x0 = r->x - kRingGap - kRingWidth, y0 = r->y - kRingGap - kRingWidth;
  float w = r->width + 2 * (kRingGap + kRingWidth), h = r->height + 2 * (kRingGap + kRingWidth);
  const eng::Rect parts[4] = {{x0, y0 + h - kRingWidth, w, kRingWidth},
                              {x0, y0, w, kRingWidth},
                              {x0, y0, kRingWidth, h},
                              {x0 + w - kRingWidth, y0, kRingWidth, h}};
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* bar = bars_[i].Get();
    if (!bar) continue;
    auto* rt = bar->GetComponent<eng::RectTransform>();
    rt->SetAnchoredPosition({parts[i].x, parts[i].y});
    rt->SetSizeDelta({parts[i].width, parts[i].height});
  }
}

void DesktopOverlay::ShowPaused(bool on) {
  if (!Alive()) return;
  if (on) FitText(pausedText_.Get(), 0.09f);
  paused_->SetActive(on);
}

void DesktopOverlay::ShowCountdown(int number) {
  if (!Alive()) return;
  countdownNumber_ = std::max(number, 0);
  if (number > 0 && countdownText_) {
    FitText(countdownText_.Get(), 0.2f);
    countdownText_->SetText(std::to_string(number));
  }
  countdown_->SetActive(number > 0);
}

void DesktopOverlay::ShowQuitPrompt(bool on) {
  if (!Alive()) return;
  if (on) {
    FitText(quitText_.Get(), 0.08f);
    FitText(quitHint_.Get(), 0.025f);
    const eng::ScreenInfo& s = engine_.screen();
    float w = float(std::max(s.width, 1)), h = float(std::max(s.height, 1));
    if (eng::GameObject* box = quitBox_.Get())
      box->GetComponent<eng::RectTransform>()->SetSizeDelta({std::min(w * 0.92f, h * 0.75f), h * 0.24f});
  }
  quit_->SetActive(on);
}

bool DesktopOverlay::ringShown() { return ring_ && ring_->activeInHierarchy(); }
bool DesktopOverlay::pausedShown() { return paused_ && paused_->activeInHierarchy(); }
int DesktopOverlay::countdownShown() { return countdown_ && countdown_->activeInHierarchy() ? countdownNumber_ : 0; }
bool DesktopOverlay::quitPromptShown() { return quit_ && quit_->activeInHierarchy(); }

}  // namespace brinewick
