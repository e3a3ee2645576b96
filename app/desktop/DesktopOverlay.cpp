/*
 * Owns the window's extra UI: one canvas with the pause dim, the countdown and the focus ring, and
 * a quit dialog that brings its own canvas. Build makes everything once and leaves it hidden, and
 * the Show calls then switch parts on and off and set their contents. Each Show call goes through
 * Alive first, which builds the objects again if the root has gone. The queries and TakeQuitAnswer
 * build nothing; they answer false, 0 or None when there is nothing to ask. Text is sized while it
 * is being shown, so a caller that repeats the call keeps it fitted to a resized window.
 */
#include "desktop/DesktopOverlay.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "scenes/Scenes.h"

namespace brinewick {
namespace {

constexpr int kOverlayOrder = 1000;  // above the video card, every panel and "Quit?"
const eng::Color kDim{0, 0, 0, 0.55f};
const eng::Color kCountdownColor = eng::Color::Hex(0xFFD54A);  // the new best's gold

eng::GameObject* Node(eng::Engine& engine, const char* name, eng::GameObject* parent, bool cover) {
  eng::GameObject* obj = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
  auto* rt = obj->AddComponent<eng::RectTransform>();
  if (cover) {
    // Anchors on the parent's opposite corners with no extra size make the rect follow the parent
    // through any resize.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
  } else {
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
  }
  return obj;
}

eng::UiImage* Fill(eng::GameObject* obj, eng::Color color) {
  auto* image = obj->AddComponent<eng::UiImage>();
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

eng::UiText* Text(eng::Engine& engine, const char* name, eng::GameObject* parent, std::string text, eng::Vec2 anchor) {
  eng::GameObject* obj = engine.CreateObject(name, &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  // Both anchors are one point, so the size delta is the label's whole box; FitText sets it before
  // the label is shown.
  rt->SetAnchors(anchor, anchor);
  auto* label = obj->AddComponent<eng::UiText>();
  label->alignment = eng::UiAlignment::MiddleCenter;
  label->fontName = scenes::kDisplayFont;
  label->raycastTarget = false;
  label->SetText(std::move(text));
  return label;
}

}  // namespace

DesktopOverlay::DesktopOverlay(eng::Engine& engine) : engine_(engine) { Build(); }

DesktopOverlay::~DesktopOverlay() {
  if (eng::GameObject* root = root_.Get()) {
    // Hidden first, so nothing of it stays active if the engine removes the object later than this
    // call.
    root->SetActive(false);
    engine_.Destroy(root);
  }
}

// A rebuild starts from hidden parts: what was showing before is not restored, and the caller's
// next Show call has to set it again.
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

  eng::GameObject* paused = Node(engine_, "PausedOverlay", root, true);
  Fill(paused, kDim);
  pausedText_ = Text(engine_, "PausedText", paused, "PAUSED", {0.5f, 0.5f});
  paused->SetActive(false);
  paused_ = paused;

  eng::GameObject* countdown = Node(engine_, "ResumeCountdown", root, true);
  countdownText_ = Text(engine_, "ResumeCountdownText", countdown, "3", {0.5f, 0.5f});
  countdownText_->SetColor(kCountdownColor);
  countdown->SetActive(false);
  countdown_ = countdown;

  ring_.emplace(engine_, root);  // last: over the pause's dim
  // On a rebuild, emplace runs the old dialog's destructor, which hides and destroys its canvas,
  // before it makes the new one.
  quit_.emplace(engine_);
}

void DesktopOverlay::FitText(eng::UiText* text, float heightShare) {
  if (!text) return;
  const eng::ScreenInfo& s = engine_.screen();
  // A window can report a size of 0; counting it as 1 keeps the box from collapsing, and the font
  // size has its own floor of 8.
  float h = float(std::max(s.height, 1)), w = float(std::max(s.width, 1));
  // The shorter side decides, so a sliver of a window still shows the whole line.
  float size = std::max(8.0f, std::min(h * heightShare, w * heightShare * 1.2f));
  text->fontSize = size;
  text->gameObject().GetComponent<eng::RectTransform>()->SetSizeDelta({w * 0.9f, size * 1.6f});
}

void DesktopOverlay::ShowRing(std::optional<eng::Rect> r, float cornerShare) {
  if (!Alive()) return;
  const eng::ScreenInfo& s = engine_.screen();
  ring_->Show(r, cornerShare, {float(s.width), float(s.height)});
}

void DesktopOverlay::ShowPaused(bool on) {
  if (!Alive()) return;
  if (on) FitText(pausedText_.Get(), 0.09f);
  paused_->SetActive(on);
}

void DesktopOverlay::ShowCountdown(int number, float progress) {
  if (!Alive()) return;
  // Kept for countdownShown; 0 or less is stored as 0, leaves the text as it was and hides the
  // node below.
  countdownNumber_ = std::max(number, 0);
  if (number > 0 && countdownText_) {
    FitText(countdownText_.Get(), 0.2f);
    countdownText_->SetText(std::to_string(number));
    // Each number pops in from small with an overshoot, then sinks back a little.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float in = eng::EvaluateEase(eng::Ease::OutBack, std::min(1.0f, p / 0.35f));
    // The scale starts at 0.3, is back at 1 when p reaches 0.35, holds until 0.7 and ends at 0.88.
    // The first min stops the ease at its end value for the rest of the step.
    const float scale = 0.3f + 0.7f * in - 0.12f * std::max(0.0f, p - 0.7f) / 0.3f;
    countdownText_->transform().SetLocalScale(eng::Vec3::One() * scale);
    eng::Color c = kCountdownColor;
    // Opaque until three quarters of the step, then fading to 0.4 at its end. The colour is built
    // from the constant each time, so the fade never adds up from call to call.
    c.a = 1 - 0.6f * std::max(0.0f, p - 0.75f) / 0.25f;
    countdownText_->SetColor(c);
  }
  countdown_->SetActive(number > 0);
}

void DesktopOverlay::ShowQuitPrompt(bool on) {
  if (!Alive()) return;
  quit_->Show(on);
}

QuitAnswer DesktopOverlay::TakeQuitAnswer() { return quit_ ? quit_->TakeAnswer() : QuitAnswer::None; }

bool DesktopOverlay::ringShown() { return ring_ && ring_->shown(); }
bool DesktopOverlay::pausedShown() { return paused_ && paused_->activeInHierarchy(); }
int DesktopOverlay::countdownShown() { return countdown_ && countdown_->activeInHierarchy() ? countdownNumber_ : 0; }
bool DesktopOverlay::quitPromptShown() { return quit_ && quit_->shown(); }

}  // namespace brinewick
