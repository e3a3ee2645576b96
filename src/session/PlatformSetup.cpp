/*
 * Assembles the services of one run from its settings and data folder. InstallPlatformMakers fills
 * one process-wide set of makers, and MakePlatform reads it to get the parts that need a network
 * or a desktop, doing without those that were not installed. The preferences store comes first,
 * because the player's name and the board identity are both looked up through it.
 */
#include "session/PlatformSetup.h"

#include "engine/core/Log.h"
#include "session/SettingsCatalog.h"
#include "engine/core/Settings.h"
#include "services/LocalPlayerName.h"
#include "services/BuiltinAdProvider.h"
#include "services/DesktopNotificationService.h"
#include "services/DeviceClock.h"
#include "services/EncryptedPrefsStore.h"
#include "services/JsonlAnalyticsService.h"
#include "services/RemoteValues.h"
#include "services/SqliteLeaderboardService.h"

namespace brinewick {
namespace {

// A static inside a function is built at its first use, so a front end may install makers without
// depending on the order in which globals start.
svc::PlatformMakers& Makers() {
  static svc::PlatformMakers makers;
  return makers;
}

}  // namespace

// Replaces the whole set, so a later call drops makers it does not name; platforms already built
// keep the services they were given.
void InstallPlatformMakers(svc::PlatformMakers makers) { Makers() = std::move(makers); }

std::unique_ptr<svc::Platform> MakePlatform(const std::string& dataDir, const eng::Settings& s) {
  const svc::PlatformMakers& makers = Makers();
  auto p = std::make_unique<svc::Platform>();
  p->dataDir = dataDir;
  p->clockOffsetSeconds = s.GetInt("clock.offset-seconds");
  p->makeFetcher = makers.fetcher;

  p->prefs = std::make_unique<svc::EncryptedPrefsStore>(dataDir, s.Get("prefs.key-text"), s.Get("prefs.salt"));

  // With no fetcher maker installed the remote values are still built, but with a null fetcher.
  auto remote = std::make_unique<svc::RemoteValues>(dataDir, makers.fetcher ? makers.fetcher() : nullptr);
  // Set ahead of StartFetch so that the timeout is in place when the request begins. An empty
  // remote.url starts no fetch, which is how a ghost's session stays off the network.
  remote->SetFetchTimeoutMs(s.GetInt("remote.timeout-ms"));
  if (std::string url = s.Get("remote.url"); !url.empty()) remote->StartFetch(url);
  p->remote = std::move(remote);

  svc::BuiltinAdConfig ads;
  ads.sdkKey = s.Get("ads.sdk-key");
  ads.adUnitId = s.Get("ads.unit-id");
  ads.initLatencySeconds = s.GetDouble("ads.init-latency");
  ads.loadLatencySeconds = s.GetDouble("ads.load-latency");
  ads.fillRate = s.GetDouble("ads.fill-rate");
  ads.failNextLoads = s.GetInt("ads.fail-loads");
  ads.failDisplay = s.GetBool("ads.fail-display");
  ads.videoSeconds = s.GetDouble("ads.video-seconds");
  ads.closeAfterSeconds = s.GetDouble("ads.close-after");
  ads.revenuePerVideo = s.GetDouble("ads.revenue");
  p->ads = std::make_unique<svc::BuiltinAdProvider>(ads);

  svc::SqliteLeaderboardOptions lb;
  lb.databasePath = std::filesystem::path(dataDir) / svc::SqliteLeaderboardOptions::kFileName;
  lb.playerName = svc::PlayerNameFor(s.Get("player.name"), *p->prefs);
  lb.latencyPolls = s.GetInt("leaderboard.latency-polls");
  p->leaderboards = std::make_unique<svc::SqliteLeaderboardService>(lb);

  svc::DesktopNotificationOptions no;
  no.schedulePath = std::filesystem::path(dataDir) / svc::DesktopNotificationOptions::kFileName;
  p->notifications = std::make_unique<svc::DesktopNotificationService>(
      no, makers.notificationDisplay ? makers.notificationDisplay("Brinewick") : nullptr);

  auto analytics = std::make_unique<svc::JsonlAnalyticsService>(dataDir);
  analytics->SetSizeCap(SizeCapSetting(s, "analytics.max-bytes"));
  p->analytics = std::move(analytics);

  // The key pair is made the first time a board is set, so players who never use one
  // keep no secret they do not need.
  const std::string url = s.Get("board.url");
  // Client and reader are needed together: if either maker is absent, a set url gives one warning
  // and both stay null.
  if (!url.empty() && !(makers.boardClient && makers.boardReader)) {
    eng::Log::Warning("board: this process has no network; board.url is not used");
  } else if (!url.empty()) {
    svc::BoardClientOptions board;
    board.url = url;
    board.queueFolder = std::filesystem::path(dataDir) / svc::BoardClientOptions::kFolderName;
    board.timeoutMs = s.GetInt("board.timeout-ms");
    board.displayName = svc::PlayerNameFor(s.Get("player.name"), *p->prefs);
    p->board = makers.boardClient(board, svc::PlayerIdentity::LoadOrCreate(*p->prefs));
    // The reader takes its player id from the client just made, so this must come after it.
    p->boardReader = makers.boardReader(url, p->board->PlayerId(), svc::kGlobalBoard, board.timeoutMs);
  }
  return p;
}

}  // namespace brinewick
