// The page's entry: settings for a browser, then the game handed to the browser's
// animation frames. The shell (shell.html) has mounted /data on IndexedDB and loaded
// the saved files before main runs.
#include <emscripten.h>

#include <chrono>
#include <cstdio>

#include "BrowserPage.h"
#include "PageQuery.h"
#include "WebGame.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "services/PlatformMakers.h"
#include "session/PlatformSetup.h"
#include "session/SettingsCatalog.h"

namespace {

brinewick::web::WebGame* game = nullptr;

void OneFrame() {
  const double now = emscripten_get_now() / 1000.0;
  if (!game->Frame(now)) emscripten_cancel_main_loop();
}

uint32_t ClockSeed() {
  return uint32_t(std::chrono::system_clock::now().time_since_epoch().count() | 1);
}

}  // namespace

int main() {
  using namespace brinewick;
  DefineSettings();
  InstallPlatformMakers({});  // no libcurl, no D-Bus in a page
  web::PageQuery query = web::ParsePageQuery(web::PageSearch());
  if (query.seed == 0) query.seed = ClockSeed();

  eng::Settings& settings = eng::Settings::Global();
  settings.SetCommandLine("assets.dir", "/assets");
  settings.SetCommandLine("time.ntp-servers", "");  // no UDP in a browser: the device clock
  eng::Log::SetStderrLevel(eng::LogLevel::Warning);
  // As headless: answers within the frame, so the bot's run is a function of the seed.
  if (query.bot) settings.SetCommandLine("time.answer-in-frame", "1");
  if (query.bot || query.trace) eng::Trace::Open("-");

  game = new web::WebGame(query);  // lives as long as the page
  if (!game->Start()) return 1;
  emscripten_set_main_loop(OneFrame, 0, 0);
  return 0;
}
