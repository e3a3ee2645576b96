#include "game/replay/ReplayFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "session/UiPress.h"
#include "session/ReplaySession.h"
#include "automation/Bot.h"
#include "session/SessionDriver.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiText.h"
#include "replay/ReplayFormat.h"
#include "session/ReplayBounds.h"
#include "game/replay/RunRecorder.h"
#include "services/PrefsStore.h"
#include "support/RunBrinewick.h"
#include "support/SessionFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunBrinewick;

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
// The checksum made right again after an edit, so only the edit itself is judged.
void Reseal(std::vector<uint8_t>& b) {
  uint32_t crc = replay::Crc32(std::span<const uint8_t>(b).first(b.size() - 4));
  for (int i = 0; i < 4; ++i) b[b.size() - 4 + size_t(i)] = uint8_t(crc >> (8 * i));
}

class ReplayFiles : public testing_support::SessionFixture {
 protected:
  // One bot run on this data folder; its replay file.
  fs::path RecordOneRun() {
    LaunchIntoGame(5);
    brinewick::SessionDriver driver(*session, 1.0 / 60.0);
    AddBot(driver);
    driver.SetRunLimit(1);
    EXPECT_EQ(driver.Run(60 * 600), brinewick::SessionDriver::Stop::Runs);
    std::vector<fs::path> runs = replay::KeptRuns(dataDir);
    EXPECT_EQ(runs.size(), 1u);
    return runs.empty() ? fs::path() : runs.front();
  }
};

// The lines from a run's start to its death, without the launch's music.
std::string RunLines(const std::string& trace) {
  std::string run;
  std::istringstream in(trace);
  bool on = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" music ") != std::string::npos) continue;
    on = on || line.find(" run-start ") != std::string::npos;
    if (on) run += line + "\n";
    if (on && line.find(" death ") != std::string::npos) break;
  }
  return run;
}

// The replay decoded, changed and sealed again: made up, but a well-formed file.
std::function<std::vector<uint8_t>(std::vector<uint8_t>)> Edited(std::function<void(replay::Replay&)> edit) {
  return [edit](std::vector<uint8_t> b) {
    replay::Replay r = *replay::DecodeReplay(b).replay;
    edit(r);
    return replay::EncodeReplay(r);
  };
}

