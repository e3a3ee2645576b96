/*
 * Wraps EM_JS functions that read the page's address and call the hooks kept on Module. Strings
 * come back as heap copies, which Taken turns into std::string. Saving is the part with state:
 * Module.syncing and Module.syncAgain keep one sync running at a time, and a save asked for
 * meanwhile re-enters through the exported BrinewickSaveAgain.
 */
#include "BrowserPage.h"

#include <emscripten.h>

#include <cstdlib>

namespace brinewick::web {
namespace {

EM_JS(char*, JsPageSearch, (), {
  return allocateUTF8(location.search || "");
});

EM_JS(char*, JsPageOrigin, (), {
  return allocateUTF8(location.origin || "");
});

EM_JS(int, JsCrossOriginIsolated, (), {
  return self.crossOriginIsolated ? 1 : 0;
});

EM_JS(int, JsServedByBoard, (), {
  return location.pathname.startsWith("/play/") ? 1 : 0;
});

// Calls made during a sync collapse into one more: three of them just leave syncAgain set. done
// clears syncing before it starts that save, or the new call would only set the flag again.
EM_JS(void, JsSaveDataFolder, (), {
  if (Module.syncing) { Module.syncAgain = true; return; }
  Module.syncing = true;
  const done = (err) => {
    Module.syncing = false;
    if (Module.syncAgain) { Module.syncAgain = false; _BrinewickSaveAgain(); }
    if (Module.syncing) return;  // a later save is on its way: the lines wait for it
    if (Module.releaseLines) Module.releaseLines();
    console.log(err ? "brinewick-saved failed " + err : "brinewick-saved ok");
    if (Module.onSaved) Module.onSaved(!err);
  };
  FS.syncfs(false, done);
});

EM_JS(void, JsShowGame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, JsConsoleLine, (const char* line), {
  (Module.line || console.log)(UTF8ToString(line));
});

// A string the page made (allocateUTF8), taken over and freed.
std::string Taken(char* raw) {
  std::string s = raw ? raw : "";
  std::free(raw);
  return s;
}

}  // namespace

std::string PageSearch() { return Taken(JsPageSearch()); }

std::string PageOrigin() { return Taken(JsPageOrigin()); }

bool CrossOriginIsolated() { return JsCrossOriginIsolated() != 0; }
bool ServedByBoard() { return JsServedByBoard() != 0; }

void SaveDataFolder() { JsSaveDataFolder(); }
void ShowGame() { JsShowGame(); }
void ConsoleLine(const std::string& line) { JsConsoleLine(line.c_str()); }

}  // namespace brinewick::web

extern "C" EMSCRIPTEN_KEEPALIVE void BrinewickSaveAgain() { brinewick::web::SaveDataFolder(); }
