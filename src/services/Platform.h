#pragma once
// The platform services of one application run, owned together. The runner (or a test)
// makes one, installs it as current, and polls it once a frame; game components reach
// the services through Current().
#include <cstdint>
#include <memory>
#include <string>

namespace svc {

class PrefsStore;
class RemoteValues;
class AdProvider;
class LeaderboardService;
class NotificationService;
class AnalyticsService;
class BoardClient;
class BoardReader;

class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  static Platform& Current();
  static Platform* CurrentOrNull();
  // Makes this the platform game code sees; the previous one comes back when it dies.
  void Install();

  std::string dataDir;
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<RemoteValues> remote;
  std::unique_ptr<AdProvider> ads;
  std::unique_ptr<LeaderboardService> leaderboards;
  std::unique_ptr<NotificationService> notifications;
  std::unique_ptr<AnalyticsService> analytics;
  // The global board's sender; null while no board is set ("board.url").
  std::unique_ptr<BoardClient> board;
  // The global board's top and the player's rank, for the leaderboard screen; null with it.
  std::unique_ptr<BoardReader> boardReader;

  // Once a frame, before the frame runs: network progress and callbacks.
  void Poll(double sessionSeconds, int64_t unixSeconds);

 private:
  Platform* previous_ = nullptr;
  bool installed_ = false;
};

}  // namespace svc