TEST_F(ReplayFiles, BadFilesAreRefusedWithOneLineGoodOnesVerify) {
  eng::TraceCapture recording;
  const fs::path good = RecordOneRun();
  std::string recorded;
  for (const std::string& line : recording.Lines()) recorded += line + "\n";
  // Played back by the executable, headless: the same run, line for line.
  auto [playedRc, played] = RunBrinewick("--headless --replay " + good.string() + " --trace -", false);
  EXPECT_EQ(playedRc, 0);
  EXPECT_FALSE(RunLines(recorded).empty());
  EXPECT_EQ(RunLines(played), RunLines(recorded));

  const std::vector<uint8_t> bytes = Bytes(good);
  ASSERT_GT(bytes.size(), 40u);
  EXPECT_LT(bytes.size(), 2048u) << "a replay is small";
  session.reset();

  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> damage;
    int exit;  // --verify
    const char* says;
  };
  const Case cases[] = {
      {"intact", [](auto b) { return b; }, 0, "verified"},
      {"a different score, sealed", [](auto b) {
         replay::Replay r = *replay::DecodeReplay(b).replay;
         r.score += 1;
         return replay::EncodeReplay(r);
       }, 1, "not reproduced"},
      {"truncated", [](auto b) { b.resize(b.size() - 7); return b; }, 2, "truncated"},
      {"one byte edited", [](auto b) { b[b.size() / 2] ^= 0x20; return b; }, 2, "checksum"},
      {"a foreign version", [](auto b) { b[4] = 9; Reseal(b); return b; }, 2, "version 9"},
      {"format version 1", [](auto b) { b[4] = 1; Reseal(b); return b; }, 2, "version 1 is from before"},
      {"a state edited, sealed", Edited([](replay::Replay& r) { r.seconds.at(0).bodies ^= 1; }), 1,
       "state mismatch: second 1: bodies"},
      {"a coin more at a second, sealed", Edited([](replay::Replay& r) { r.seconds.back().coins += 1; }), 1,
       "(recorded"},
      {"a state missing", Edited([](replay::Replay& r) { r.seconds.pop_back(); }), 2, "each whole second"},
      {"another time scale", Edited([](replay::Replay& r) { r.clock.timeScale = 2; }), 2, "time scale"},
      {"longer than any run", Edited([](replay::Replay& r) {
         r.deathStep = replay::kMaxRunSteps + 60;
         r.seconds.resize(r.deathStep / 60);
       }), 2, "longer than any run"},
      {"no such character", Edited([](replay::Replay& r) { r.game.charIndex = 999; }), 2, "no such character"},
      {"a shark kind out of range", Edited([](replay::Replay& r) { r.game.prevSharkKind = 7; }), 2, "shark kind"},
      {"negative coins", Edited([](replay::Replay& r) { r.game.totalCoins = -5; }), 2, "count is out of range"},
      {"an id that is not UTF-8", Edited([](replay::Replay& r) { r.simulation = "\xff\xfe"; }), 2, "not UTF-8"},
      {"oversized", [](auto b) { b.resize(replay::kMaxReplayBytes + 1, 0); return b; }, 2, "too large"},
      {"not a replay", [](auto) { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}; }, 2, "not a replay"},
      {"empty", [](auto) { return std::vector<uint8_t>{}; }, 2, "too short"},
  };
  for (const Case& c : cases) {
    const fs::path file = fs::path(dataDir) / "case.bwr";
    Write(file, c.damage(bytes));
    auto [rc, out] = RunBrinewick("--verify " + file.string() + " --log release", c.exit == 2);
    EXPECT_EQ(rc, c.exit) << c.name << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
    if (c.exit == 2) {
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
      auto [replayRc, replayOut] = RunBrinewick("--headless --replay " + file.string());
      EXPECT_EQ(replayRc, 2) << c.name;
      EXPECT_EQ(std::count(replayOut.begin(), replayOut.end(), '\n'), 1) << c.name << ": " << replayOut;
    }
  }
}

TEST(WindowScript, ABrokenScriptIsTheSameOneLineInTheWindowAsHeadless) {
  testing_support::TempFolder dir("script");
  const fs::path script = dir.path() / "bad.txt";
  std::ofstream(script) << "1 tap\n2 jump\n";
  const std::string args = "--data-dir " + dir.path().string() + " --script " + script.string();
  auto [headlessRc, headless] = RunBrinewick("--headless " + args);
  auto [windowRc, window] = RunBrinewick(args);
  EXPECT_EQ(headlessRc, 2);
  EXPECT_EQ(windowRc, 2);
  EXPECT_EQ(window, headless);
  EXPECT_EQ(std::count(window.begin(), window.end(), '\n'), 1) << window;
}

TEST(ReplayFolder, KeepsTheLastTwentyRunsAndTheBest) {
  testing_support::TempFolder dir("replays");
  const int scores[] = {3, 9, 4, 9, 1, 2, 2, 8, 0, 5, 6, 7, 1, 1, 2, 3, 4, 5, 6, 7, 8, 2, 1};
  int taps = 0;
  for (int score : scores) {
    replay::Replay r;
    r.score = score;
    r.deathStep = 600;
    r.seconds.resize(10);  // a state for each whole second, as the game writes them
    r.taps = {uint32_t(++taps)};  // tells the files apart
    replay::KeepRun(dir.path(), r);
  }
  std::vector<fs::path> kept = replay::KeptRuns(dir.path());
  ASSERT_EQ(kept.size(), replay::kKeptRuns);
  std::string error;
  EXPECT_EQ(replay::LoadReplay(kept.front(), error)->taps.front(), uint32_t(std::size(scores) - replay::kKeptRuns + 1));
  EXPECT_EQ(replay::LoadReplay(kept.back(), error)->taps.front(), uint32_t(std::size(scores)));
  std::optional<replay::Replay> best = replay::LoadReplay(replay::BestReplayPath(dir.path()), error);
  ASSERT_TRUE(best) << error;
  EXPECT_EQ(best->score, 9);
  EXPECT_EQ(best->taps.front(), 2u) << "the first run to reach the best stays";
  for (const auto& entry : fs::directory_iterator(dir.path() / replay::kReplaysFolder))
    EXPECT_NE(entry.path().extension(), ".tmp") << "no temp file left behind";
}

