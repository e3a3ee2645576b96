/*
 * Exercises the analytics service, which appends one JSON object per line to a file in its data
 * folder. The fixture supplies a clock the tests can set, so the time stamps in the file are
 * exact, and captures the log from the start of each test. Tests report through Activate,
 * ReportAdRevenue and TrackEvent, then parse the file back. They also hold the service to its
 * rules on keeping the API key out of file and log, on dropping bad reports and on logging write
 * failures without repeating itself.
 */
#include "services/JsonlAnalyticsService.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using nlohmann::json;
using svc::JsonlAnalyticsService;

namespace {

// Lower-case hex in groups of 8-4-4-4-12, the form the service accepts as well formed; the same
// key in upper case is refused below.
constexpr const char* kKey = "3f2a9c1e-7b4d-4e8a-9c0f-12ab34cd56ef";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// json::parse throws on a line that is not valid JSON, an empty one included, so reading the file
// already checks its format. A missing file gives an empty list.
std::vector<json> ReadLines(const fs::path& path) {
  std::vector<json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

system_clock::time_point At(int64_t unixMs) { return system_clock::time_point(milliseconds(unixMs)); }

class JsonlAnalyticsServiceTest : public ::testing::Test {
 protected:
  JsonlAnalyticsService Make(const fs::path& dir) {
    // The callback reads now_ at each call, so moving now_ affects a service already made. It
    // holds the fixture's address, so the service must not outlive the fixture.
    return JsonlAnalyticsService(dir, [this] { return now_; });
  }

  testing_support::TempFolder folder_{"analytics"};
  fs::path dir_ = folder_.path();
  system_clock::time_point now_ = At(1714564800123);  // 2024-05-01T12:00:00.123Z
  eng::LogCapture log_;
};

TEST(JsonlAnalyticsTime, IsoUtc) {
  EXPECT_EQ(svc::IsoUtcTime(At(0)), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(svc::IsoUtcTime(At(1714564800123)), "2024-05-01T12:00:00.123Z");
  // A millisecond before the epoch must round down to the previous second: -1 ms is second -1 plus
  // 999 ms, not second 0 with a negative fraction.
  EXPECT_EQ(svc::IsoUtcTime(At(-1)), "1969-12-31T23:59:59.999Z");
}

TEST_F(JsonlAnalyticsServiceTest, ReportsAreAppendedAsJsonLines) {
  {
    JsonlAnalyticsService analytics = Make(dir_);
    analytics.Activate(kKey, true);
    now_ += seconds(2);
    analytics.ReportAdRevenue(0.015, "USD");
    analytics.TrackEvent("level_up", {{"char", "7"}, {"from", "shop"}});
  }
  // A later launch appends to the same file.
  JsonlAnalyticsService again = Make(dir_);
  again.TrackEvent("no_params", {});

  const std::vector<json> lines = ReadLines(dir_ / svc::kAnalyticsFileName);
  // Three lines from the first service and one from the second, which shows that opening the file
  // again does not truncate it.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["time"], "2024-05-01T12:00:00.123Z");
  EXPECT_EQ(lines[0]["event"], "activation");
  EXPECT_EQ(lines[0]["first_activation_as_update"], true);
  EXPECT_EQ(lines[0]["key_well_formed"], true);
  EXPECT_EQ(lines[1]["time"], "2024-05-01T12:00:02.123Z");
  EXPECT_EQ(lines[1]["event"], "ad_revenue");
  EXPECT_DOUBLE_EQ(lines[1]["amount"].get<double>(), 0.015);
  EXPECT_EQ(lines[1]["currency"], "USD");
  EXPECT_EQ(lines[2]["event"], "custom");
  EXPECT_EQ(lines[2]["name"], "level_up");
  EXPECT_EQ(lines[2]["params"], (json{{"char", "7"}, {"from", "shop"}}));
  // An event without parameters still carries an empty object, not null.
  EXPECT_EQ(lines[3]["params"], json::object());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(JsonlAnalyticsServiceTest, TheApiKeyStaysOutOfFileAndLog) {
  JsonlAnalyticsService analytics = Make(dir_);
  analytics.Activate(kKey, false);
  // Differs from the first call in its flag, so the single line with false below shows that the
  // first activation is the one kept.
  analytics.Activate(kKey, true);
  EXPECT_TRUE(log_.Contains("Analytics: already activated; the second activation is ignored"));

  const std::string text = ReadText(analytics.FilePath());
  EXPECT_EQ(text.find(kKey), std::string::npos);
  EXPECT_EQ(text.find("3f2a9c1e"), std::string::npos) << "not even its first group";
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos);

  const std::vector<json> lines = ReadLines(analytics.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["first_activation_as_update"], false);
  // The file identifies the key by this eight-character hash; two keys that differ in just their
  // last character must still get different hashes.
  EXPECT_EQ(lines[0]["key_hash"], svc::AnalyticsKeyHash(kKey));
  EXPECT_EQ(svc::AnalyticsKeyHash(kKey).size(), 8u);
  EXPECT_NE(svc::AnalyticsKeyHash(kKey), svc::AnalyticsKeyHash("3f2a9c1e-7b4d-4e8a-9c0f-12ab34cd56e0"));
}

TEST_F(JsonlAnalyticsServiceTest, MalformedKeyIsReportedButStillActivates) {
  // Empty, upper case, and 32 hex digits followed by four dashes. The last has the right length of
  // 36 and the right number of dashes, so only their positions give it away.
  for (const char* key : {"", "3F2A9C1E-7B4D-4E8A-9C0F-12AB34CD56EF", "3f2a9c1e7b4d4e8a9c0f12ab34cd56ef----"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(svc::IsWellFormedAnalyticsKey(key));
  }
  EXPECT_TRUE(svc::IsWellFormedAnalyticsKey(kKey));

  JsonlAnalyticsService analytics = Make(dir_);
  analytics.Activate("not-a-uuid", false);
  EXPECT_TRUE(log_.Contains("Analytics: the API key is not in UUID form"));
  const std::vector<json> lines = ReadLines(analytics.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["key_well_formed"], false);
}

TEST_F(JsonlAnalyticsServiceTest, BadReportsAreDroppedWithOneLineEach) {
  JsonlAnalyticsService analytics = Make(dir_);
  // Refused in turn: an amount that is not a number, an infinite one, a negative one, a lower-case
  // currency, an empty currency and an event without a name.
  analytics.ReportAdRevenue(std::numeric_limits<double>::quiet_NaN(), "USD");
  analytics.ReportAdRevenue(std::numeric_limits<double>::infinity(), "USD");
  analytics.ReportAdRevenue(-1.0, "USD");
  analytics.ReportAdRevenue(1.0, "usd");
  analytics.ReportAdRevenue(1.0, "");
  analytics.TrackEvent("", {{"a", "b"}});
  EXPECT_EQ(log_.Lines().size(), 6u);
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.level, eng::LogLevel::Warning) << line.text;
  // Neither building the service nor a refused report creates the file.
  EXPECT_FALSE(fs::exists(analytics.FilePath()));
}

TEST_F(JsonlAnalyticsServiceTest, TextThatIsNotUtf8IsWrittenReplaced) {
  JsonlAnalyticsService analytics = Make(dir_);
  // Three kinds of broken UTF-8, in name, key and value: a byte that is never valid, a lead byte
  // with nothing after it and a continuation byte with no lead. The parser rejects ill-formed
  // UTF-8, so reading the line back covers all three; the name is also checked for U+FFFD, which
  // is EF BF BD in UTF-8.
  analytics.TrackEvent("odd\xff", {{"k\xc3", "v\x80"}});
  const std::vector<json> lines = ReadLines(analytics.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "odd\xef\xbf\xbd");
}

TEST_F(JsonlAnalyticsServiceTest, CreatesAMissingDataFolder) {
  JsonlAnalyticsService analytics = Make(dir_ / "a" / "b");
  analytics.TrackEvent("x", {});
  EXPECT_EQ(ReadLines(dir_ / "a" / "b" / svc::kAnalyticsFileName).size(), 1u);
}

TEST_F(JsonlAnalyticsServiceTest, WriteFailureLogsOnceUntilAWriteSucceeds) {
  // A plain file where the data folder should be: nothing can be written under it.
  const fs::path blocked = dir_ / "blocked";
  std::ofstream(blocked) << "x";
  JsonlAnalyticsService analytics = Make(blocked);
  // Three failures give one log line; their number turns up later, in the line for the first
  // success.
  for (int i = 0; i < 3; ++i) analytics.TrackEvent("x", {});
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_EQ(log_.Lines()[0].level, eng::LogLevel::Error);

  // With the file gone the next write can create the folder, so the service has to try that again
  // after a failure.
  fs::remove(blocked);
  analytics.TrackEvent("x", {});
  EXPECT_EQ(ReadLines(analytics.FilePath()).size(), 1u);
  // The path is a folder by now, hence remove_all. The next event fails only if the service opens
  // the path anew, since on POSIX a handle kept from the success would still accept writes.
  fs::remove_all(blocked);
  std::ofstream(blocked) << "x";
  analytics.TrackEvent("x", {});
  // First failure, recovery, new failure: three lines for five events.
  ASSERT_EQ(log_.Lines().size(), 3u) << "a new failure after a success is logged again";
  EXPECT_EQ(log_.Lines()[1].text, "Analytics: writing " + analytics.FilePath().string() +
                                      " again after 3 failed attempts")
      << "the success says how many failed";
  EXPECT_EQ(log_.Lines()[2].level, eng::LogLevel::Error);
}

}  // namespace
