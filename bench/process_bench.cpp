// The whole game process beside a bare SDL2 program (bare_sdl) that opens the same window
// and draws as many textured quads as a game frame with ten sharks: time to the first
// drawn content, CPU per frame, frame times (pacing sleeps taken out), peak memory, each
// run as a child under the same frame probe, without sound and without the network (no
// time servers, no remote values).
//
// Like with like: the bare program runs on the renderer the game used in that run (read
// off the game's log), with SDL's batching on as the game has it, one present a frame on
// both sides, and vsync off on both (SDL_RENDER_VSYNC=0, vblank_mode=0), so no wait for
// the display is counted as a frame's work. Two tables: the game on its own choice
// ("auto"), and both forced to OpenGL.
//
// Every scene runs in a real window under an Xvfb of its own, at 540x960 (the default
// window) and 1080x1920 (the phone's screen); offscreen at 1080x1920 (presents never
// flush) is an extra column, shown but not judged. The columns run side by side, each on
// its own X server; within a column game and bare runs interleave, and every figure is the
// median of the repeats. Scenes: the start screen; the bot playing a seed on which it dies
// (the deaths are counted in every run's trace); ten sharks with bites off; the end screen
// with the chest; the shop open. The same run also prices one full-screen opaque copy
// (bare_sdl --scene copy less --scene clear), the unit of the software fill: an ARGB
// texture, as a plain program makes one; the copy of a texture in the screen's own format
// (cheaper; the game's water is one) is shown beside it, not used for the goal.
// Measures only; nothing here passes or fails: a goal missed prints MISSED.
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
#include <thread>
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

constexpr int kWidth = 1080, kHeight = 1920;  // the phone's screen

// A seed on which the bot dies three times in its first 20 s (3.8, 14.8 and 19.9 s of a
// first start, headless); the bench counts the deaths of every run again in its trace.
constexpr const char* kDeathSeed = "23";
constexpr int kDeathFrames = 1500;

// Settings that keep every run of the game on this machine.
const std::vector<std::string> kOffline = {"--set", "time.ntp-servers=", "--set", "remote.url=", "--set", "board.url="};

struct ItemCount {
  long mean = 0, min = 0, max = 0, frames = 0;
};

