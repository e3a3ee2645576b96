// Ghosts: a replay's path made in a throwaway session, the files that give none, and a
// run racing one traced and recorded exactly as the same run without it.
#include "session/GhostMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "automation/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/presentation/GhostSwimmer.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "replay/ReplayFormat.h"
#include "session/SessionDriver.h"
#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;
using brinewick::GhostMaker;
using brinewick::SessionDriver;
using State = replay::GhostSource::State;

// Lines that start so.
int Starting(const eng::LogCapture& log, const std::string& start) {
  int n = 0;
  for (const eng::LogLine& line : log.Lines()) n += line.text.rfind(start, 0) == 0;
  return n;
}

struct GhostMakerTest : testing_support::SessionFixture {
  // One bot run on dataDir: its best.bwr is what the next runs race.
  replay::Replay RecordBest(uint32_t seed) {
    LaunchIntoGame(seed);
    SessionDriver driver(*session, 1.0 / 60.0);
    brinewick::AddBot(driver);
    driver.SetRunLimit(1);
    EXPECT_EQ(driver.Run(60 * 600), SessionDriver::Stop::Runs);
    session.reset();
    std::string error;
    std::optional<replay::Replay> best = replay::LoadReplay(replay::BestReplayPath(dataDir), error);
    EXPECT_TRUE(best) << error;
    return best ? *best : replay::Replay{};
  }
};

TEST_F(GhostMakerTest, ThePathFollowsTheRunStepByStepToItsBite) {
  const replay::Replay best = RecordBest(3);
  ASSERT_GT(best.taps.size(), 2u);
  std::atomic<bool> cancel{false};
  std::string error;
  std::shared_ptr<replay::GhostPath> path =
      brinewick::MakeGhostPath(replay::BestReplayPath(dataDir), eng::Settings::Global(), cancel, error);
  ASSERT_TRUE(path) << error;
  EXPECT_EQ(path->biteStep, best.deathStep);
  EXPECT_EQ(path->score, best.score);
  EXPECT_EQ(path->charIndex, best.game.charIndex);
  ASSERT_EQ(path->steps.size(), size_t(best.deathStep) + 1);
  EXPECT_EQ(path->bite.y, path->steps.back().y);
  // On its line, a step's swim apart, and turned by every tap in the very step of it.
  const float stepLength = 3.0f / 60.0f;
  for (size_t k = 1; k < path->steps.size(); ++k) {
    ASSERT_EQ(path->steps[k].x, 0.0f) << "step " << k;
    ASSERT_LE(std::fabs(path->steps[k].y - path->steps[k - 1].y), stepLength * 1.01f) << "step " << k;
  }
  for (uint32_t tap : best.taps)
    if (tap > 0 && tap <= best.deathStep) {
      EXPECT_NE(path->steps[tap].facing, path->steps[tap - 1].facing) << "the tap at step " << tap;
    }
}

TEST_F(GhostMakerTest, AFileThatCannotBePlayedGivesNoGhostAndOneLine) {
  replay::Replay best = RecordBest(2);
  const fs::path folder = fs::path(dataDir) / "bad";
  fs::create_directories(folder);
  replay::Replay other = best;
  other.simulation = "0000000000000000";
  std::vector<uint8_t> bytes = replay::EncodeReplay(other);
  std::ofstream(folder / "other-sim.bwr", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(folder / "garbage.bwr") << "not a replay at all";
  struct Case {
    const char* file;
    const char* why;
  } cases[] = {
      {"missing.bwr", "no such file"},
      {"garbage.bwr", ""},
      {"other-sim.bwr", "recorded by simulation 0000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    eng::LogCapture log;
    GhostMaker maker(eng::Settings::Global());
    maker.Prepare(folder / c.file);
    ASSERT_TRUE(maker.WaitIdle(60));
    maker.Prepare(folder / c.file);  // the same file as it was: nothing made again
    ASSERT_TRUE(maker.WaitIdle(60));
    EXPECT_EQ(maker.Find(folder / c.file).state, State::Failed);
    ASSERT_EQ(Starting(log, "ghost: no ghost from " + std::string(c.file) + ": "), 1);
    for (const eng::LogLine& line : log.Lines())
      if (line.text.rfind("ghost: ", 0) == 0) {
        EXPECT_NE(line.text.find(c.why), std::string::npos) << line.text;
      }
  }
}

// Two launches on copies of one data folder, the same seed and the bot: one races the
// best run, the other has ghosts off. Every trace line and the replay are the same.
TEST_F(GhostMakerTest, ARunRacingAGhostIsTheSameRunAsWithout) {
  RecordBest(7);
  struct Played {
    std::vector<std::string> lines;
    std::vector<uint8_t> replay;
    bool swam = false;
  };
  auto play = [&](bool ghosts) {
    Played out;
    const std::string dir = testing_support::FreshTempDir(ghosts ? "ghost-on" : "ghost-off");
    fs::copy(dataDir, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    eng::Settings settings = eng::Settings::Global();
    settings.SetCommandLine(GhostSwimmer::kSettingKey, ghosts ? "1" : "0");
    eng::TraceSinks sinks;
    eng::TraceCapture trace(sinks);
    brinewick::SessionConfig config{dir, 11, ""};
    config.settings = &settings;
    config.trace = &sinks;
    config.ghosts = true;
    {
      brinewick::Session racing(std::move(config));
      EXPECT_TRUE(racing.Boot());
      for (int i = 0; i < 600 && racing.engine().scenes().activeScene()->name() != "Game"; ++i) racing.Frame(1 / 60.0);
      racing.Frame(1 / 60.0);
      EXPECT_TRUE(racing.ghosts()->WaitIdle(120)) << "the menus made the ghost before play";
      eng::Engine::Scope scope(racing.engine());
      GhostSwimmer* ghost = racing.engine().FindObjectOfType<GhostSwimmer>();
      EXPECT_TRUE(ghost);
      SessionDriver driver(racing, 1.0 / 60.0);
      brinewick::AddBot(driver);
      driver.SetRunLimit(1);
      for (int i = 0; i < 60 * 600 && driver.Run(1) == SessionDriver::Stop::Frames; ++i) {
        out.swam = out.swam || (ghost && ghost->phase() == GhostSwimmer::Phase::Swimming);
      }
      const auto& run = racing.engine().System<replay::RunRecorder>().lastRun();
      EXPECT_TRUE(run);
      if (run) out.replay = replay::EncodeReplay(*run);
    }
    out.lines = trace.Lines();
    fs::remove_all(dir);
    return out;
  };
  eng::LogCapture log;
  const Played on = play(true);
  EXPECT_EQ(Starting(log, "ghost: racing best.bwr "), 1);
  const Played off = play(false);
  EXPECT_TRUE(on.swam);
  EXPECT_FALSE(off.swam);
  ASSERT_FALSE(on.lines.empty());
  EXPECT_EQ(on.lines, off.lines);
  EXPECT_EQ(on.replay, off.replay);
  EXPECT_FALSE(on.replay.empty());
}

}  // namespace
