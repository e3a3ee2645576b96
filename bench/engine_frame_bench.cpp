// One runtime frame with many active objects, each with an updating component, a
// running tween and a trigger collider. Reports the time per frame and the heap
// allocations of a steady-state frame (the goal is none), for 1,000 and 10,000 objects.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Frame)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
