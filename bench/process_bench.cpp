// The whole game process beside a bare SDL2 program that opens the same window and draws
// as many textured quads as a game frame with ten sharks, its pool opaque (bare_sdl): time
// to the first present and to the first drawn content, CPU per frame, frame times (pacing
// sleeps taken out), peak memory and heap allocations per frame, each run as a child under
// the same frame probe, without sound. Five scenes of the game: the start screen, the bot
// playing (runs with deaths, the water's colour change, end screens), ten sharks with bites
// off, the end screen with the chest (a run left to end by itself, the chest offered after
// every run) and the shop open; the last two are plain scripts pressing the real buttons.
// Two displays: offscreen (presents never flush) and a real X server (Xvfb, started here
// on a free display, at the game's default window size). Runs interleave game and bare
// program; every figure is the median of the repeats and its goal is printed beside it.
// Measures only; nothing here passes or fails.
//
// The bare program runs twice: on its default renderer (OpenGL wherever it opens, llvmpipe
// here) and on SDL's software renderer. The game picks the software renderer where OpenGL
// is itself a CPU rasteriser, so the second column is the same renderer as the game's. The
// goals stay ratios to the first column: it is what a plain SDL2 program gets without
// choosing, so it is the fair yardstick for what the game's choice is worth; the second
// column shows how much of the ratio is the renderer and how much is the game.
//
//   process_bench [--frames N] [--repeats R]
// The steady figures start at frame N/2 (later by the scene's lead-in, for scenes that
// take longer to reach).
#include <signal.h>
#include <sys/wait.h>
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
#include "session/Session.h"
#include "session/SettingsCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/HeadlessRenderer.h"
#include "process_child.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;        // offscreen: the phone's screen
constexpr int kWindowW = 540, kWindowH = 960;       // under Xvfb: the default window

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
  // The last one: "auto" may open GL first and give way to the software renderer.
  std::ifstream in(logFile);
  std::string found = "?";
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find("px, renderer ");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 13);
    found = name.substr(0, name.find_first_of(", "));
  }
  return found;
}

using Reading = std::function<double(const bench::ChildFigures&)>;

// One row of the table: how to read it off a run, and its goal (a ratio to the bare
// program, or a bound on the game's own figure).
struct Figure {
  const char* name;
  enum Goal { None, Ratio, Below, AtMost } goal;
  double bound;
  Reading of;
};

