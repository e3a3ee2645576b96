// The daily challenge's reads of the board: the day's answer and a closed day's run,
// against a real HTTP server on loopback.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "network/HttpBoardReader.h"
#include "support/LoopbackHttpServer.h"

namespace {

using State = svc::BoardReader::State;

// A player key of 64 characters, used both as yesterday's winner and in the path of the replay
// request.
const std::string kWinner(64, 'a');

// Builds a complete daily answer in which only the seed and the winner vary. The seed is put in
// quotes, but the winner is inserted as raw JSON, so callers pass an object or the word null.
// Opening and closing lie 86400000 ms apart, one day, and "now" falls between them.
std::string Answer(const std::string& seed, const std::string& winner) {
  return R"({"day":"2027-01-02","board":"daily-2027-01-02","seed":")" + seed +
         R"(","opens":1798848000000,"closes":1798934400000,"grace_ms":600000,"now":1798850000000,"open":true,)"
         R"("yesterday":{"day":"2027-01-01","board":"daily-2027-01-01","open":false,"winner":)" + winner + "}}";
}

// Polls like the game does, once a "frame", for at most three seconds.
template <class Done>
void PollUntil(svc::HttpBoardReader& reader, Done done) {
  // Longer than the 2000 ms and 200 ms limits given to the readers below, so a reader reaches its
  // own timeout first. Running out of time here is not reported; callers check the state
  // afterwards.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // The state the callers wait on moves forward through Poll, so sleeping alone would never end
    // the wait.
    reader.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TEST(HttpBoardReaderDaily, TakesOnlyAnswersThatAreADay) {
  const std::string winner = R"({"player":")" + kWinner + R"(","name":"Mira","score":41,"character":3})";
  struct Case {
    const char* what;
    std::string body;
    bool ok;
    bool hasWinner;
  };
  // The seed has to be sixteen lowercase hex digits: capitals and a six-digit seed are refused.
  // 2027-02-30 has the shape of a date but is not in the calendar. A winner that is null or lacks
  // a key costs only the winner; the day itself is still accepted.
  const std::vector<Case> cases = {
      {"a day with yesterday's winner", Answer("00c0ffee5eed1234", winner), true, true},
      {"yesterday without a winner", Answer("00c0ffee5eed1234", "null"), true, false},
      {"a winner with no key", Answer("00c0ffee5eed1234", R"({"name":"Mira","score":4})"), true, false},
      {"a seed in capitals", Answer("00C0FFEE5EED1234", "null"), false, false},
      {"a short seed", Answer("c0ffee", "null"), false, false},
      {"no day", R"({"seed":"00c0ffee5eed1234"})", false, false},
      {"not a day", R"({"day":"2027-02-30","seed":"00c0ffee5eed1234"})", false, false},
      {"an error", R"({"error":"that day has not begun"})", false, false},
      {"not JSON", "<html>502</html>", false, false},
  };
  for (const Case& c : cases) {
    svc::DailyInfo info;
    EXPECT_EQ(svc::HttpBoardReader::ParseDaily(c.body, info), c.ok) << c.what;
    // The fields are checked for accepted answers only; the test makes no demand on what a refused
    // body leaves in info.
    if (!c.ok) continue;
    // The seed text is read as one hexadecimal number, first digit highest, so its leading zeros
    // disappear in the value.
    EXPECT_EQ(info.seed, 0x00c0ffee5eed1234ull) << c.what;
    EXPECT_EQ(info.yesterday, "2027-01-01") << c.what;
    EXPECT_EQ(info.yesterdayWinner.has_value(), c.hasWinner) << c.what;
  }
  svc::DailyInfo info;
  ASSERT_TRUE(svc::HttpBoardReader::ParseDaily(cases[0].body, info));
  EXPECT_EQ(info.closesMs, 1798934400000);
  EXPECT_EQ(info.graceMs, 600000);
  EXPECT_EQ(info.yesterdayWinner->character, 3);
}

TEST(HttpBoardReaderDaily, FetchesADayInTheBackgroundAndFailsWhenTheBoardKeepsSilent) {
  test::LoopbackHttpServer board;
  board.SetReply(200, Answer("00c0ffee5eed1234", "null"));
  svc::HttpBoardReader reader(board.Url(""), std::string(64, 'b'), "score", 2000);
  reader.FetchDaily("2027-01-02");
  // The state changes within the call to FetchDaily, before any Poll, so a caller can start
  // waiting on it at once.
  EXPECT_EQ(reader.DailyState("2027-01-02"), State::Fetching);
  EXPECT_EQ(reader.DailyState(""), State::Idle);  // today's is asked for apart
  PollUntil(reader, [&] { return reader.DailyState("2027-01-02") != State::Fetching; });
  ASSERT_EQ(reader.DailyState("2027-01-02"), State::Ready);
  EXPECT_EQ(reader.Daily("2027-01-02")->seed, 0x00c0ffee5eed1234ull);
  EXPECT_EQ(board.Requests().back(), "GET /v1/daily/2027-01-02 HTTP/1.1");

  // An answer about another day than asked is none.
  reader.FetchDaily("2027-01-05");
  // The board still serves its answer for 2027-01-02, so the reply is well formed and fails only
  // because its day is not the one asked for.
  PollUntil(reader, [&] { return reader.DailyState("2027-01-05") != State::Fetching; });
  EXPECT_EQ(reader.DailyState("2027-01-05"), State::Failed);

  test::LoopbackHttpServer silent;
  silent.SetSilent(true);
  svc::HttpBoardReader quiet(silent.Url(""), std::string(64, 'b'), "score", 200);
  // An empty day asks for today: it is kept under the empty key, and the request path carries no
  // date.
  quiet.FetchDaily("");
  PollUntil(quiet, [&] { return quiet.DailyState("") != State::Fetching; });
  EXPECT_EQ(quiet.DailyState(""), State::Failed);
  EXPECT_FALSE(quiet.Daily("").has_value());
  EXPECT_EQ(silent.Requests().at(0), "GET /v1/daily HTTP/1.1");
}

TEST(HttpBoardReaderDaily, FetchesAPlayersRunOfADayAsItsBytes) {
  // A zero byte and 255 are included to show that the run comes back as raw bytes, not cut off or
  // altered as text would be.
  const std::vector<uint8_t> run = {'B', 'W', 'R', 0, 1, 2, 255};
  // The length includes room for the terminating zero: 7 bytes encode to 12 characters, so this
  // makes 13.
  std::string base64(sodium_base64_encoded_len(run.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(base64.data(), base64.size(), run.data(), run.size(), sodium_base64_VARIANT_ORIGINAL);
  // Drops that terminating zero, which would otherwise end up inside the JSON string.
  base64.resize(base64.size() - 1);
  test::LoopbackHttpServer board;
  board.SetReply(200, R"({"replay":")" + base64 + R"(","score":41,"character":3,"name":"Mira"})");
  svc::HttpBoardReader reader(board.Url(""), std::string(64, 'b'), "score", 2000);
  reader.FetchReplay("daily-2027-01-01", kWinner);
  PollUntil(reader, [&] { return reader.ReplayState() != State::Fetching; });
  ASSERT_EQ(reader.ReplayState(), State::Ready);
  EXPECT_EQ(reader.ReplayBytes(), run);
  EXPECT_EQ(board.Requests().back(), "GET /v1/boards/daily-2027-01-01/players/" + kWinner + "/replay HTTP/1.1");

  board.SetReply(403, R"({"error":"the day's board is still open"})");
  // The same reader is used again on purpose: it still holds the run from above, and the failed
  // fetch must not leave those bytes to be taken for the new answer.
  reader.FetchReplay("daily-2027-01-01", kWinner);
  PollUntil(reader, [&] { return reader.ReplayState() != State::Fetching; });
  EXPECT_EQ(reader.ReplayState(), State::Failed);
  EXPECT_TRUE(reader.ReplayBytes().empty());
}

}  // namespace
