// The daily challenge as players meet it: the real executable, headless, the bot playing,
// on data folders of their own, with the board a real HTTP server on loopback or nowhere.
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/replay/ReplayFiles.h"
#include "replay/Daily.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackPorts.h"
#include "support/RunBrinewick.h"
#include "support/TempFolder.h"

namespace {

using testing_support::RunBrinewick;
using testing_support::TempFolder;

constexpr const char* kDay = "2027-01-02";
constexpr const char* kBoardSeed = "00c0ffee5eed1234";

std::string NowhereUrl() {
  return "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort(SOCK_STREAM));
}

std::string DailyAnswer(const std::string& day, const std::string& seed, const std::string& winner = "null") {
  const std::string yesterday = replay::DayBefore(day);
  return R"({"day":")" + day + R"(","board":"daily-)" + day + R"(","seed":")" + seed +
         R"(","opens":0,"closes":4102444800000,"grace_ms":600000,"now":0,"open":true,)"
         R"("yesterday":{"day":")" + yesterday + R"(","board":"daily-)" + yesterday + R"(","open":false,"winner":)" +
         winner + "}}";
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating zero
  return out;
}

std::vector<std::string> Lines(const std::filesystem::path& trace, const std::string& word) {
  std::ifstream in(trace);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (line.find(" " + word + " ") != std::string::npos) out.push_back(line);
  return out;
}

// One bot run of a day's daily on its own folder; the trace's path.
std::filesystem::path PlayDaily(const TempFolder& data, const std::string& day, const std::string& boardUrl,
                                const std::string& extra = "") {
  static int played = 0;
  const std::filesystem::path trace = data.path() / ("trace-" + std::to_string(++played) + ".txt");
  auto [rc, out] = RunBrinewick("--headless --bot --runs 1 --daily " + day + " --data-dir " + data.path().string() +
                                " --trace " + trace.string() + " --set board.url=" + boardUrl + " " + extra);
  EXPECT_EQ(rc, 0) << out;
  return trace;
}

TEST(DailyRun, EveryPlayerOfADayMeetsTheSameSharksAndAnotherDayOthers) {
  TempFolder a("daily-a"), b("daily-b"), c("daily-c");
  // Two players (a key pair each: a board is set) that the board does not answer.
  const std::filesystem::path traceA = PlayDaily(a, kDay, NowhereUrl());
  const std::vector<std::string> spawnsA = Lines(traceA, "spawn");
  const std::vector<std::string> spawnsB = Lines(PlayDaily(b, kDay, NowhereUrl()), "spawn");
  const std::vector<std::string> spawnsC = Lines(PlayDaily(c, "2027-01-03", NowhereUrl()), "spawn");
  ASSERT_GT(spawnsA.size(), 3u);
  EXPECT_EQ(spawnsA, spawnsB);  // time stamps included: the day's clock
  EXPECT_NE(spawnsA, spawnsC);

  const std::vector<std::string> daily = Lines(traceA, "daily");
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_NE(daily[0].find("daily day=2027-01-02 seed=" + replay::SeedText(replay::DateSeed(kDay)) + " source=date"),
            std::string::npos)
      << daily[0];
}

TEST(DailyRun, ItsReplayVerifiesAndCarriesTheDayAndItsSeed) {
  TempFolder data("daily-verify");
  PlayDaily(data, kDay, NowhereUrl());
  const std::filesystem::path best = replay::DayBestPath(data.path(), kDay);
  std::string error;
  const std::optional<replay::Replay> run = replay::LoadReplay(best, error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->day, kDay);
  EXPECT_EQ(run->daySeed, replay::DateSeed(kDay));
  EXPECT_EQ(replay::DailyStartProblem(*run, kDay, replay::DateSeed(kDay)), "");
  EXPECT_FALSE(std::filesystem::exists(replay::BestReplayPath(data.path())));  // a day's best stays apart
  auto [rc, out] = RunBrinewick("--verify " + best.string(), false);
  EXPECT_EQ(rc, 0) << out;
}

// The board's seed when it answers, and a copy of it in the folder for later the same
// day; the date's when it keeps silent. Only a run on the board's seed is sent to it.
TEST(DailyRun, TakesTheBoardsSeedWhenItAnswersAndTheDatesWhenItDoesNot) {
  test::LoopbackHttpServer board;
  board.SetReply(200, DailyAnswer(kDay, kBoardSeed));
  TempFolder online("daily-online");
  const std::vector<std::string> daily = Lines(PlayDaily(online, kDay, board.Url("")), "daily");
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_NE(daily[0].find(std::string("seed=") + kBoardSeed + " source=board"), std::string::npos) << daily[0];
  const std::vector<std::string> asked = board.Requests();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "POST /v1/runs HTTP/1.1"), asked.end());

  // Offline later: the folder's copy of the board's answer still gives the board's seed.
  const std::vector<std::string> later = Lines(PlayDaily(online, kDay, NowhereUrl()), "daily");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NE(later[0].find(std::string("seed=") + kBoardSeed + " source=board"), std::string::npos) << later[0];

  test::LoopbackHttpServer silent;
  silent.SetSilent(true);
  TempFolder offline("daily-offline");
  const std::vector<std::string> fallback =
      Lines(PlayDaily(offline, kDay, silent.Url(""), "--set board.timeout-ms=300"), "daily");
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_NE(fallback[0].find("source=date"), std::string::npos) << fallback[0];
  for (const std::string& line : silent.Requests()) EXPECT_EQ(line.find("POST"), std::string::npos) << line;
}

// A closed day's daily fetches the winner's run of that day to race, before its first run.
TEST(DailyRun, AClosedDayFetchesItsWinnersRun) {
  const std::string day = "2026-12-30", after = "2026-12-31";
  TempFolder winner("daily-winner"), racer("daily-racer");
  PlayDaily(winner, day, NowhereUrl());
  std::string error;
  const std::optional<std::vector<uint8_t>> run = replay::ReadReplayBytes(replay::DayBestPath(winner.path(), day), error);
  ASSERT_TRUE(run) << error;

  const std::string key(64, 'c');
  const std::string winnerJson = R"({"player":")" + key + R"(","name":"Mira","score":9,"character":0})";
  test::LoopbackHttpServer board;
  board.SetReply(200, DailyAnswer(after, "00000000000000aa", winnerJson));  // today's, should today be the day after
  board.SetReplyFor("/v1/daily/" + day, 200, DailyAnswer(day, replay::SeedText(replay::DateSeed(day))));
  board.SetReplyFor("/v1/daily/" + after, 200, DailyAnswer(after, "00000000000000aa", winnerJson));
  board.SetReplyFor("/v1/boards/daily-" + day + "/players/" + key + "/replay", 200,
                    R"({"replay":")" + Base64(*run) + R"(","score":9,"character":0,"name":"Mira"})");
  const std::filesystem::path trace = PlayDaily(racer, day, board.Url(""));

  const std::optional<std::vector<uint8_t>> ghost = replay::ReadReplayBytes(replay::DayGhostPath(racer.path(), day), error);
  ASSERT_TRUE(ghost) << error;
  EXPECT_EQ(*ghost, *run);
  ASSERT_EQ(Lines(trace, "daily-ghost").size(), 1u);
  // Fetched before the run began: the run may race it from its first moment.
  std::ifstream in(trace);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_LT(text.find(" daily-ghost "), text.find(" run-start ")) << text;
}

}  // namespace
