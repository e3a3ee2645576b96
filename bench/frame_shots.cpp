// The game's frames as SDL's software renderer draws them, frame after frame, at a fixed
// step: deterministic, so two builds can be compared picture for picture. Draws every
// frame (what the renderer keeps from frame to frame is checked too) and saves
// the frames asked for as PNGs. No window on screen, no sound, no network.
//
//   frame_shots --out DIR --frames N --shots A,B,... [--bot] [--seed S] [--full-lanes]
//               [--size WxH] [--data-dir DIR] [--press FRAME:NAME] [--renderer software|opengl]
//               [--remote-config FILE]
// --press: the button of that name pressed at the first frame from FRAME on where it can
// be (the shop: SkinsButton). --renderer opengl draws them with OpenGL instead, in a hidden
// window of the video driver SDL_VIDEODRIVER names (x11 on an Xvfb, for llvmpipe).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "FullLanes.h"
#include "automation/Bot.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderList.h"
#include "engine/sdl/SdlScreenshot.h"
#include "session/Session.h"
#include "session/SessionDriver.h"
#include "session/UiPress.h"
#include "session/SettingsCatalog.h"

int main(int argc, char** argv) {
  std::string out, dataDir, shotList;
  int frames = 0, w = 1080, h = 1920;
  unsigned seed = 1;
  bool bot = false, fullLanes = false;
  int pressAt = 0;
  std::string pressName;
  std::string renderer = "software", remoteConfig;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--bot") bot = true;
    else if (a == "--full-lanes") fullLanes = true;
    else if (a == "--out") out = v, ++i;
    else if (a == "--data-dir") dataDir = v, ++i;
    else if (a == "--frames") frames = std::atoi(v), ++i;
    else if (a == "--shots") shotList = v, ++i;
    else if (a == "--seed") seed = unsigned(std::strtoul(v, nullptr, 10)), ++i;
    else if (a == "--size") std::sscanf(v, "%dx%d", &w, &h), ++i;
    else if (a == "--renderer") renderer = v, ++i;
    else if (a == "--remote-config") remoteConfig = v, ++i;
    else if (a == "--press") pressAt = std::atoi(v), pressName = std::string(v).substr(std::string(v).find(':') + 1), ++i;
    else {
      std::fprintf(stderr, "frame_shots: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (out.empty() || frames <= 0) {
    std::fprintf(stderr, "usage: frame_shots --out DIR --frames N --shots A,B,... [--bot] [--seed S] [--full-lanes] [--press FRAME:NAME]\n");
    return 2;
  }
  std::set<int> shots;
  std::stringstream list(shotList);
  for (std::string n; std::getline(list, n, ',');) shots.insert(std::atoi(n.c_str()));
  std::filesystem::create_directories(out);
  if (dataDir.empty()) dataDir = out + "/data";
  brinewick::DefineSettings();
  eng::Settings& settings = eng::Settings::Global();
  for (const char* key : {"time.ntp-servers", "remote.url", "board.url"}) settings.SetCommandLine(key, "");
  eng::Log::SetStderr(false);
  brinewick::Session session({dataDir, seed, remoteConfig});
  if (!session.Boot()) return 1;
  eng::Engine& engine = session.engine();
  eng::sdl::SdlScreenshot shot(settings.Get("assets.dir"), w, h, renderer);
  if (!shot.ok()) return 1;
  shot.ApplyScreen(engine);
  std::optional<brinewick::SessionDriver> driver;
  if (bot) {
    driver.emplace(session, 1.0 / 60.0);
    brinewick::AddBot(*driver);
  }
  std::optional<brinewick::FullLanes> lanes;
  if (fullLanes) lanes.emplace(engine);
  eng::RenderList drawn;
  for (int f = 1; f <= frames; ++f) {
    if (lanes) lanes->BeforeFrame();
    if (pressAt > 0 && f >= pressAt && brinewick::CheckPress(engine, pressName).ok()) {
      brinewick::Press(engine, pressName);
      pressAt = 0;
    }
    if (driver) driver->Run(1);
    else session.Frame(1.0 / 60.0);
    eng::Engine::Scope scope(engine);
    drawn.Build(engine, &shot.drawer()->assets());
    shot.drawer()->Draw(drawn);
    if (shots.count(f) && !eng::sdl::SaveRendererPng(shot.window().renderer(), out + "/frame-" + std::to_string(f) + ".png"))
      return 1;
    shot.drawer()->textures().UploadOnePrepared();
  }
  return 0;
}
