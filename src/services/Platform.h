#pragma once
// The platform services of one application run, owned together. The session makes one,
// attaches it to its engine, and polls it once a frame; game components reach the
// services through Current(): the running engine's platform.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Engine;
}

namespace svc {

class PrefsStore;
class RemoteValues;
class AdProvider;
class LeaderboardService;
class NotificationService;
class AnalyticsService;
class BoardClient;
class BoardReader;
class RemoteFetcher;

class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The running engine's platform; before an engine has one (while a session boots),
  // the one installed on this thread.
  static Platform& Current();
  static Platform* CurrentOrNull();
  // Makes this the platform this thread's code sees until an engine has one; the
  // previous one comes back when it dies.
  void Install();
  // Makes this the platform of the engine's code, whichever engine is current elsewhere.
  void AttachTo(eng::Engine& engine);

  std::string dataDir;
  // The device clock moved by this much, as a player moving the phone's clock would.
  int64_t clockOffsetSeconds = 0;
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
  // Makes an HTTP requester (trusted time over HTTP); empty in a process without network.
  std::function<std::unique_ptr<RemoteFetcher>()> makeFetcher;

  // Once a frame, before the frame runs: network progress and callbacks.
  void Poll(double sessionSeconds, int64_t unixSeconds);

 private:
  Platform* previous_ = nullptr;
  bool installed_ = false;
};

}  // namespace svc