double MedianOf(const std::vector<bench::ChildFigures>& runs, const Reading& of) {
  std::vector<double> v;
  for (const auto& r : runs) v.push_back(of(r));
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The goal is read against the first bare column; the second is shown beside it.
void Row(const Figure& figure, double game, double bare, double soft) {
  std::printf("  %-34s %10.2f %10.2f", figure.name, game, bare);
  if (bare > 0) std::printf(" %8.2fx", game / bare);
  else std::printf(" %9s", "-");
  std::printf(" %10.2f", soft);
  if (soft > 0) std::printf(" %8.2fx", game / soft);
  else std::printf(" %9s", "-");
  switch (figure.goal) {
    case Figure::None: break;
    case Figure::Ratio:
      if (bare > 0) std::printf("   goal <= %.1fx: %s", figure.bound, game / bare <= figure.bound ? "met" : "MISSED");
      break;
    case Figure::Below: std::printf("   goal < %.1f: %s", figure.bound, game < figure.bound ? "met" : "MISSED"); break;
    case Figure::AtMost: std::printf("   goal <= %.0f: %s", figure.bound, game <= figure.bound ? "met" : "MISSED"); break;
  }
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

// An X server of our own on a display nobody uses; its pid, or -1.
pid_t StartXvfb(std::string& display) {
  for (int tries = 0; tries < 20; ++tries) {
    const int n = 50 + int((getpid() + tries * 7) % 50);
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
        std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      continue;
    display = ":" + std::to_string(n);
    pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x2048x24", "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return pid;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      usleep(50000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return -1;
}

struct Scene {
  const char* name;
  std::vector<std::string> args;
  int leadIn = 0;  // frames before the scene is up, added to the run and to its steady start
  const char* exe = BRINEWICK_EXE;
};

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, repeats = 5;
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
  const int steadyFrom = frames / 2;
  // Every run starts from the same data folder: a player's after one run (a first start
  // keeps the menu buttons hidden), made once headless.
  WriteFile(tmp + "/first-run.script", "3 press PlayButton\n");
  const std::string made = "XDG_CONFIG_HOME=" + tmp + "/config " + std::string(BRINEWICK_EXE) + " --headless --data-dir " + tmp + "/template --script " + tmp +
                           "/first-run.script --seconds 9 --log release >/dev/null 2>&1";
  if (std::system(made.c_str()) != 0) {
    std::fprintf(stderr, "process_bench: the first run for the data folder failed: %s\n", made.c_str());
    return 1;
  }
  // No taps after Play (once the video has loaded, at 3 s): with seed 1 the first shark
  // bites 2.6 s into the run, and the chest is up about 1.3 s after the bite, near frame 420.
  WriteFile(tmp + "/chest.json", R"({"SessionToShowEndGameChest": 1})");
  WriteFile(tmp + "/chest.script", "3 press PlayButton\n");
  WriteFile(tmp + "/shop.script", "2 press SkinsButton\n");
  const Scene scenes[] = {
      {"start screen", {}},
      {"bot playing: runs with deaths", {"--bot"}},
      {"ten sharks, bites off", {}, 0, FULL_LANES_EXE},
      {"end screen with the chest",
       {"--seed", "1", "--remote-config", tmp + "/chest.json", "--script", tmp + "/chest.script"},
       240},
      {"shop open", {"--script", tmp + "/shop.script"}},
  };

  struct Display {
    std::string name, video, x11;
    int w, h;
  };
  std::vector<Display> displays = {{"offscreen", "offscreen", "", kWidth, kHeight}};
  std::string xDisplay;
  const pid_t xvfb = StartXvfb(xDisplay);
  if (xvfb > 0) displays.push_back({"Xvfb " + xDisplay, "x11", xDisplay, kWindowW, kWindowH});
  else std::printf("(no Xvfb: the real-present column is left out)\n");

  using bench::ChildFigures;
  const double n = double(frames);
  auto perSteady = [](double value, const ChildFigures& f) {
    return f.steadyFrames ? value / double(f.steadyFrames) : 0;
  };
  const Figure figures[] = {
      {"time to first present (ms)", Figure::None, 0, [](const ChildFigures& f) { return f.firstFrame * 1e3; }},
      {"time to first content (ms)", Figure::Ratio, 1.2, [](const ChildFigures& f) { return f.firstContent * 1e3; }},
      {"CPU per frame, whole run (ms)", Figure::Ratio, 1.1, [n](const ChildFigures& f) { return f.cpuTotal * 1e3 / n; }},
      {"CPU per frame, steady (ms)", Figure::Ratio, 1.1,
       [&](const ChildFigures& f) { return perSteady(f.steadyCpu * 1e3, f); }},
      {"peak memory, maxrss (MiB)", Figure::Ratio, 1.2, [](const ChildFigures& f) { return double(f.maxRssKb) / 1024.0; }},
      {"frame time p50 (ms)", Figure::None, 0, [](const ChildFigures& f) { return f.p50Ms; }},
      {"frame time p99 (ms)", Figure::Below, 16.7, [](const ChildFigures& f) { return f.p99Ms; }},
      {"frame time max (ms)", Figure::None, 0, [](const ChildFigures& f) { return f.maxMs; }},
      {"frames over 16.7 ms", Figure::None, 0, [](const ChildFigures& f) { return double(f.over16); }},
      {"frames over 33 ms after 1 s", Figure::AtMost, 0, [](const ChildFigures& f) { return double(f.late33); }},
      {"mallocs per frame, main thread", Figure::None, 0,
       [&](const ChildFigures& f) { return perSteady(double(f.steadyAllocsMain), f); }},
      {"mallocs per frame, all threads", Figure::None, 0,
       [&](const ChildFigures& f) { return perSteady(double(f.steadyAllocsAll), f); }},
  };

  std::printf("Whole process, no sound device: %d frames a run, median of %d interleaved runs\n", frames, repeats);
  std::printf("  bare: bare_sdl --quads %ld --renderer auto|software (the game's render list with ten sharks: %ld items, %ld..%ld over %ld "
              "frames)\n",
              items.mean, items.mean, items.min, items.max, items.frames);
  std::printf("  steady: presents %d..%d; frame times over every frame, pacing sleeps taken out\n", steadyFrom,
              frames);
  int failed = 0;
  for (const Display& d : displays) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"SDL_VIDEODRIVER", d.video}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CONFIG_HOME", tmp + "/config"}};
    if (!d.x11.empty()) env.push_back({"DISPLAY", d.x11});
    const std::string size = std::to_string(d.w) + "x" + std::to_string(d.h);
    auto game = [&](const Scene& scene, int count, const std::string& log) {
      const bool warm = count <= 2;
      if (!warm) count += scene.leadIn;
      // The short warm start logs everything, so the renderer can be read off it.
      const std::string data = tmp + "/data-" + std::to_string(&scene - scenes);
      std::filesystem::remove_all(data);
      std::filesystem::copy(tmp + "/template", data, std::filesystem::copy_options::recursive);
      std::vector<std::string> args = {"--data-dir", data, "--log",
                                       warm ? "dev" : "release", "--set", "window.size=" + size, "--set",
                                       "bench.frames=" + std::to_string(count)};
      args.insert(args.end(), scene.args.begin(), scene.args.end());
      return bench::ChildRun{scene.exe, args, env, log, steadyFrom + (warm ? 0 : scene.leadIn)};
    };
    auto bare = [&](const char* renderer, int count, const std::string& log) {
      return bench::ChildRun{BARE_SDL_EXE,
                             {"--frames", std::to_string(count), "--quads", std::to_string(items.mean), "--width",
                              std::to_string(d.w), "--height", std::to_string(d.h), "--renderer", renderer},
                             env, log, steadyFrom};
    };
    // One short untimed start each: files in the page cache, the data folders made.
    for (const Scene& scene : scenes) bench::Run(game(scene, 2, tmp + "/warm-game-" + d.video + ".log"), FRAME_PROBE_LIB);
    const char* bareRenderers[] = {"auto", "software"};
    for (const char* r : bareRenderers) bench::Run(bare(r, 2, tmp + "/warm-bare.log"), FRAME_PROBE_LIB);
    std::vector<std::vector<ChildFigures>> games(std::size(scenes));
    std::vector<ChildFigures> bares[std::size(bareRenderers)];
    for (int r = 0; r < repeats && !failed; ++r) {
      const std::string tag = d.video + "-" + std::to_string(r + 1);
      for (size_t b = 0; b < std::size(bareRenderers); ++b)
        bares[b].push_back(bench::Run(bare(bareRenderers[b], frames, tmp + "/bare-" + bareRenderers[b] + "-" + tag + ".log"),
                                      FRAME_PROBE_LIB));
      for (size_t s = 0; s < std::size(scenes); ++s)
        games[s].push_back(
            bench::Run(game(scenes[s], frames, tmp + "/game-" + std::to_string(s) + "-" + tag + ".log"), FRAME_PROBE_LIB));
      for (const auto& run : games)
        if (!run.back().ok) std::fprintf(stderr, "process_bench: %s\n", run.back().error.c_str()), ++failed;
      for (const auto& run : bares)
        if (!run.back().ok) std::fprintf(stderr, "process_bench: %s\n", run.back().error.c_str()), ++failed;
    }
    if (failed) break;
    const std::string bareOwn = RendererIn(tmp + "/bare-auto-" + d.video + "-1.log");
    const std::string bareSoft = RendererIn(tmp + "/bare-software-" + d.video + "-1.log");
    std::printf("\n%s, %s px; game renderer %s; bare: %s (its default, the goals' yardstick), %s\n", d.name.c_str(),
                size.c_str(), RendererIn(tmp + "/warm-game-" + d.video + ".log").c_str(), bareOwn.c_str(),
                bareSoft.c_str());
    const std::string bareHead = "bare " + bareOwn, softHead = "bare " + bareSoft;
    for (size_t s = 0; s < std::size(scenes); ++s) {
      std::printf(" %s\n  %-34s %10s %10s %9s %10s %9s\n", scenes[s].name, "figure", "game", bareHead.c_str(),
                  "game/bare", softHead.c_str(), "game/soft");
      for (const Figure& figure : figures)
        Row(figure, MedianOf(games[s], figure.of), MedianOf(bares[0], figure.of), MedianOf(bares[1], figure.of));
    }
  }
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  std::filesystem::remove_all(tmp);
  return failed ? 1 : 0;
}
