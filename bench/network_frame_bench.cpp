// The longest frame of a real headless session while the network misbehaves: 100 NTP
// servers that never answer (from the remote document) and a session bus that takes the
// connection and never answers its handshake, with a reminder due so the game talks to it.
// The goal: no frame over 20 ms, since nothing on the network runs on the main thread.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli/App.h"
#include "desktop/DesktopNotifier.h"
#include "session/Session.h"
#include "session/SettingsCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/state/TimeManager.h"
#include "services/DesktopNotificationService.h"
#include "services/DeviceClock.h"
#include "services/NotificationService.h"
#include "services/Platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A UDP port that takes requests and never replies.
int SilentUdpPort(int& fd) {
  fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// A unix socket that listens and never accepts.
int SilentBus(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(fd, 8);
  return fd;
}

void BM_LongestFrameWithSilentNetwork(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("bw-netbench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int udp = -1;
  const int port = SilentUdpPort(udp);
  const int bus = SilentBus(dir / "bus");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "bus").string()).c_str(), 1);
  std::string servers;
  for (int i = 0; i < 100; ++i) servers += "127.0.0.1:" + std::to_string(port) + " ";
  std::ofstream(dir / "remote.json") << R"({"NtpServersA": ")" << servers << R"("})";

  brinewick::DefineSettings();
  brinewick::InstallDesktopGameMakers();
  eng::Log::SetStderr(false);
  double longestMs = 0, frames = 0, readyAfterMs = -1, busWaiting = 0;
  for (auto _ : state) {
    brinewick::Session session({(dir / "data").string(), 1, (dir / "remote.json").string()});
    session.Boot();
    bool scheduled = false;
    const Clock::time_point start = Clock::now();
    // Past the 16 servers' 3.2 s of waiting, then a little more.
    while (Clock::now() - start < std::chrono::milliseconds(4500)) {
      const Clock::time_point before = Clock::now();
      session.Frame(1.0 / 60.0);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      longestMs = std::max(longestMs, ms);
      ++frames;
      ZT::TimeManager* tm = ZT::TimeManager::Instance();
      if (readyAfterMs < 0 && tm && tm->IsReady())
        readyAfterMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (!scheduled && frames > 120) {
        svc::LocalNotification due;
        due.title = "Brinewick";
        due.text = "Your gift is ready";
        due.channelId = "channel_id";
        due.fireTime = svc::DeviceClock::UnixNow() - 1;
        session.platform().notifications->Schedule(due);
        scheduled = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The reminder went to the bus and still waits for its handshake.
    if (auto* desktop = dynamic_cast<svc::DesktopNotificationService*>(session.platform().notifications.get()))
      if (auto* notifier = dynamic_cast<const svc::DesktopNotifier*>(desktop->Display()))
        busWaiting = notifier->AwaitingAnswers() ? 1 : 0;
  }
  state.counters["longest_frame_ms"] = longestMs;
  state.counters["frames"] = frames;
  state.counters["time_ready_after_ms"] = readyAfterMs;
  state.counters["under_20ms"] = longestMs < 20 ? 1 : 0;
  state.counters["bus_waiting"] = busWaiting;
  ::close(udp);
  ::close(bus);
  fs::remove_all(dir);
}
BENCHMARK(BM_LongestFrameWithSilentNetwork)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