// What a frame with ten sharks draws: the game's own render list, headless, on the same
// screen and with the same full lanes as the window run, once the lanes have filled.
ItemCount CountItemsWithTenSharks(const std::string& dataDir) {
  constexpr int frames = 600, steadyFrom = 300;
  brinewick::DefineSettings();
  for (size_t i = 1; i < kOffline.size(); i += 2) {
    const std::string& kv = kOffline[i];
    eng::Settings::Global().SetCommandLine(kv.substr(0, kv.find('=')), "");
  }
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

double MedianOf(const std::vector<bench::ChildFigures>& runs, const Reading& of) {
  std::vector<double> v;
  for (const auto& r : runs) v.push_back(of(r));
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int DeathsIn(const std::string& traceFile) {
  std::ifstream in(traceFile);
  int deaths = 0;
  for (std::string line; std::getline(in, line);) deaths += line.find(" death ") != std::string::npos;
  return deaths;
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

bool DisplayFree(int n) {
  return !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
         !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock");
}

// An X server of our own on a display nobody uses, big enough for a 1080x1920 window;
// its pid, or -1.
pid_t StartXvfb(int from, std::string& display) {
  for (int tries = 0; tries < 40; ++tries) {
    const int n = from + tries;
    if (!DisplayFree(n)) continue;
    display = ":" + std::to_string(n);
    pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x2048x24", "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      if (!DisplayFree(n) && std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return pid;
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
  int leadIn = 0;   // frames before the scene is up, added to the run and to its steady start
  int frames = 0;   // the run's own length; 0: --frames
  bool deaths = false;  // the bot must die at least twice in it
  const char* exe = BRINEWICK_EXE;
};

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// One column of the tables: a display and a size.
struct Column {
  std::string name, video, x11;
  int w, h;
  bool judged;  // a real window: its figures are held to the goals
  bool openGL;  // the OpenGL table runs here too
};

// The two tables: what the game is told, and what the bare program runs on.
struct Table {
  const char* name;
  const char* gameRenderer;  // window.renderer
  bool software;             // the game's default table (auto here)
};
constexpr Table kTables[] = {{"the game on its own choice (auto)", "auto", true},
                             {"both forced to OpenGL", "opengl", false}};

struct Results {
  std::string gameRenderer[2], bareRenderer[2];
  std::vector<std::vector<bench::ChildFigures>> games[2];  // per scene
  std::vector<bench::ChildFigures> bares[2], copies, clears, nativeCopies;
  std::vector<std::vector<int>> deaths;  // per scene, per run (software table)
  std::vector<std::vector<int>> deathsGl;
  std::string error;
};

struct Figure {
  const char* name;
  enum Goal { None, Ratio, Below, AtMost } goal;
  double bound;
  Reading of;
  bool softwareOnly = false;  // the goal holds on the software table only
  bool deathsOnly = false;    // ... and in the scene with deaths at 1080x1920
};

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
  // Every run starts from the same data folder: a player's after one run (a first start
  // keeps the menu buttons hidden), made once headless.
  WriteFile(tmp + "/first-run.script", "3 press PlayButton\n");
  std::string made = "XDG_CONFIG_HOME=" + tmp + "/config " + std::string(BRINEWICK_EXE) + " --headless --data-dir " + tmp +
                     "/template --script " + tmp + "/first-run.script --seconds 9 --log release";
  for (const std::string& a : kOffline) made += " '" + a + "'";
  made += " >/dev/null 2>&1";
  if (std::system(made.c_str()) != 0) {
    std::fprintf(stderr, "process_bench: the first run for the data folder failed: %s\n", made.c_str());
    return 1;
  }
  // No taps after Play (once the video has loaded, at 3 s): with seed 1 the first shark
  // bites 2.6 s into the run, and the chest is up about 1.3 s after the bite, near frame 420.
  WriteFile(tmp + "/chest.json", R"({"SessionToShowEndGameChest": 1})");
  WriteFile(tmp + "/chest.script", "3 press PlayButton\n");
  WriteFile(tmp + "/shop.script", "2 press SkinsButton\n");
  const std::vector<Scene> scenes = {
      {"start screen", {}},
      {"bot playing, dying (seed 23)", {"--bot", "--seed", kDeathSeed}, 0, kDeathFrames, true},
      {"ten sharks, bites off", {}, 0, 0, false, FULL_LANES_EXE},
      {"end screen with the chest",
       {"--seed", "1", "--remote-config", tmp + "/chest.json", "--script", tmp + "/chest.script"},
       240},
      {"shop open", {"--script", tmp + "/shop.script"}},
  };

  std::vector<Column> columns = {{"540x960 window", "x11", "", 540, 960, true, true},
                                 {"1080x1920 window", "x11", "", kWidth, kHeight, true, true},
                                 {"1080x1920 offscreen", "offscreen", "", kWidth, kHeight, false, false}};
  std::vector<pid_t> servers;
  int nextDisplay = 50 + int(getpid() % 40);
  for (Column& c : columns) {
    if (c.video != "x11") continue;
    const pid_t pid = StartXvfb(nextDisplay, c.x11);
    if (pid < 0) {
      std::fprintf(stderr, "process_bench: no Xvfb for the %s\n", c.name.c_str());
      for (pid_t p : servers) kill(p, SIGTERM), waitpid(p, nullptr, 0);
      return 1;
    }
    servers.push_back(pid);
    nextDisplay = std::stoi(c.x11.substr(1)) + 1;
  }

  using bench::ChildFigures;
  std::vector<Results> results(columns.size());
  auto measure = [&](size_t ci) {
    const Column& d = columns[ci];
    Results& out = results[ci];
    std::vector<std::pair<std::string, std::string>> env = {{"SDL_VIDEODRIVER", d.video},
                                                            {"SDL_AUDIODRIVER", "dummy"},
                                                            {"SDL_RENDER_VSYNC", "0"},
                                                            {"vblank_mode", "0"},
                                                            {"XDG_CONFIG_HOME", tmp + "/config-" + std::to_string(ci)}};
    std::filesystem::create_directories(tmp + "/config-" + std::to_string(ci));
    if (!d.x11.empty()) env.push_back({"DISPLAY", d.x11});
    const std::string size = std::to_string(d.w) + "x" + std::to_string(d.h);
    const std::string col = tmp + "/c" + std::to_string(ci);
    auto game = [&](const Table& t, size_t s, int count, const std::string& tag) {
      const Scene& scene = scenes[s];
      const bool warm = count <= 2;
      if (!warm) count = (scene.frames ? scene.frames : count) + scene.leadIn;
      const std::string data = col + "-data-" + std::to_string(s);
      std::filesystem::remove_all(data);
      std::filesystem::copy(tmp + "/template", data, std::filesystem::copy_options::recursive);
      // The short warm start logs everything, so the renderer can be read off it.
      std::vector<std::string> args = {"--data-dir", data, "--log", warm ? "dev" : "release", "--set",
                                       "window.size=" + size, "--set", "window.renderer=" + std::string(t.gameRenderer),
                                       "--set", "bench.frames=" + std::to_string(count), "--trace",
                                       col + "-trace-" + tag + ".txt"};
      args.insert(args.end(), kOffline.begin(), kOffline.end());
      args.insert(args.end(), scene.args.begin(), scene.args.end());
      const int length = scene.frames ? scene.frames : frames;
      return bench::ChildRun{scene.exe, args, env, col + "-game-" + tag + ".log", length / 2 + (warm ? 0 : scene.leadIn)};
    };
    auto bare = [&](const std::string& renderer, const char* what, int count, const std::string& tag) {
      return bench::ChildRun{BARE_SDL_EXE,
                             {"--frames", std::to_string(count), "--quads", std::to_string(items.mean), "--width",
                              std::to_string(d.w), "--height", std::to_string(d.h), "--renderer", renderer, "--scene",
                              what},
                             env, col + "-bare-" + tag + ".log", count / 2};
    };
    // One short untimed start each: files in the page cache, the data folders made, and
    // the renderer each side ends up on.
    for (int ti = 0; ti < 2; ++ti) {
      if (ti == 1 && !d.openGL) continue;
      for (size_t s = 0; s < scenes.size(); ++s)
        bench::Run(game(kTables[ti], s, 2, "warm-" + std::to_string(ti) + "-" + std::to_string(s)), FRAME_PROBE_LIB);
      out.gameRenderer[ti] = RendererIn(col + "-game-warm-" + std::to_string(ti) + "-0.log");
      // The bare program on the renderer the game chose.
      out.bareRenderer[ti] = out.gameRenderer[ti] == "opengl" ? "opengl" : "software";
      bench::Run(bare(out.bareRenderer[ti], "quads", 2, "warm"), FRAME_PROBE_LIB);
    }
    out.deaths.assign(scenes.size(), {});
    out.deathsGl.assign(scenes.size(), {});
    for (int ti = 0; ti < 2; ++ti) out.games[ti].assign(scenes.size(), {});
    auto check = [&](const ChildFigures& f) {
      if (!f.ok && out.error.empty()) out.error = f.error;
      return f;
    };
    const int copyFrames = std::max(4, frames / 2);
    for (int r = 0; r < repeats && out.error.empty(); ++r) {
      const std::string rep = std::to_string(r + 1);
      for (int ti = 0; ti < 2; ++ti) {
        if (ti == 1 && !d.openGL) continue;
        const std::string tt = std::to_string(ti) + "-" + rep;
        out.bares[ti].push_back(check(bench::Run(bare(out.bareRenderer[ti], "quads", frames, "quads-" + tt), FRAME_PROBE_LIB)));
        if (ti == 0) {
          out.copies.push_back(check(bench::Run(bare(out.bareRenderer[0], "copy", copyFrames, "copy-" + rep), FRAME_PROBE_LIB)));
          out.clears.push_back(check(bench::Run(bare(out.bareRenderer[0], "clear", copyFrames, "clear-" + rep), FRAME_PROBE_LIB)));
          out.nativeCopies.push_back(
              check(bench::Run(bare(out.bareRenderer[0], "copy-native", copyFrames, "native-" + rep), FRAME_PROBE_LIB)));
        }
        for (size_t s = 0; s < scenes.size(); ++s) {
          const std::string tag = tt + "-" + std::to_string(s);
          out.games[ti][s].push_back(check(bench::Run(game(kTables[ti], s, frames, tag), FRAME_PROBE_LIB)));
          (ti == 0 ? out.deaths : out.deathsGl)[s].push_back(DeathsIn(col + "-trace-" + tag + ".txt"));
        }
      }
    }
  };
  std::vector<std::thread> workers;
  for (size_t ci = 0; ci < columns.size(); ++ci) workers.emplace_back(measure, ci);
  for (std::thread& t : workers) t.join();
  for (pid_t p : servers) kill(p, SIGTERM), waitpid(p, nullptr, 0);
  int failed = 0;
  for (size_t ci = 0; ci < columns.size(); ++ci)
    if (!results[ci].error.empty()) std::fprintf(stderr, "process_bench: %s: %s\n", columns[ci].name.c_str(), results[ci].error.c_str()), ++failed;
  if (failed) return 1;  // the logs stay in tmp to be read

  auto perSteady = [](double value, const ChildFigures& f) { return f.steadyFrames ? value / double(f.steadyFrames) : 0; };
  auto steadyCpu = [&](const ChildFigures& f) { return perSteady(f.steadyCpu * 1e3, f); };
  // The price of one full-screen opaque copy in each column, from the same run.
  std::vector<double> copyMs(columns.size());
  for (size_t ci = 0; ci < columns.size(); ++ci)
    copyMs[ci] = std::max(0.0, MedianOf(results[ci].copies, steadyCpu) - MedianOf(results[ci].clears, steadyCpu));

  const std::vector<Figure> figures = {
      {"time to first content (ms)", Figure::Ratio, 1.3, [](const ChildFigures& f) { return f.firstContent * 1e3; }},
      {"CPU per frame, whole run (ms)", Figure::Ratio, 1.0,
       [](const ChildFigures& f) { return f.frames ? f.cpuTotal * 1e3 / double(f.frames) : 0; }},
      {"CPU per frame, steady (ms)", Figure::None, 0, steadyCpu},
      {"peak memory, maxrss (MiB)", Figure::Ratio, 2.0, [](const ChildFigures& f) { return double(f.maxRssKb) / 1024.0; },
       true},
      {"frame time p50 (ms)", Figure::None, 0, [](const ChildFigures& f) { return f.p50Ms; }},
      {"frame time p99 (ms)", Figure::Below, 16.7, [](const ChildFigures& f) { return f.p99Ms; }, true, true},
      {"frame time max (ms)", Figure::None, 0, [](const ChildFigures& f) { return f.maxMs; }},
      {"frames over 33 ms after 1 s", Figure::AtMost, 0, [](const ChildFigures& f) { return double(f.late33); }, true, true},
      {"mallocs per frame, main thread", Figure::None, 0,
       [&](const ChildFigures& f) { return perSteady(double(f.steadyAllocsMain), f); }},
  };

  std::printf("Whole process, no sound device, no network: %d frames a run (the dying scene %d), median of %d "
              "interleaved runs per column; the columns run side by side, each on its own X server\n",
              frames, kDeathFrames, repeats);
  std::printf("  bare: bare_sdl --quads %ld on the game's renderer of the same column (the game's render list with ten "
              "sharks: %ld items, %ld..%ld over %ld frames)\n",
              items.mean, items.mean, items.min, items.max, items.frames);
  std::printf("  batching on and vsync off on both sides; frame times over every frame, pacing sleeps taken out; "
              "steady: the second half of a run\n");
  std::printf("  judged: the two windows; offscreen is shown only\n");
  for (int ti = 0; ti < 2; ++ti) {
    const Table& t = kTables[ti];
    std::printf("\n== %s\n  %-34s", t.name, "renderers (game/bare)");
    for (size_t ci = 0; ci < columns.size(); ++ci) {
      if (ti == 1 && !columns[ci].openGL) continue;
      std::printf(" | %-29s", (results[ci].gameRenderer[ti] + "/" + results[ci].bareRenderer[ti]).c_str());
    }
    std::printf("\n  %-34s", "column: game bare ratio");
    for (size_t ci = 0; ci < columns.size(); ++ci) {
      if (ti == 1 && !columns[ci].openGL) continue;
      std::printf(" | %-29s", columns[ci].name.c_str());
    }
    std::printf(" | goal\n");
    if (t.software) {
      std::printf("  %-34s", "one full-screen opaque copy (ms)");
      for (size_t ci = 0; ci < columns.size(); ++ci)
        std::printf(" | copy %5.2f, clear+present %5.2f", copyMs[ci], MedianOf(results[ci].clears, steadyCpu));
      std::printf("\n  %-34s", "  the same in the screen's format");
      for (size_t ci = 0; ci < columns.size(); ++ci)
        std::printf(" | copy %5.2f (shown only)        ",
                    std::max(0.0, MedianOf(results[ci].nativeCopies, steadyCpu) - MedianOf(results[ci].clears, steadyCpu)));
      std::printf("\n");
    }
    for (size_t s = 0; s < scenes.size(); ++s) {
      std::printf(" %s\n", scenes[s].name);
      for (const Figure& figure : figures) {
        const bool goal = figure.goal != Figure::None && (!figure.softwareOnly || t.software) &&
                          (!figure.deathsOnly || scenes[s].deaths);
        std::printf("  %-34s", figure.name);
        std::string verdicts;
        for (size_t ci = 0; ci < columns.size(); ++ci) {
          if (ti == 1 && !columns[ci].openGL) continue;
          const Results& res = results[ci];
          const double g = MedianOf(res.games[ti][s], figure.of), b = MedianOf(res.bares[ti], figure.of);
          if (b > 0) std::printf(" | %9.2f %9.2f %7.2fx", g, b, g / b);
          else std::printf(" | %9.2f %9.2f %8s", g, b, "-");
          if (!goal || !columns[ci].judged) continue;
          if (figure.deathsOnly && columns[ci].w != kWidth) continue;
          bool met = true;
          switch (figure.goal) {
            case Figure::Ratio: met = b > 0 && g / b <= figure.bound; break;
            case Figure::Below: met = g < figure.bound; break;
            case Figure::AtMost: met = g <= figure.bound; break;
            case Figure::None: break;
          }
          verdicts += " " + std::to_string(columns[ci].w) + ":" + (met ? "met" : "MISSED");
        }
        if (goal) {
          char bound[32];
          if (figure.goal == Figure::Ratio) std::snprintf(bound, sizeof bound, "<= %.1fx", figure.bound);
          else if (figure.goal == Figure::Below) std::snprintf(bound, sizeof bound, "< %.1f", figure.bound);
          else std::snprintf(bound, sizeof bound, "<= %.0f", figure.bound);
          std::printf(" | %s%s", bound, verdicts.c_str());
        }
        std::printf("\n");
      }
      if (t.software) {
        // The software fill's own goal: the steady frame at the phone's size against one copy.
        std::printf("  %-34s", "steady CPU / one opaque copy");
        std::string verdicts;
        for (size_t ci = 0; ci < columns.size(); ++ci) {
          const double g = MedianOf(results[ci].games[0][s], steadyCpu);
          const double x = copyMs[ci] > 0 ? g / copyMs[ci] : 0;
          std::printf(" | %9.2f %9.2f %7.2fx", g, copyMs[ci], x);
          if (columns[ci].judged && columns[ci].w == kWidth && results[ci].gameRenderer[0] == "software")
            verdicts += std::string(" 1080:") + (x > 0 && x <= 2.5 ? "met" : "MISSED");
        }
        std::printf(" | <= 2.5x%s\n", verdicts.c_str());
      }
      if (scenes[s].deaths) {
        std::printf("  %-34s", "deaths in each run's trace");
        bool held = true;
        for (size_t ci = 0; ci < columns.size(); ++ci) {
          if (ti == 1 && !columns[ci].openGL) continue;
          const std::vector<int>& n = (ti == 0 ? results[ci].deaths : results[ci].deathsGl)[s];
          std::string list;
          for (int k : n) list += (list.empty() ? "" : ",") + std::to_string(k), held &= k >= 2;
          std::printf(" | %-29s", list.c_str());
        }
        std::printf(" | >= 2 a run: %s\n", held ? "met" : "MISSED (the scene does not hold what its name says)");
      }
    }
  }
  std::filesystem::remove_all(tmp);
  return 0;
}
