#pragma once
// The game in a window, and the real frame as a PNG without one.
//
// Escape (or a gamepad's B / Back) goes to WindowOptions::onBack: the caller closes the
// top panel there and returns true, or returns false (nothing left to close: the start
// or end screen) and the window asks "Quit?" (DesktopControls). Without an onBack,
// Escape closes the window. The window's close button quits at once.
#include <functional>
#include <string>

namespace eng {
class TraceSinks;
}
namespace eng::sdl {
class GlProbe;
}

namespace brinewick {

class Session;

struct WindowOptions {
  int width = 540;  // window points; the drawable may have more pixels (HiDPI)
  int height = 960;
  std::string renderer = "auto";  // "auto", "opengl", "software"
  eng::sdl::GlProbe* glProbe = nullptr;  // started before the boot, for "auto"; null: asked then
  bool vsync = true;
  std::string assetsDir;  // empty: the assets.dir setting
  // Where the window's place is remembered (WindowMemory); empty: nowhere. sizeGiven:
  // width and height were asked for and win; otherwise the remembered place, else the
  // largest portrait window the display holds.
  std::string placeFile;
  bool sizeGiven = true;
  // Where rasterised art is kept between launches (eng::sdl::ArtCache); empty: nowhere.
  std::string artCache;
  std::function<bool(Session&)> onBack;
  // Optional: before every drawn frame that steps (with its real time), and a way to end
  // the loop (a scripted quit), asked once a frame.
  std::function<void(Session&, double dt)> beforeFrame;
  // Optional, run once: after the first present, or before the first step or watched
  // replay should one come first. What the first picture does not need starts there.
  std::function<void(Session&)> afterFirstPicture;
  // One fixed step of the caller's own driver (a script, the bot); empty: Session::Frame.
  std::function<void()> step;
  std::function<bool(Session&)> shouldQuit;
  int maxFrames = 0;  // 0: until closed
  // The window closes when a watched replay ends (--replay in the window).
  bool quitAfterReplay = false;
  // Where a watched replay's own trace lines go (tests); by default nowhere, so the
  // game's trace holds the game's lines only.
  eng::TraceSinks* replayTrace = nullptr;
};

// Opens the window and plays the booted session in it until the window closes. The game
// steps at a fixed 1/60 s from an accumulator of real time (FixedStepClock); the frame
// loop runs at the display's rate and draws the last step blended toward the one before
// it (FrameBlend). A tap goes into the input queue as it arrives and applies at the next
// step. Minimised or without focus the engine is paused (and resumed on return). Exit status: 0 closed, 2 no display (one
// line on stderr pointing to --headless), 1 the window would not open.
int RunWindow(Session& session, const WindowOptions& options);
// False, after the one line on stderr, when there is no display to open a window on.
bool CheckDisplay();

struct ScreenshotOptions {
  int width = 1080;  // pixels of the picture, which is also the session's screen
  int height = 1920;
  double dt = 1.0 / 60.0;
  std::string renderer = "auto";
  std::string assetsDir;  // empty: the assets.dir setting
  // One frame of the caller's own driver (a script, the bot); empty: Session::Frame(dt).
  std::function<void()> step;
};

// Steps the booted session llround(atSeconds / dt) frames from where it is (session time
// atSeconds for a fresh one) at the picture's screen size, then draws that frame offscreen
// and saves it as a PNG. False, with a log line, when video or the file fails.
bool RenderScreenshot(Session& session, double atSeconds, const std::string& pngPath,
                      const ScreenshotOptions& options = {});

}  // namespace brinewick
