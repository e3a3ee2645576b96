#include "WindowMode.h"

#include "BackButton.h"
#include "Session.h"
#include "WindowRunner.h"
#include "engine/Settings.h"
#include "engine/sdl/SdlAudio.h"

namespace brinewick {

int RunWindowMode(const Options& options, const std::string& dataDir) {
  if (!CheckDisplay()) return 2;  // before anything boots: one line, nothing else
  Session session({dataDir, options.seed, options.remoteConfig});
  if (!session.Boot()) return 2;
  // Heard for real only in the window; headless runs keep the recorder.
  session.engine().audio().SetBackend(eng::sdl::MakeSdlAudio(eng::Settings::Global().Get("assets.dir") + "/sounds"));
  WindowOptions window;
  window.onBack = HandleBack;
  return RunWindow(session, window);
}

}  // namespace brinewick
