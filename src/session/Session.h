#pragma once
// One application run: the platform services, the engine and the game's scenes, stepped
// frame by frame. The headless runner, the window and the tests all drive a Session.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "services/Platform.h"

namespace brinewick {

struct SessionConfig {
  std::string dataDir;
  uint32_t seed = 1;
  std::string remoteConfigFile;  // empty: cache and fetch only
};

class Session {
 public:
  explicit Session(SessionConfig config);
  ~Session();

  // Services, analytics, then the boot scene. False (and a log line) when the remote
  // values file cannot be read.
  bool Boot();
  // Polls the services, then runs one engine frame.
  void Frame(double dt);

  eng::Engine& engine() { return *engine_; }
  svc::Platform& platform() { return *platform_; }

 private:
  SessionConfig config_;
  std::unique_ptr<svc::Platform> platform_;  // outlives the engine: shutdown still saves
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace brinewick
