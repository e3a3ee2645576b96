#include "BrowserPage.h"

#include <emscripten.h>

#include <cstdlib>

namespace brinewick::web {
namespace {

EM_JS(char*, JsPageSearch, (), {
  return allocateUTF8(location.search || "");
});

EM_JS(void, JsSaveDataFolder, (), {
  if (Module.syncing) { Module.syncAgain = true; return; }
  Module.syncing = true;
  const done = (err) => {
    Module.syncing = false;
    console.log(err ? "brinewick-saved failed " + err : "brinewick-saved ok");
    if (Module.onSaved) Module.onSaved(!err);
    if (Module.syncAgain) { Module.syncAgain = false; _BrinewickSaveAgain(); }
  };
  FS.syncfs(false, done);
});

EM_JS(void, JsShowGame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, JsConsoleLine, (const char* line), {
  console.log(UTF8ToString(line));
});

}  // namespace

std::string PageSearch() {
  char* raw = JsPageSearch();
  std::string s = raw ? raw : "";
  std::free(raw);
  return s;
}

void SaveDataFolder() { JsSaveDataFolder(); }
void ShowGame() { JsShowGame(); }
void ConsoleLine(const std::string& line) { JsConsoleLine(line.c_str()); }

}  // namespace brinewick::web

extern "C" EMSCRIPTEN_KEEPALIVE void BrinewickSaveAgain() { brinewick::web::SaveDataFolder(); }
