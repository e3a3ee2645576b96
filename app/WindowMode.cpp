#include "WindowMode.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "BackButton.h"
#include "FullLanes.h"
#include "Session.h"
#include "SystemClipboard.h"
#include "WindowRunner.h"
#include "WindowSize.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/sdl/SdlAudio.h"

namespace brinewick {
namespace {

// "WIDTHxHEIGHT" in points; a value that does not read keeps the window's default.
void ApplyWindowSize(const std::string& text, WindowOptions& window) {
  if (std::optional<PixelSize> size = ParseWindowSize(text)) {
    window.width = size->width;
    window.height = size->height;
  } else {
    eng::Log::Warning("window.size: '" + text + "' is not WIDTHxHEIGHT; using " + std::to_string(window.width) +
                      "x" + std::to_string(window.height));
  }
}

}  // namespace

int RunWindowMode(const Options& options, const std::string& dataDir) {
  if (!CheckDisplay()) return 2;  // before anything boots: one line, nothing else
  Session session({dataDir, options.seed, options.remoteConfig});
  if (!session.Boot()) return 2;
  const eng::Settings& settings = eng::Settings::Global();
  // Heard for real only in the window; headless runs keep the recorder.
  auto audio = std::make_unique<eng::sdl::SdlAudio>(settings.Get("assets.dir") + "/sounds");
  eng::sdl::SdlAudio* sound = audio.get();
  session.engine().System<eng::Audio>().SetBackend(std::move(audio));
  SystemClipboard clipboard;  // shared scores reach the desktop's clipboard
  WindowOptions window;
  window.onBack = HandleBack;
  ApplyWindowSize(settings.Get("window.size"), window);
  window.sizeGiven = settings.IsGiven("window.size");
  window.placeFile = dataDir + "/window.json";
  window.maxFrames = std::max(0, settings.GetInt("bench.frames"));
  std::optional<FullLanes> lanes;
  if (settings.GetBool("bench.full-lanes")) lanes.emplace(session.engine());
  int frames = 0;
  window.beforeFrame = [&lanes, &frames, sound](Session&, double) {
    // The clips are made once the first frame is up: making them first kept the window
    // empty for about 70 ms. A sound wanted before then is made when it is played.
    if (frames < 2 && ++frames == 2) sound->Preload();
    if (lanes) lanes->BeforeFrame();
  };
  return RunWindow(session, window);
}

}  // namespace brinewick
