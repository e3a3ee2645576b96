// The whole game process beside a bare SDL2 program that opens the same window and draws
// as many textured quads as a game frame with ten sharks (bare_sdl): time to the first
// presented frame, CPU per frame, peak memory and heap allocations per frame, each run
// as a child under the same frame probe, offscreen, without sound. The goal for every
// ratio is at most 1.5x the bare program. Measures only; nothing here passes or fails.
//
//   process_bench [--frames N] [--repeats R]
// The steady figures start at frame N/2; below about 400 frames they still hold the lanes
// filling up.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FullLanes.h"
#include "Session.h"
#include "SettingsCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/HeadlessRenderer.h"
#include "process_child.h"

namespace {

constexpr double kGoal = 1.5;
constexpr int kWidth = 1080, kHeight = 1920;

struct ItemCount {
  long mean = 0, min = 0, max = 0, frames = 0;
};

// What a frame with ten sharks draws: the game's own render list, headless, on the same
// screen and with the same full lanes as the window run, once the lanes have filled.
ItemCount CountItemsWithTenSharks(const std::string& dataDir) {
  constexpr int frames = 600, steadyFrom = 300;
  brinewick::DefineSettings();
  eng::Log::SetStderr(false);
  brinewick::Session session({dataDir, 1, ""});
  session.Boot();
  eng::Engine& engine = session.engine();
  engine.screen().width = kWidth;
  engine.screen().height = kHeight;
  eng::HeadlessRenderer drawn(engine, eng::Settings::Global().Get("assets.dir"));
  brinewick::FullLanes lanes(engine);
  ItemCount c;
  long sum = 0;
  for (int i = 0; i < frames; ++i) {
    lanes.BeforeFrame();
    session.Frame(1.0 / 60.0);
    if (i + 1 < steadyFrom) continue;
    int sharks = 0;
    for (eng::GameObject* o : engine.FindGameObjectsWithTag("Shark")) sharks += o->activeInHierarchy();
    if (sharks != 10) continue;
    const long items = long(drawn.lastFrame().size());
    c.min = c.frames ? std::min(c.min, items) : items;
    c.max = std::max(c.max, items);
    sum += items;
    ++c.frames;
  }
  c.mean = c.frames ? std::lround(double(sum) / double(c.frames)) : 0;
  return c;
}

std::string RendererIn(const std::string& logFile) {
  std::ifstream in(logFile);
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find("renderer ");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 9);
    return name.substr(0, name.find_first_of(", "));
  }
  return "?";
}

using Reading = std::function<double(const bench::ChildFigures&)>;

// One row of the table: how to read it off a run, and whether the goal applies.
struct Figure {
  const char* name;
  bool goal;
  Reading of;
};

