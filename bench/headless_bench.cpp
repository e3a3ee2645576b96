// A bot session headless, in process, as `--headless --bot` runs it: how many seconds of
// play go by per second of wall time and per second of CPU. Each repeat plays 600 s on
// each of three seeds from fresh data folders; boot (services, scenes) is timed apart.
// Prints the medians of the repeats beside the goal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/App.h"
#include "session/Session.h"
#include "automation/Bot.h"
#include "session/SessionDriver.h"
#include "session/SettingsCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/Browser.h"

namespace {

constexpr double kGoal = 3000;  // seconds of play per second of wall time
constexpr int kRepeats = 5;
constexpr double kSessionSeconds = 600;
constexpr double kDt = 1.0 / 60.0;
constexpr uint32_t kSeeds[] = {1, 2, 3};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Repeat {
  double playSeconds = 0;
  double wall = 0, cpu = 0;          // the sessions' frames
  double bootWall = 0, bootCpu = 0;  // their boots
  int64_t frames = 0;
};

Repeat RunRepeat(const std::filesystem::path& dir) {
  Repeat r;
  for (uint32_t seed : kSeeds) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::Log::OpenFile((dir / "brinewick.log").string());  // as the program writes its log
    double wall0 = WallSeconds(), cpu0 = CpuSeconds();
    brinewick::Session session({dir.string(), seed, ""});
    if (!session.Boot()) {
      std::fprintf(stderr, "headless_bench: the session did not boot\n");
      std::exit(1);
    }
    brinewick::SessionDriver driver(session, kDt);
    AddBot(driver);
    double wall1 = WallSeconds(), cpu1 = CpuSeconds();
    driver.Run(int64_t(kSessionSeconds / kDt + 0.5));
    double wall2 = WallSeconds(), cpu2 = CpuSeconds();
    r.bootWall += wall1 - wall0;
    r.bootCpu += cpu1 - cpu0;
    r.wall += wall2 - wall1;
    r.cpu += cpu2 - cpu1;
    r.frames += driver.framesRun();
    r.playSeconds += double(driver.framesRun()) * kDt;
    eng::Log::CloseFile();
  }
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One data folder's figures over the repeats.
struct Figures {
  explicit Figures(std::filesystem::path folder) : dir(std::move(folder)) {}
  std::filesystem::path dir;
  std::vector<double> perWall, perCpu, usPerFrame, bootMs, bootCpuMs;

  void Add(const Repeat& r) {
    perWall.push_back(r.playSeconds / r.wall);
    perCpu.push_back(r.playSeconds / r.cpu);
    usPerFrame.push_back(r.wall / double(r.frames) * 1e6);
    bootMs.push_back(r.bootWall / std::size(kSeeds) * 1e3);
    bootCpuMs.push_back(r.bootCpu / std::size(kSeeds) * 1e3);
  }
  void Print(const char* where) const {
    std::printf("  data folder %s\n", where);
    const double wall = Median(perWall), cpu = Median(perCpu);
    std::printf("    real time, per wall second  %8.0fx  (min %.0fx, max %.0fx)  goal >= %.0fx  %s\n", wall,
                *std::min_element(perWall.begin(), perWall.end()),
                *std::max_element(perWall.begin(), perWall.end()), kGoal, wall >= kGoal ? "met" : "MISSED");
    std::printf("    real time, per CPU second   %8.0fx  goal >= %.0fx  %s\n", cpu, kGoal,
                cpu >= kGoal ? "met" : "MISSED");
    std::printf("    wall per frame              %8.2f us\n", Median(usPerFrame));
    std::printf("    boot, apart                 %8.1f ms wall, %.1f ms CPU per session\n", Median(bootMs),
                Median(bootCpuMs));
  }
};

}  // namespace

int main() {
  brinewick::DefineSettings();
  brinewick::InstallDesktopGameMakers();  // the sessions are the headless game's
  eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
  svc::Browser::SetOpener("");
  eng::Log::SetStderrLevel(eng::LogLevel::Warning);
  const std::string name = "bw-headless-bench-" + std::to_string(::getpid());
  // As a player's folder is: on disk, where every save is synced. Beside it, where there
  // is one, a folder in memory: what the game costs without the disk's syncs.
  std::vector<Figures> folders;
  folders.emplace_back(std::filesystem::temp_directory_path() / name);
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) folders.emplace_back(std::filesystem::path("/dev/shm") / name);

  for (Figures& f : folders) RunRepeat(f.dir);  // warm-up: page cache, allocator
  for (int i = 0; i < kRepeats; ++i)
    for (Figures& f : folders) f.Add(RunRepeat(f.dir));  // in turn, so drift hits both
  for (Figures& f : folders) std::filesystem::remove_all(f.dir);

  std::printf("headless bot session: %zu seeds x %.0f s of play, %d repeats (medians)\n", std::size(kSeeds),
              kSessionSeconds, kRepeats);
  folders[0].Print(("in " + folders[0].dir.parent_path().string()).c_str());
  if (folders.size() > 1) folders[1].Print("in memory (/dev/shm): the saves' syncs cost next to nothing");
  return 0;
}
