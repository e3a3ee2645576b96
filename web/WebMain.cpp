// The page's entry: settings for a browser, then the game handed to the browser's
// animation frames. The shell (shell.html) has mounted /data on IndexedDB and loaded
// the saved files before main runs.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BrowserPage.h"
#include "PageQuery.h"
#include "WebGame.h"
#include "WebMakers.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "services/PlatformMakers.h"
#include "session/PlatformSetup.h"
#include "session/SettingsCatalog.h"

namespace {

brinewick::web::WebGame* game = nullptr;
int benchFrames = 0;  // ?bench=N: frames to time
std::vector<double> cpuMs, intervalMs;
double lastStart = -1;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// The intervals between the browser's time stamps of the animation frames from the
// `from`th on (the shell records them under ?bench).
EM_JS(int, JsFrameStampCount, (), { return Module.frameStamps ? Module.frameStamps.length : 0; });
EM_JS(double, JsFrameStampInterval, (int at), { return Module.frameStamps[at + 1] - Module.frameStamps[at]; });

int stampsFrom = -1;

// One line for make bench: the CPU a frame takes in the page, the time between the
// game's frames by its own clock (when each began), and between the browser's frame
// stamps (what the display is paced by), p50 and p99, in milliseconds.
void ReportBench() {
  std::vector<double> stampMs;
  for (int i = stampsFrom; i >= 0 && i + 1 < JsFrameStampCount(); ++i) stampMs.push_back(JsFrameStampInterval(i));
  char line[256];
  std::snprintf(line, sizeof line,
                "brinewick-bench frames=%zu cpu-p50=%.2f cpu-p99=%.2f interval-p50=%.2f interval-p99=%.2f "
                "stamp-p50=%.2f stamp-p99=%.2f",
                cpuMs.size(), Percentile(cpuMs, 0.5), Percentile(cpuMs, 0.99), Percentile(intervalMs, 0.5),
                Percentile(intervalMs, 0.99), Percentile(stampMs, 0.5), Percentile(stampMs, 0.99));
  brinewick::web::ConsoleLine(line);
}

void OneFrame() {
  const double startMs = emscripten_get_now();
  const bool more = game->Frame(startMs / 1000.0);
  if (benchFrames > 0 && int(cpuMs.size()) < benchFrames) {
    if (stampsFrom < 0) stampsFrom = JsFrameStampCount() - 1;
    cpuMs.push_back(emscripten_get_now() - startMs);
    if (lastStart >= 0) intervalMs.push_back(startMs - lastStart);
    if (int(cpuMs.size()) == benchFrames) ReportBench();
  }
  lastStart = startMs;
  if (!more) emscripten_cancel_main_loop();
}

uint32_t ClockSeed() {
  return uint32_t(std::chrono::system_clock::now().time_since_epoch().count() | 1);
}

}  // namespace

int main() {
  using namespace brinewick;
  DefineSettings();
  InstallPlatformMakers(web::PageMakers());  // fetch and the Notifications API
  web::PageQuery query = web::ParsePageQuery(web::PageSearch());
  if (query.seed == 0) query.seed = ClockSeed();

  eng::Settings& settings = eng::Settings::Global();
  settings.SetCommandLine("assets.dir", "/assets");
  eng::Log::SetStderrLevel(eng::LogLevel::Warning);
  // The board that serves the page (/play) is the global board, its clock the trusted
  // time; no UDP in a browser, so no NTP. Elsewhere (a plain file server) the device clock.
  const std::string origin = web::ServedByBoard() ? web::PageOrigin() : "";
  settings.SetCommandLine("board.url", origin);
  // As headless: answers within the frame, so the bot's run is a function of the seed;
  // a fetch cannot answer within a frame, so the bot keeps the device clock.
  if (query.bot) settings.SetCommandLine("time.answer-in-frame", "1");
  settings.SetCommandLine("time.ntp-servers", origin.empty() || query.bot ? "" : origin + "/v1/time");
  if (!query.remote.empty()) settings.SetCommandLine("remote.url", web::PageOrigin() + query.remote);
  if (query.bot || query.trace) eng::Trace::Open("-");

  // For the page's tests: the page runs the same with or without isolation.
  web::ConsoleLine(std::string("brinewick-isolated ") + (web::CrossOriginIsolated() ? "1" : "0"));
  benchFrames = query.bench;
  game = new web::WebGame(query);  // lives as long as the page
  if (!game->Start()) return 1;
  emscripten_set_main_loop(OneFrame, 0, 0);
  return 0;
}
