#pragma once
// What the page's address asks for: index.html?seed=N&bot=1&runs=2. Pure parsing, so
// the native tests check it without a browser.
#include <cstdint>
#include <string>
#include <string_view>

namespace brinewick::web {

struct PageQuery {
  uint32_t seed = 0;  // 0: a fresh seed from the clock
  bool bot = false;   // the bot plays, fast, and the page prints the trace
  int runs = 0;       // with the bot: stop after this many finished runs
  bool trace = false; // the trace lines on the console (always with the bot)
  int bench = 0;      // with the bot: play at real pace and report this many frames' times
  // "opengl" (WebGL, at the device's pixel ratio; SDL's software renderer where the
  // browser has no WebGL) or "software" (SDL's, in CSS pixels).
  std::string renderer = "opengl";
  // The remote values document, a path on the page's own origin ("/values.json").
  std::string remote;
};

// "?seed=7&bot=1" or "seed=7&bot=1"; unknown keys, bad numbers and a remote that is no
// plain path ("/" then letters, digits, "-_./") are ignored.
PageQuery ParsePageQuery(std::string_view search);

}  // namespace brinewick::web
