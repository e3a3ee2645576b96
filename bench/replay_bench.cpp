// Replays: how fast a long run is verified (seconds of play per second of CPU, the whole
// check: a fresh session, its menus, the run), and how large a replay is per minute of
// play. The run is the longest the bot plays among a few seeds.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "session/ReplaySession.h"
#include "session/Session.h"
#include "automation/Bot.h"
#include "session/SessionDriver.h"
#include "session/SettingsCatalog.h"
#include "engine/core/Settings.h"
#include "replay/ReplayFormat.h"
#include "game/replay/RunRecorder.h"

namespace {

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

const replay::Replay& LongRun() {
  static std::optional<replay::Replay> longest;
  if (longest) return *longest;
  brinewick::DefineSettings();
  eng::Settings::Global().SetCommandLine("time.ntp-servers", "");
  const auto dir = std::filesystem::temp_directory_path() / ("bw-replay-bench-" + std::to_string(::getpid()));
  for (uint32_t seed : {1u, 2u, 3u, 5u, 8u}) {
    std::filesystem::remove_all(dir);
    brinewick::Session session({dir.string(), seed, ""});
    if (!session.Boot()) break;
    session.engine().System<replay::RunRecorder>().onRunFinished = [](const replay::Replay& r) {
      if (!longest || r.deathStep > longest->deathStep) longest = r;
    };
    brinewick::SessionDriver driver(session, 1.0 / 60.0);
    AddBot(driver);
    driver.SetRunLimit(3);
    driver.Run(60 * 60 * 30);
  }
  std::filesystem::remove_all(dir);
  return *longest;
}

void BM_VerifyLongRun(benchmark::State& state) {
  const replay::Replay& run = LongRun();
  double cpu = 0, runCpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    brinewick::ReplaySession play(run);
    play.Boot();
    play.SetStopAtDeath(true);
    play.StepToRun();
    const double runStart = CpuSeconds();
    while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
    runCpu += CpuSeconds() - runStart;
    if (!play.reproduced()) state.SkipWithError("the run did not come out as recorded");
    cpu += CpuSeconds() - start;
  }
  const double playSeconds = run.deathStep / 60.0 * double(state.iterations());
  state.counters["play_s"] = run.deathStep / 60.0;
  state.counters["x_real_time"] = playSeconds / cpu;              // the whole check
  state.counters["x_real_time_run_only"] = playSeconds / runCpu;  // without boot and menus
}
BENCHMARK(BM_VerifyLongRun)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaySize(benchmark::State& state) {
  const replay::Replay& run = LongRun();
  size_t bytes = 0;
  for (auto _ : state) bytes = replay::EncodeReplay(run).size();
  state.counters["bytes"] = double(bytes);
  state.counters["taps"] = double(run.taps.size());
  state.counters["bytes_per_minute"] = double(bytes) / (run.deathStep / 3600.0);
}
BENCHMARK(BM_ReplaySize);

}  // namespace

BENCHMARK_MAIN();
