/*
 * Runs a recorded session in an engine of its own and turns real frame time into simulation steps
 * for it. Start does the booting and returns a viewer only once the replay has reached its run.
 * After that, each Frame call handles input first and then steps, and its false result tells the
 * caller to stop.
 */
#include "replay/ReplayViewer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "replay/ReplayBanner.h"
#include "replay/ReplaySounds.h"
#include "engine/audio/Audio.h"
#include "engine/ui/UiText.h"

namespace brinewick {
namespace {

// The banner's corner of the screen, as a share of its width and height from top left.
constexpr float kBannerWidthShare = 0.36f;
constexpr float kBannerHeightShare = 0.09f;

std::string BannerText(int speed) { return speed == 2 ? "REPLAY  2x" : "REPLAY  1x"; }

}  // namespace

std::unique_ptr<ReplayViewer> ReplayViewer::Start(const replay::Replay& r, const eng::ScreenInfo& screen,
                                                  eng::AudioBackend* sounds, bool muted, eng::TraceSinks* trace) {
  auto play = std::make_unique<ReplaySession>(r);
  // Watching is heard and seen, never traced: the game's trace stays the game's.
  play->SetTrace(trace);
  if (!play->Boot()) return nullptr;
  if (sounds) play->session().engine().System<eng::Audio>().SetBackend(std::make_unique<ReplaySounds>(*sounds, muted));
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
  eng::Engine::Scope scope(engine());
  label_ = BuildReplayBanner(engine(), BannerText(speed_));
}

// On a 1080x1920 screen the corner is x up to about 388 and y from about 1747.
bool ReplayViewer::OnBanner(eng::Vec2 p) {
  const eng::ScreenInfo& s = engine().screen();
  // Screen points have their origin at the bottom left.
  return p.x <= s.width * kBannerWidthShare && p.y >= s.height * (1 - kBannerHeightShare);
}

bool ReplayViewer::Frame(double realSeconds, const std::vector<eng::PointerEvent>& events, int backs) {
  if (backs > 0) return false;
  for (const eng::PointerEvent& ev : events) {
    if (ev.kind != eng::PointerEvent::Kind::Down) continue;
    // A press that came from a key ends the viewing too, even if its position lies on the banner.
    if (ev.fromKey || !OnBanner(ev.position)) return false;
    speed_ = speed_ == 1 ? 2 : 1;
    if (label_) label_->SetText(BannerText(speed_));
  }
  // Speed scales the time fed to the clock, not the step, so the run is simulated alike at both
  // speeds: a 1/60 s frame gives one step at 1x and two at 2x. The clock's cap on steps per frame
  // holds at either speed.
  for (int steps = clock_.Advance(realSeconds * speed_); steps > 0; --steps) {
    // Called before every step, so when several run in one frame the blend starts from the pose
    // before the last of them.
    blend_.Remember(engine());
    play_->Step();
    if (play_->phase() == ReplaySession::Phase::Done) return false;
  }
  return true;
}

}  // namespace brinewick
