/*
 * Plays a recorded run without a window, either to check that it comes out the same or to produce
 * a report or a picture. Both entry points load the file, boot a ReplaySession and step it until
 * its phase is Done, except that a screenshot leaves the stepping to RenderScreenshot. Failures
 * come back as a status, with a line on stderr where there is a reason to give.
 */
#include "replay/ReplayRunner.h"

#include <cstdio>
#include <optional>

#include "replay/ReplayBanner.h"
#include "session/ReplaySession.h"
#include "session/RunReport.h"
#include "window/WindowRunner.h"
#include "window/WindowSize.h"
#include "engine/core/Settings.h"
#include "engine/core/Log.h"
#include "game/replay/ReplayFiles.h"
#include "services/PrefsStore.h"

namespace brinewick {
namespace {

// Prints the loader's error under the option's name, so a caller only has to return when the
// result is empty.
std::optional<replay::Replay> Load(const char* option, const std::string& path) {
  std::string error;
  std::optional<replay::Replay> r = replay::LoadReplay(path, error);
  if (!r) std::fprintf(stderr, "brinewick: %s: %s\n", option, error.c_str());
  return r;
}

}  // namespace

int VerifyReplay(const Options& options) {
  std::optional<replay::Replay> r = Load("--verify", options.verify);
  if (!r) return 2;
  ReplaySession play(*r, options.remoteConfig);
  if (!play.Boot()) {
    // Boot can fail without a refusal text; then nothing is printed here and only the status
    // tells.
    if (!play.refused().empty()) std::fprintf(stderr, "brinewick: --verify: a bad replay: %s\n", play.refused().c_str());
    return 2;
  }
  play.SetStopAtDeath(true);
  while (play.phase() != ReplaySession::Phase::Done) play.Step();
  if (play.reproduced()) {
    std::printf("verified: score %d at step %u, %zu seconds of states\n", r->score, r->deathStep, r->seconds.size());
    return 0;
  }
  std::printf("not reproduced: recorded score %d at step %u, played %d after %lld steps\n", r->score, r->deathStep,
              play.score(), static_cast<long long>(play.runSteps()));
  if (!play.stateMismatch().empty()) std::printf("state mismatch: %s\n", play.stateMismatch().c_str());
  return 1;
}

int RunReplayHeadless(const Options& options) {
  std::optional<replay::Replay> r = Load("--replay", options.replay);
  if (!r) return 2;
  std::optional<RunReport> report;
  if (!options.report.empty()) report.emplace();
  // Kept outside the block because it is filled from the live session's prefs and clock, but
  // written only after the session is gone.
  nlohmann::json summary;
  {
    ReplaySession play(*r, options.remoteConfig);
    if (!play.Boot()) {
      if (!play.refused().empty()) std::fprintf(stderr, "brinewick: --replay: a bad replay: %s\n", play.refused().c_str());
      return 2;
    }
    if (!options.screenshot.empty()) {
      // --at counts seconds from the run's first step.
      ScreenshotOptions shot;  // at the window's size setting: the run is the same at any
      // The size counts only when it parses and was given explicitly; otherwise the default
      // dimensions of ScreenshotOptions stay.
      if (std::optional<PixelSize> size = ParseWindowSize(eng::Settings::Current().Get("window.size"));
          size && eng::Settings::Current().IsGiven("window.size")) {
        shot.width = size->width;
        shot.height = size->height;
      }
      bool banner = false;
      shot.step = [&play, &banner] {
        play.StepToRun();
        // The banner is made in whichever scene is active, so it waits until StepToRun has brought
        // the session to the run. The flag keeps later steps from adding another.
        if (!banner) banner = BuildReplayBanner(play.session().engine(), "REPLAY  1x") != nullptr;
        play.Step();
      };
      bool ok = RenderScreenshot(play.session(), *options.at, options.screenshot, shot);
      if (!ok) std::fprintf(stderr, "brinewick: --screenshot: cannot render '%s'\n", options.screenshot.c_str());
      return ok ? 0 : 1;
    }
    while (play.phase() != ReplaySession::Phase::Done) play.Step();
    // The outcome is only logged: unlike in VerifyReplay, a run that does not come out as recorded
    // still ends with status 0.
    eng::Log::Info(std::string("Replay: ") + (play.reproduced() ? "the recorded run came out again" : "the run did not come out as recorded"));
    if (report) summary = report->ToJson(*play.session().platform().prefs, play.session().engine().time().realtimeSinceStartup);
  }
  if (report && !WriteReport(options.report, summary)) {
    std::fprintf(stderr, "brinewick: --report: cannot write '%s'\n", options.report.c_str());
    return 2;
  }
  return 0;
}

}  // namespace brinewick
