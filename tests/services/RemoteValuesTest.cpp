/*
 * Exercises the set of remotely supplied values: which document they come from, how a fetch
 * replaces and caches them, and how bad documents are refused. A RemoteValues reads the cache in
 * its folder when constructed; StartFetch then begins a request and repeated Poll calls bring it
 * to its end. The tests run against an HTTP server on the loopback interface and look at values,
 * source, cache file and log. A document is taken whole or not at all, and a local file outranks
 * both cache and fetch.
 */
#include "services/RemoteValues.h"

#include <gtest/gtest.h>

#include "support/LoopbackPorts.h"

#include "support/TempFolder.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "network/HttpsFetcher.h"
#include "support/LoopbackHttpServer.h"

namespace {

namespace fs = std::filesystem;
using svc::FetchState;
using svc::RemoteSource;
using svc::RemoteValues;

// Binary, so the cache can be compared byte for byte with the server's reply.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  // Replaces what the file held, and the temporary stream closes with the statement, so a
  // RemoteValues made next reads the complete text.
  std::ofstream(path, std::ios::binary) << text;
}

// Polls once per "frame" until the fetch ends, for at most two seconds.
void PollUntilDone(RemoteValues& values) {
  // When the time runs out the state is still Running, so the caller's check for Succeeded or
  // Failed fails instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (values.Fetch() == FetchState::Running && std::chrono::steady_clock::now() < deadline) {
    values.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int UnusedTcpPort() { return testing_support::UnusedLoopbackPort(SOCK_STREAM); }

// A new fetcher for each call, because the RemoteValues it is passed to takes ownership.
std::unique_ptr<svc::RemoteFetcher> Https() { return std::make_unique<svc::HttpsFetcher>(); }

class RemoteValuesTest : public ::testing::Test {
 protected:
  fs::path CacheFile() const { return dir_ / RemoteValues::kCacheFileName; }

  testing_support::TempFolder folder_{"remote"};
  fs::path dir_ = folder_.path();
  test::LoopbackHttpServer server_;
};

TEST_F(RemoteValuesTest, WithoutAnyDocumentEveryReadGivesItsDefault) {
  RemoteValues values(dir_);
  EXPECT_EQ(values.Source(), RemoteSource::Defaults);
  EXPECT_FALSE(values.HasKey("CoinsForVideo"));
  EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 50);
  EXPECT_EQ(values.GetFloat("ConnectTimeout", 8.0f), 8.0f);
  EXPECT_EQ(values.GetString("ShareString", "x"), "x");
  EXPECT_EQ(values.GetString("ShareString"), "");
}

TEST_F(RemoteValuesTest, AGoodFetchReplacesTheValuesAndIsCachedForTheNextLaunch) {
  const std::string body =
      R"({"CoinsForVideo": 75, "GiftValues": [-1, 10], "NotificationHours": "[12,36]"})";
  server_.SetReply(200, body);
  RemoteValues values(dir_, Https());
  // Older values for the fetch to replace. TimeToGift is missing from the server's reply, so it
  // must be gone afterwards.
  ASSERT_TRUE(values.LoadDocument(R"({"CoinsForVideo": 60, "TimeToGift": 5})"));

  values.StartFetch(server_.Url());
  // No Poll has run yet, so the fetch cannot have been completed by one.
  EXPECT_EQ(values.Fetch(), FetchState::Running);
  PollUntilDone(values);

  EXPECT_EQ(values.Fetch(), FetchState::Succeeded);
  EXPECT_EQ(values.Source(), RemoteSource::Fetch);
  EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 75);
  EXPECT_FALSE(values.HasKey("TimeToGift"));  // the whole document is replaced
  // The cache keeps the reply's own bytes, spaces included, not a rewritten form of it.
  EXPECT_EQ(ReadText(CacheFile()), body);
  EXPECT_FALSE(fs::exists(CacheFile().string() + ".tmp"));

  RemoteValues nextLaunch(dir_);
  EXPECT_EQ(nextLaunch.Source(), RemoteSource::Cache);
  EXPECT_EQ(nextLaunch.GetInt("CoinsForVideo", 50), 75);
  // An array read as a string comes back in compact form, so "[-1, 10]" loses its space. The value
  // below was a string already and comes back without its JSON quotes.
  EXPECT_EQ(nextLaunch.GetString("GiftValues"), "[-1,10]");
  EXPECT_EQ(nextLaunch.GetString("NotificationHours"), "[12,36]");
}

