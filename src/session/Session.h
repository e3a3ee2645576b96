#pragma once
// One application run: the platform services, the engine and the game's scenes, stepped
// frame by frame. The headless runner, the window, the board's workers and the tests all
// drive a Session.
//
// A session is a world of its own: its engine, the game's singletons (the engine's
// state), its platform (attached to the engine), its settings and where its trace goes.
// Two sessions live side by side in one process without seeing each other, on one thread
// or on several; each is used by one thread at a time. Its calls make its engine current
// on the calling thread for their duration (eng::Engine::Scope); code that reaches into a
// session from outside between frames does the same.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "services/Platform.h"

namespace eng {
class Settings;
}

namespace brinewick {

class GhostMaker;

struct SessionConfig {
  std::string dataDir;
  uint32_t seed = 1;
  std::string remoteConfigFile;  // empty: cache and fetch only
  // The session's settings; null: the process's (eng::Settings::Global). Must outlive it.
  eng::Settings* settings = nullptr;
  // Where its trace lines go; null: nowhere. Must outlive it.
  eng::TraceSinks* trace = &eng::Trace::Process();
  // Whether its runs race ghosts, made on worker threads (GhostMaker): the front ends a
  // player plays on; never a replay's own session.
  bool ghosts = false;
  // Every run a daily run of this day ("" : today, UTC); none: the endless mode.
  std::optional<std::string> daily = std::nullopt;
};

class Session {
 public:
  explicit Session(SessionConfig config);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The engine, then services, analytics and the boot scene. False (and a log line) when
  // the remote values file cannot be read.
  bool Boot();
  // Polls the services, then runs one engine frame.
  void Frame(double dt);

  eng::Engine& engine() { return *engine_; }
  svc::Platform& platform() { return *platform_; }
  eng::Settings& settings();
  // The session's ghost maker; null unless SessionConfig::ghosts.
  GhostMaker* ghosts() { return ghosts_.get(); }

 private:
  SessionConfig config_;
  std::shared_ptr<GhostMaker> ghosts_;  // stopped before the engine goes
  std::unique_ptr<svc::Platform> platform_;  // outlives the engine: shutdown still saves
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace brinewick
