#include "services/ServerTimeQuery.h"

#include <gtest/gtest.h>

namespace {

// What a board's /v1/time may answer, and what the game makes of it: the server's
// millisecond plus half the round trip, to the nearest second; anything else is no time.
TEST(ServerTimeQuery, TakesOnlyATimeReplyAndCountsHalfTheRoundTrip) {
  struct Case {
    const char* body;
    double roundTripMs;
    std::optional<int32_t> seconds;
  } cases[] = {
      {R"({"now":1798761600000})", 0, 1798761600},
      {R"({"now":1798761600499})", 0, 1798761600},
      {R"({"now":1798761600400})", 300, 1798761601},  // .4 s plus the way back, .15 s
      {R"({"now":1798761600000,"more":1})", -50, 1798761600},  // a clock that went back counts no trip
      {R"({"now":-5000})", 0, std::nullopt},
      {R"({"now":99999999999999})", 0, std::nullopt},  // past a 32-bit stamp
      {R"({"now":1798761600000.5})", 0, std::nullopt},
      {R"({"now":"1798761600000"})", 0, std::nullopt},
      {R"({"time":1798761600000})", 0, std::nullopt},
      {R"([1798761600000])", 0, std::nullopt},
      {"<html>", 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(svc::ParseHttpTimeReply(c.body, c.roundTripMs), c.seconds) << c.body;
}

TEST(ServerTimeQuery, AnHttpAddressWithoutAFetcherFailsAtOnce) {
  svc::ServerTimeQuery query = svc::ServerTimeQuery::Start("http://127.0.0.1:1/v1/time", 200, nullptr);
  std::optional<svc::SntpResult> result = query.Poll();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_TRUE(svc::ServerTimeQuery::IsHttp("https://board.example/v1/time"));
  EXPECT_FALSE(svc::ServerTimeQuery::IsHttp("time.google.com"));
}

}  // namespace
