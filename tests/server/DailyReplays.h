#pragma once
// Daily runs of the real game, made in this process: the day's start set on a session's
// RunRecorder (the start a daily run takes), then either the bot plays the run or a fixed
// list of taps does; what the recorder kept is the replay, named for its player.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "automation/Bot.h"
#include "engine/core/Settings.h"
#include "game/replay/RunRecorder.h"
#include "replay/Daily.h"
#include "replay/ReplayFormat.h"
#include "replay/SimulationId.h"
#include "session/ReplaySession.h"
#include "session/Session.h"
#include "session/SessionDriver.h"
#include "session/SettingsCatalog.h"
#include "support/TempFolder.h"

namespace board_test {

// The day's start, with the player's own character.
inline replay::Replay DayStart(const std::string& day, std::uint64_t seed, int character) {
  replay::Replay start;
  start.simulation = replay::kSimulationId;
  start.game.charIndex = character;
  start.game.tapHintDone = true;
  replay::ApplyDailyStart(start, day, seed);
  return start;
}

inline eng::Settings QuietSettings() {
  brinewick::DefineSettings();
  eng::Settings settings = eng::Settings::Global();
  settings.SetCommandLine("time.ntp-servers", "");
  settings.SetCommandLine("ads.init-latency", "0.1");
  settings.SetCommandLine("ads.load-latency", "0.1");
  return settings;
}

// The bot's run of the day: the bot plays the same run from the same start, so the
// first seed from `*seed` on whose run has `minTaps` taps or more; `*seed` is set to it.
inline std::vector<std::uint8_t> BotDailyRun(const std::string& day, std::uint64_t* seed, const std::string& player,
                                             int character, std::size_t minTaps = 8) {
  eng::Settings settings = QuietSettings();
  for (int tries = 0; tries < 40; ++tries, ++*seed) {
    testing_support::TempFolder data("daily-bot");
    brinewick::SessionConfig config{data.path().string(), 1, {}};
    config.settings = &settings;
    brinewick::Session session(config);
    EXPECT_TRUE(session.Boot());
    brinewick::SessionDriver driver(session, 1.0 / 60.0);
    replay::RunRecorder& recorder = session.engine().System<replay::RunRecorder>();
    recorder.SetWriting(false);
    recorder.PlayBack(DayStart(day, *seed, character));
    brinewick::AddBot(driver);
    driver.SetRunLimit(1);
    driver.Run(60 * 600);
    std::optional<replay::Replay> run = recorder.lastRun();
    if (!run || run->taps.size() < minTaps) continue;
    run->player = player;
    run->day = day;  // the recorder took the day's start; the day it is of is the game's to say
    run->daySeed = *seed;
    return replay::EncodeReplay(*run);
  }
  ADD_FAILURE() << "the bot made no daily run of " << minTaps << " taps";
  return {};
}

// The run the game makes of these taps from the run's start: what a player who plays them
// records (a claim's own death and states are only a bound on how long it is played).
inline std::optional<replay::Replay> Played(replay::Replay claim) {
  eng::Settings settings = QuietSettings();
  brinewick::ReplaySession play(claim);
  play.SetSettings(&settings);
  play.SetTrace(nullptr);
  if (!play.Boot()) return std::nullopt;
  play.SetStopAtDeath(true);
  while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
  std::optional<replay::Replay> run = play.session().engine().System<replay::RunRecorder>().lastRun();
  if (run) {
    run->day = claim.day;
    run->daySeed = claim.daySeed;
  }
  return run;
}

// A run of the day with no tap at all: the character dies where anyone's would.
inline std::vector<std::uint8_t> UntappedDailyRun(const std::string& day, std::uint64_t seed, const std::string& player) {
  replay::Replay claim = DayStart(day, seed, 0);
  claim.deathStep = 59;  // played up to its death, within the overtime after this
  std::optional<replay::Replay> run = Played(claim);
  EXPECT_TRUE(run) << "the untapped run never died";
  if (!run) return {};
  run->player = player;
  return replay::EncodeReplay(*run);
}

}  // namespace board_test
