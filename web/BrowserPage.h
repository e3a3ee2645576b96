#pragma once
// The few things the page itself knows: its address, the saved files' IndexedDB and
// the loading bar. JavaScript behind them (emscripten's EM_JS).
#include <string>

namespace brinewick::web {

std::string PageSearch();  // location.search, "?seed=7&bot=1" or ""
// The page's address up to its path ("http://127.0.0.1:8080"): the board that serves it.
std::string PageOrigin();
// Whether the page has cross-origin isolation (it needs none: it runs on one thread).
bool CrossOriginIsolated();
// Whether the page was served as a page of the board's (/play/...), which answers /v1.
bool ServedByBoard();
// Writes the data folder's files to IndexedDB in the background; a later call waits
// for the one before it.
void SaveDataFolder();
// The page's loading cover comes down: the first frame is drawn.
void ShowGame();
// One line on the browser's console, whatever stdout is buffering.
void ConsoleLine(const std::string& line);

}  // namespace brinewick::web