double MedianOf(const std::vector<bench::ChildFigures>& runs, const Reading& of) {
  std::vector<double> v;
  for (const auto& r : runs) v.push_back(of(r));
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Row(const Figure& figure, double game, double bare) {
  std::printf("%-36s %10.2f %10.2f", figure.name, game, bare);
  if (bare > 0) std::printf(" %9.2fx", game / bare);
  else std::printf(" %10s", "-");
  if (figure.goal && bare > 0) std::printf("   %s", game / bare <= kGoal ? "within" : "MISSED");
  std::printf("\n");
}

bool ParseArgs(int argc, char** argv, int& frames, int& repeats) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--frames") frames = std::atoi(argv[i + 1]);
    else if (a == "--repeats") repeats = std::atoi(argv[i + 1]);
    else return false;
  }
  return argc % 2 == 1 && frames >= 4 && repeats >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, repeats = 3;
  if (!ParseArgs(argc, argv, frames, repeats)) {
    std::fprintf(stderr, "usage: process_bench [--frames N (at least 4)] [--repeats R]\n");
    return 2;
  }
  char pattern[] = "/tmp/brinewick-process-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("process_bench: mkdtemp");
    return 1;
  }
  const std::string tmp = pattern;
  std::filesystem::create_directories(tmp + "/config");

  const ItemCount items = CountItemsWithTenSharks(tmp + "/headless");
  if (items.frames == 0) {
    std::fprintf(stderr, "process_bench: the headless game never had ten sharks\n");
    return 1;
  }
  const int steadyFrom = frames / 2;  // the lanes fill within the first three seconds
  const std::vector<std::pair<std::string, std::string>> env = {
      {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", tmp + "/config"}};
  auto game = [&](int n, const std::string& log) {
    return bench::ChildRun{BRINEWICK_EXE,
                           {"--data-dir", tmp + "/data", "--log", "release", "--set",
                            "window.size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight), "--set",
                            "bench.frames=" + std::to_string(n), "--set", "bench.full-lanes=1"},
                           env, log, steadyFrom};
  };
  auto bare = [&](int n, const std::string& log) {
    return bench::ChildRun{BARE_SDL_EXE,
                           {"--frames", std::to_string(n), "--quads", std::to_string(items.mean), "--width",
                            std::to_string(kWidth), "--height", std::to_string(kHeight)},
                           env, log, steadyFrom};
  };

  // One short untimed start each: files in the page cache, the game's data folder made.
  bench::Run(game(2, tmp + "/warm-game.log"), FRAME_PROBE_LIB);
  bench::Run(bare(2, tmp + "/warm-bare.log"), FRAME_PROBE_LIB);
  std::vector<bench::ChildFigures> games, bares;
  for (int r = 0; r < repeats; ++r) {
    const std::string n = std::to_string(r + 1);
    games.push_back(bench::Run(game(frames, tmp + "/game-" + n + ".log"), FRAME_PROBE_LIB));
    bares.push_back(bench::Run(bare(frames, tmp + "/bare-" + n + ".log"), FRAME_PROBE_LIB));
    for (const auto* f : {&games.back(), &bares.back()})
      if (!f->ok) {
        std::fprintf(stderr, "process_bench: %s\n", f->error.c_str());
        return 1;
      }
  }

  std::printf("Whole process, offscreen %dx%d, no sound device: %d frames a run, median of %d runs\n", kWidth,
              kHeight, frames, repeats);
  std::printf("  game: brinewick --set bench.full-lanes=1, ten sharks swimming; renderer %s\n",
              RendererIn(tmp + "/game-1.log").c_str());
  std::printf("  bare: bare_sdl --quads %ld (the game's render list with ten sharks: %ld items, %ld..%ld over %ld "
              "frames); renderer %s\n",
              items.mean, items.mean, items.min, items.max, items.frames, RendererIn(tmp + "/bare-1.log").c_str());
  std::printf("  steady: presents %d..%d; the wall figure is paced to the display's 60 Hz\n\n", steadyFrom, frames);

  using bench::ChildFigures;
  auto perSteady = [](double value, const ChildFigures& f) {
    return f.steadyFrames ? value / double(f.steadyFrames) : 0;
  };
  const double n = double(frames);
  const Figure figures[] = {
      {"time to first frame (ms)", true, [](const ChildFigures& f) { return f.firstFrame * 1e3; }},
      {"CPU per frame, whole run (ms)", true, [n](const ChildFigures& f) { return f.cpuTotal * 1e3 / n; }},
      {"CPU per frame, steady (ms)", true, [&](const ChildFigures& f) { return perSteady(f.steadyCpu * 1e3, f); }},
      {"peak memory, maxrss (MiB)", true, [](const ChildFigures& f) { return double(f.maxRssKb) / 1024.0; }},
      {"wall per frame, steady (ms)", false, [&](const ChildFigures& f) { return perSteady(f.steadyWall * 1e3, f); }},
      {"mallocs per frame, main thread", false,
       [&](const ChildFigures& f) { return perSteady(double(f.steadyAllocsMain), f); }},
      {"mallocs per frame, all threads", false,
       [&](const ChildFigures& f) { return perSteady(double(f.steadyAllocsAll), f); }},
      {"operator new per frame, main thread", false,
       [&](const ChildFigures& f) { return perSteady(double(f.steadyNewsMain), f); }},
  };
  std::printf("%-36s %10s %10s %10s   goal %.1fx\n", "figure", "game", "bare", "game/bare", kGoal);
  for (const Figure& figure : figures) Row(figure, MedianOf(games, figure.of), MedianOf(bares, figure.of));

  std::filesystem::remove_all(tmp);
  return 0;
}
