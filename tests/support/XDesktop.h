#pragma once
// A real X desktop for a test: Xvfb on a display it picks itself (-displayfd, so tests
// running at once never meet), a black root, and openbox managing the windows. Asked
// through Xlib as a player's desktop tools would: the work area, a window's client rect
// and frame, and the whole screen as a picture. Both servers stop with the object.
#include <memory>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace testing_support {

struct XRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const XRect&) const = default;
};

struct XFrame {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct XRgb {
  int r = 0, g = 0, b = 0;
};

class XScreenshot {
 public:
  XScreenshot(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  XRgb At(int x, int y) const;
  void Set(int x, int y, XRgb c);
  // The box round every pixel that is not the black root.
  std::optional<XRect> Drawn() const;
  bool SavePpm(const std::string& path) const;

 private:
  int w_, h_;
  std::unique_ptr<unsigned char[]> rgb_;
};

class XDesktop {
 public:
  // panelTop: openbox keeps that many pixels at the top for a panel (a work area
  // smaller than the screen, as a desktop with a top bar has).
  XDesktop(int width, int height, int panelTop = 0);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // ":N" once both servers answer; empty when they did not start.
  const std::string& display() const { return display_; }
  bool ok() const { return !display_.empty(); }

  XRect WorkArea();
  // The first top-level client window whose title is `title`.
  std::optional<unsigned long> FindWindow(const std::string& title);
  std::optional<XRect> ClientRect(unsigned long window);
  std::optional<XFrame> Frame(unsigned long window);
  XScreenshot Capture();

 private:
  bool WaitForWindowManager();

  TempFolder folder_{"xdesktop"};
  ChildProcess xvfb_;
  ChildProcess wm_;
  std::string display_;
  void* x_ = nullptr;  // the Display*, kept out of this header with Xlib's macros
};

}  // namespace testing_support
