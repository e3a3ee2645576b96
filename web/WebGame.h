#pragma once
// The game in the page: one object that the browser's animation frames step
// (emscripten_set_main_loop), never a loop of its own. Each frame: the taps that
// arrived, the fixed 1/60 s steps its real time is worth (FixedStepClock), the picture
// blended between the last two steps (FrameBlend). With the bot (?bot=1) it plays many
// steps a frame, writes the trace to the console and, after the runs asked for, the
// last replay as one base64 line; then the page plays on without the bot, the player's
// again, and says when the end screen has settled and the board's queue has gone out
// ("brinewick-settled").
#include <memory>
#include <string>

#include "PageQuery.h"

namespace brinewick::web {

inline constexpr const char* kDataDir = "/data";  // IndexedDB behind it (the page's shell)

class WebGame {
 public:
  explicit WebGame(PageQuery query);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // The session booted, the window open; false after a console line when not.
  bool Start();
  // One animation frame; false once the page's session is over.
  bool Frame(double nowSeconds);

 private:
  struct Parts;
  void FinishBotRuns();
  // After the bot's runs: true once the end screen has settled and the board's queue
  // is sent (or given up on), with a console line.
  bool Settled(double now);
  PageQuery query_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace brinewick::web
