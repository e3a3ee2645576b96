// One runtime frame with many active objects, each with an updating component, a
// running tween and a trigger collider, from 1,000 to 20,000 objects. The goals: each
// step up in size costs within 1.2x of proportional, and a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<size_t> g_allocations{0};
}

void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

class Drifter : public eng::Component {
 public:
  float phase = 0;
  void Update() override { phase += gameObject().engine().time().deltaTime; }
};

void BuildField(eng::Engine& engine, int count) {
  int side = 1;
  while (side * side < count) ++side;
  for (int i = 0; i < count; ++i) {
    eng::GameObject* o = engine.CreateObject("obj");
    o->SetTag(i % 2 ? "Shark" : "Coin");
    eng::Vec3 at{float(i % side) * 1.5f, float(i / side) * 1.5f, 0};
    o->transform().SetLocalPosition(at);
    o->AddComponent<Drifter>();
    o->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    // Each box swings into its neighbour and back: pairs begin and end all the time.
    eng::Tweens::MoveLocal(o->transform(), at + eng::Vec3{1.0f, 0, 0}, 0.5f + float(i % 7) * 0.1f)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InOutSine);
  }
}

void BM_Frame(benchmark::State& state) {
  eng::Engine engine(1);
  BuildField(engine, int(state.range(0)));
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60);  // warm: pools and buffers at their size
  size_t before = g_allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(1.0 / 60);
    ++frames;
  }
  size_t allocs = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["objects"] = double(state.range(0));
}

BENCHMARK(BM_Frame)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// The table as usual, keeping each size's median frame time and allocations for the
// summary below it.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;
  struct Size {
    double objects, microseconds, allocations;
  };
  std::vector<Size> sizes;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      sizes.push_back({run.counters.at("objects").value, run.GetAdjustedRealTime(),
                       run.counters.at("allocs_per_frame").value});
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                 : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& sizes = reporter.sizes;
  if (sizes.empty()) return 0;
  std::printf("\nEngine frame, median of the repetitions:\n");
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& s = sizes[i];
    std::printf("  %6.0f objects  %8.0f us  allocations/frame %.2f (goal 0: %s)", s.objects, s.microseconds,
                s.allocations, s.allocations == 0 ? "met" : "MISSED");
    if (i > 0 && sizes[i - 1].microseconds > 0) {
      const auto& p = sizes[i - 1];
      // 1.0 is exactly linear: the time grew as much as the object count did.
      double ratio = (s.microseconds / p.microseconds) / (s.objects / p.objects);
      std::printf("  step from %.0f: %.2fx of proportional (goal <= 1.2x: %s)", p.objects, ratio,
                  ratio <= 1.2 ? "met" : "MISSED");
    }
    std::printf("\n");
  }
  return 0;
}