TEST_F(RemoteValuesTest, AFailedFetchKeepsTheCachedValuesAndTheCache) {
  const std::string cached = R"({"CoinsForVideo": 75})";
  // In the last two cases the server's reply plays no part: one request goes to a port where
  // nobody listens, the other has no fetcher to send it.
  const struct {
    const char* name;
    int status;
    std::string body;
    bool refused;
    bool noNetwork = false;  // a process without the network's makers (the board's workers)
  } cases[] = {
      {"server error", 500, R"({"CoinsForVideo": 1})", false},
      {"not JSON", 200, "<html>busy</html>", false},
      {"invalid document", 200, R"({"CoinsForVideo": 1, "Bad": null})", false},
      {"connection refused", 200, "", true},
      {"no fetcher", 200, R"({"CoinsForVideo": 1})", false, true},
  };
  for (const auto& c : cases) {
    // Written again for each case, so one that spoiled the cache could not affect the next.
    WriteText(CacheFile(), cached);
    server_.SetReply(c.status, c.body);
    RemoteValues values(dir_, c.noNetwork ? nullptr : Https());
    // Begins after construction, so the single line counted below comes from the fetch and not
    // from loading the cache.
    eng::LogCapture log;

    values.StartFetch(c.refused ? "http://127.0.0.1:" + std::to_string(UnusedTcpPort()) + "/"
                                : server_.Url());
    PollUntilDone(values);

    EXPECT_EQ(values.Fetch(), FetchState::Failed) << c.name;
    EXPECT_EQ(values.Source(), RemoteSource::Cache) << c.name;
    // In the invalid document the null under "Bad" also sinks the valid CoinsForVideo of 1: the
    // value stays 75.
    EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 75) << c.name;
    EXPECT_EQ(ReadText(CacheFile()), cached) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning) << c.name;
  }
}

TEST_F(RemoteValuesTest, TheRemoteConfigFileWinsOverCacheAndFetch) {
  // Three sources with three values, 1 in the cache, 2 in the file and 3 from the server, so the
  // number read tells which one won.
  WriteText(CacheFile(), R"({"CoinsForVideo": 1})");
  const fs::path file = dir_ / "override.json";
  WriteText(file, R"({"CoinsForVideo": 2})");
  server_.SetReply(200, R"({"CoinsForVideo": 3})");
  RemoteValues values(dir_, Https());

  ASSERT_TRUE(values.LoadFile(file));
  // Once a file is loaded the cache is refused, though it exists and is valid.
  EXPECT_FALSE(values.LoadCache());
  values.StartFetch(server_.Url());
  PollUntilDone(values);

  // The fetch counts as a success even though its values are not put to use in this session.
  EXPECT_EQ(values.Fetch(), FetchState::Succeeded);
  EXPECT_EQ(values.Source(), RemoteSource::File);
  EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 2);
  EXPECT_EQ(RemoteValues(dir_).GetInt("CoinsForVideo", 50), 3);  // cached all the same
}

TEST_F(RemoteValuesTest, BadLocalDocumentsAreRejectedWithOneLineAndChangeNothing) {
  WriteText(CacheFile(), R"({"CoinsForVideo": 75})");
  RemoteValues values(dir_);
  const fs::path broken = dir_ / "broken.json";
  // The valid key comes before the nested object, so a loader that applied keys as it went would
  // leave CoinsForVideo at 2.
  WriteText(broken, R"({"CoinsForVideo": 2, "Nested": {}})");
  eng::LogCapture log;

  EXPECT_FALSE(values.LoadFile(dir_ / "missing.json"));
  EXPECT_FALSE(values.LoadFile(broken));
  // Valid JSON, but the top level must be an object.
  EXPECT_FALSE(values.LoadDocument("[75]"));

  EXPECT_EQ(values.Source(), RemoteSource::Cache);
  EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 75);
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text,
            "remote values: cannot read '" + (dir_ / "missing.json").string() + "'");
  EXPECT_EQ(log.Lines()[1].text, "remote values: rejected '" + broken.string() +
                                     "': key 'Nested' holds an object; keeping the current values");
}

TEST_F(RemoteValuesTest, ABrokenCacheIsIgnoredWithOneLine) {
  // The closing parenthesis belongs to the raw string's delimiter, so the file holds an object
  // without its closing brace.
  WriteText(CacheFile(), R"({"CoinsForVideo": 7)");
  // Placed before the constructor, which is where the cache is read and the line is logged.
  eng::LogCapture log;
  RemoteValues values(dir_);

  EXPECT_EQ(values.Source(), RemoteSource::Defaults);
  EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 50);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RemoteValuesTest, WithoutADataFolderNothingIsCached) {
  server_.SetReply(200, R"({"CoinsForVideo": 75})");
  // An empty folder path turns caching off; fetched values are still served from memory.
  RemoteValues values{fs::path(), Https()};

  values.StartFetch(server_.Url());
  PollUntilDone(values);

  EXPECT_EQ(values.GetInt("CoinsForVideo", 50), 75);
  EXPECT_TRUE(values.CachePath().empty());
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
