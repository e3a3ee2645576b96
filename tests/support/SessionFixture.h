#pragma once
// Boots the real game headless on a fresh data folder, with no network: the time service
// has no servers unless a test gives it a loopback one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "session/Session.h"
#include "session/SettingsCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"
#include "services/DeviceClock.h"

namespace testing_support {

inline std::string FreshTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("bw-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

class SessionFixture : public ::testing::Test {
 protected:
  std::string dataDir;
  std::string remoteFile;
  std::unique_ptr<brinewick::Session> session;

  void SetUp() override {
    dataDir = FreshTempDir("session");
    brinewick::DefineSettings();
    eng::Settings& s = eng::Settings::Global();
    s.ClearValues();
    s.SetCommandLine("time.ntp-servers", "");
    s.SetCommandLine("ads.init-latency", "0.1");
    s.SetCommandLine("ads.load-latency", "0.1");
    svc::DeviceClock::SetOffsetSeconds(0);
    eng::Log::SetDevLogging(true);  // the development lines are part of what tests check
  }
  void TearDown() override {
    session.reset();
    eng::Settings::Global().ClearValues();
    svc::DeviceClock::SetOffsetSeconds(0);
    std::filesystem::remove_all(dataDir);
  }

  // Remote values for the next launches (a --remote-config document).
  void SetRemote(const std::string& json) {
    remoteFile = dataDir + "/remote-test.json";
    std::ofstream(remoteFile) << json;
  }

  // A new launch on the same data folder; the previous run ends first.
  void Launch(uint32_t seed = 1) {
    session.reset();
    session = std::make_unique<brinewick::Session>(brinewick::SessionConfig{dataDir, seed, remoteFile});
    ASSERT_TRUE(session->Boot());
  }
  // Launch, then run until the boot scene has handed over to the game scene.
  void LaunchIntoGame(uint32_t seed = 1) {
    Launch(seed);
    for (int i = 0; i < 600; ++i) {
      eng::Scene* active = engine().scenes().activeScene();
      if (active && active->name() == "Game") return;
      Frames(1);
    }
    FAIL() << "the game scene never became active";
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) session->Frame(dt);
  }
  void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }

  StatePersister& sp() { return *Toolbox::Instance()->statePersister; }
  eng::Engine& engine() { return session->engine(); }
};

}  // namespace testing_support