// From the moment Play is pressed no menu button takes a press, the end screen's
// REPLAY among them, while the screen hides (it once watched during a live run).
TEST_F(ReplayFiles, EveryMenuButtonIsDeadFromThePressOfPlay) {
  RecordOneRun();
  Seconds(3);  // the end screen settles
  replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
  ASSERT_TRUE(brinewick::CheckPress(engine(), "ReplayButton").ok());
  ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
  Frames(1);  // the frame that takes the press
  for (int frame = 0; frame < 60; ++frame) {
    for (const char* name : {"ReplayButton", "SkinsButton", "SettingsButton", "ShareButton"})
      EXPECT_FALSE(brinewick::CheckPress(engine(), name).ok()) << name << " at frame " << frame;
    brinewick::Press(engine(), "ReplayButton");
    Frames(1);
    EXPECT_FALSE(recorder.TakeWatchRequest()) << "REPLAY watched at frame " << frame;
  }
}

TEST_F(ReplayFiles, EndScreenButtonPlaysTheRunJustFinishedAndWatchingSavesNothing) {
  RecordOneRun();
  replay::RunRecorder& recorder = engine().System<replay::RunRecorder>();
  ASSERT_TRUE(recorder.lastRun());
  Seconds(3);  // the end screen settles
  ASSERT_TRUE(brinewick::Press(engine(), "ReplayButton"));
  Frames(2);
  std::optional<replay::Replay> watch = recorder.TakeWatchRequest();
  ASSERT_TRUE(watch) << "the button asked for nothing";
  EXPECT_EQ(replay::EncodeReplay(*watch), replay::EncodeReplay(*recorder.lastRun()));

  const std::string prefsBefore = session->platform().prefs->ToJson().dump();
  const auto filesBefore = replay::KeptRuns(dataDir);
  {
    brinewick::ReplaySession play(*watch);
    ASSERT_TRUE(play.Boot());
    while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
    EXPECT_TRUE(play.reproduced());
  }
  EXPECT_EQ(session->platform().prefs->ToJson().dump(), prefsBefore) << "watching changed the player's store";
  EXPECT_EQ(replay::KeptRuns(dataDir), filesBefore);
  Frames(2);  // the game goes on where it was
  EXPECT_TRUE(brinewick::CheckPress(engine(), "ReplayButton").ok());

  // The board's button plays the best run kept in the data folder.
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardButton"));
  Seconds(1);
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardReplayButton"));
  Frames(2);
  std::optional<replay::Replay> best = recorder.TakeWatchRequest();
  ASSERT_TRUE(best) << "the board's button asked for nothing";
  EXPECT_EQ(replay::EncodeReplay(*best), Bytes(replay::BestReplayPath(dataDir)));

  // With a damaged best run: the toast, and nothing to watch.
  Write(replay::BestReplayPath(dataDir), {'B', 'W', 'R', 'P', 1, 0, 0, 0, 0, 0, 1, 2, 3, 4});
  eng::TraceCapture trace;
  ASSERT_TRUE(brinewick::Press(engine(), "LeaderboardReplayButton"));
  Frames(2);
  EXPECT_EQ(trace.Events("replay-refused").size(), 1u);
  EXPECT_FALSE(recorder.TakeWatchRequest());
  eng::GameObject* toast = engine().Find("ReplayToastText");
  ASSERT_NE(toast, nullptr) << "no toast";
  EXPECT_EQ(toast->GetComponent<eng::UiText>()->text(), "cannot play this replay");
}

}  // namespace
