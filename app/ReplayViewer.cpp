/*
 * Shows a recorded run on screen with a banner that switches between normal and double speed.
 * Start boots the replay and steps it to the run before it makes a viewer, so Frame starts inside
 * the run. Frame then handles input, advances the replay and returns false once the viewer should
 * close.
 */
#include "ReplayViewer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace brinewick {
namespace {

// The banner's corner of the screen, as a share of its width and height from top left.
constexpr float kBannerWidthShare = 0.36f;
// On a 1080 by 1920 screen the two shares give 388.8 by 172.8 pixels. This tap area does not
// follow the banner's size in BuildBanner, so change both together.
constexpr float kBannerHeightShare = 0.09f;

const char* BannerText(int speed) { return speed == 2 ? "REPLAY  2x" : "REPLAY  1x"; }

}  // namespace

std::unique_ptr<ReplayViewer> ReplayViewer::Start(const replay::Replay& r, const eng::ScreenInfo& screen) {
  auto play = std::make_unique<ReplaySession>(r);
  if (!play->Boot()) return nullptr;
  // Set before stepping, so the lead-in to the run already has this screen.
  play->session().engine().screen() = screen;
  play->StepToRun();
  if (play->phase() != ReplaySession::Phase::Run) {
    eng::Log::Warning("Replay: the recorded run did not start; not shown");
    return nullptr;
  }
  std::unique_ptr<ReplayViewer> viewer(new ReplayViewer(std::move(play)));
  viewer->BuildBanner();
  eng::Log::Info("Replay: watching a run of score " + std::to_string(r.score));
  return viewer;
}

void ReplayViewer::BuildBanner() {
  eng::Engine& e = engine();
  e.BeginConstruction();
  eng::GameObject* canvas = e.CreateObject("ReplayBannerCanvas");
  canvas->AddComponent<eng::RectTransform>();
  auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<eng::Canvas>()->SetSortingOrder(100);
  eng::GameObject* banner = e.CreateObject("ReplayBanner", &canvas->transform());
  auto* rt = banner->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetSizeDelta({340, 110});
  rt->SetAnchoredPosition({200, -90});
  auto* back = banner->AddComponent<eng::UiImage>();
  back->sprite = "ui_toast";
  // Taps on the banner are told by OnBanner, not by the UI's raycasts.
  back->raycastTarget = false;
  eng::GameObject* text = e.CreateObject("ReplayBannerText", &banner->transform());
  auto* textRect = text->AddComponent<eng::RectTransform>();
  textRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  textRect->SetSizeDelta({320, 100});
  label_ = text->AddComponent<eng::UiText>();
  label_->fontSize = 48;
  label_->alignment = eng::UiAlignment::MiddleCenter;
  label_->raycastTarget = false;
  label_->SetText(BannerText(speed_));
  e.EndConstruction();
}

bool ReplayViewer::OnBanner(eng::Vec2 p) {
  const eng::ScreenInfo& s = engine().screen();
  // Screen points have their origin at the bottom left.
  return p.x <= s.width * kBannerWidthShare && p.y >= s.height * (1 - kBannerHeightShare);
}

// False ends the viewing: a back press, a key, a press off the banner or the end of the replay.
bool ReplayViewer::Frame(double realSeconds, const std::vector<eng::PointerEvent>& events, int backs) {
  if (backs > 0) return false;
  for (const eng::PointerEvent& ev : events) {
    if (ev.kind != eng::PointerEvent::Kind::Down) continue;
    if (ev.fromKey || !OnBanner(ev.position)) return false;
    speed_ = speed_ == 1 ? 2 : 1;
    if (label_) label_->SetText(BannerText(speed_));
  }
  // Speed scales the time fed to the clock, not the step: at 2x a 0.1 second frame counts as 0.2
  // seconds.
  for (int steps = clock_.Advance(realSeconds * speed_); steps > 0; --steps) {
    // Comes before Step, while the engine still holds the state that is about to change.
    blend_.Remember(engine());
    play_->Step();
    if (play_->phase() == ReplaySession::Phase::Done) return false;
  }
  return true;
}

}  // namespace brinewick
