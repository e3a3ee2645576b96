/*
 * Runs a virtual X server with openbox on it and answers questions about the windows there through
 * one Xlib connection. The constructor starts Xvfb, learns the display number from its log,
 * connects, starts openbox and waits for its properties on the root window; display_ is set only
 * when all of that worked. The queries read window manager properties or walk the window tree, and
 * report positions in root coordinates. Capture copies the root window into an XScreenshot, a
 * plain RGB buffer that needs no X connection afterwards.
 */
#include "support/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;
// Generous: the servers start in well under a second on an idle machine.
constexpr auto kStartWait = std::chrono::seconds(20);

// The header holds the connection as void*; this gives it its type back.
Display* Dpy(void* x) { return static_cast<Display*>(x); }

// Empty when the property is missing or its items are not 32 bits wide, so callers check the size
// before indexing. At most 64 items are read.
std::vector<long> CardinalProperty(Display* d, Window w, const char* name) {
  std::vector<long> out;
  // True means look up only: a name no client has used yet gives 0 instead of a new atom.
  Atom atom = XInternAtom(d, name, True);
  if (atom == 0) return out;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, atom, 0, 64, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    // Xlib hands out 32-bit items as an array of long, even where long has 64 bits, so reading
    // them as int32_t would go wrong there.
    const long* values = reinterpret_cast<const long*>(data);
    out.assign(values, values + count);
  }
  if (data) XFree(data);
  return out;
}

std::string Title(Display* d, Window w) {
  char* name = nullptr;
  std::string out;
  if (XFetchName(d, w, &name) && name) out = name;
  if (name) XFree(name);
  return out;
}

// Depth first, a window before its children. The whole tree is walked because a window manager
// puts client windows inside frames of its own, so they are not direct children of the root.
std::optional<Window> Search(Display* d, Window w, const std::string& title) {
  if (Title(d, w) == title) return w;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < n && !found; ++i) found = Search(d, children[i], title);
  if (children) XFree(children);
  return found;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// openbox's own configuration with the top margin a panel would take.
std::string OpenboxConfig(const std::string& folder, int panelTop) {
  std::string rc = ReadAll("/etc/xdg/openbox/rc.xml");
  const std::string from = "<margins>\n  <top>0</top>";
  // Works by exact text. If the margins are written differently in the file, the copy stays as it
  // was and no space is kept for a panel.
  if (size_t at = rc.find(from); at != std::string::npos)
    rc.replace(at, from.size(), "<margins>\n  <top>" + std::to_string(panelTop) + "</top>");
  const std::string path = folder + "/rc.xml";
  std::ofstream(path) << rc;
  return path;
}

}  // namespace

// The trailing parentheses zero the buffer, so a new picture is all black. The sizes are widened
// before multiplying to keep the product out of int.
XScreenshot::XScreenshot(int w, int h) : w_(w), h_(h), rgb_(new unsigned char[size_t(w) * size_t(h) * 3]()) {}

// Rows follow each other from the top, three bytes a pixel: in a picture 100 wide, (2, 1) starts
// at byte (100 + 2) * 3 = 306. Neither At nor Set checks its range; x and y must lie inside the
// picture.
XRgb XScreenshot::At(int x, int y) const {
  const unsigned char* p = &rgb_[(size_t(y) * size_t(w_) + size_t(x)) * 3];
  return {p[0], p[1], p[2]};
}

void XScreenshot::Set(int x, int y, XRgb c) {
  unsigned char* p = &rgb_[(size_t(y) * size_t(w_) + size_t(x)) * 3];
  p[0] = (unsigned char)c.r;
  p[1] = (unsigned char)c.g;
  p[2] = (unsigned char)c.b;
}

// The box starts inside out, so the first drawn pixel sets all four edges. A lone pixel at (5, 7)
// gives {5, 7, 1, 1}; if x1 is still -1 at the end, nothing was drawn.
std::optional<XRect> XScreenshot::Drawn() const {
  int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      XRgb c = At(x, y);
      if (c.r + c.g + c.b == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return std::nullopt;
  return XRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool XScreenshot::SavePpm(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w_ << " " << h_ << "\n255\n";
  // The buffer already has the layout P6 wants, red, green and blue bytes row by row, so it goes
  // out in one piece.
  out.write(reinterpret_cast<const char*>(rgb_.get()), std::streamsize(size_t(w_) * size_t(h_) * 3));
  return bool(out);
}

XDesktop::XDesktop(int width, int height, int panelTop) {
  const std::string log = (folder_.path() / "xvfb.log").string();
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd: the server takes a free display and writes its number to our output.
  xvfb_.Start({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-br", "-nolisten", "tcp"}, log);
  std::string number;
  // The number arrives in the log among possible messages, so only a line made wholly of digits
  // counts: "99" becomes ":99". The wait ends early if the server exits.
  for (auto until = Clock::now() + kStartWait; number.empty() && Clock::now() < until && xvfb_.Running();) {
    std::istringstream lines(ReadAll(log));
    for (std::string line; std::getline(lines, line) && number.empty();)
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) number = line;
    if (number.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (number.empty()) return;
  const std::string display = ":" + number;
  x_ = XOpenDisplay(display.c_str());
  if (!x_) return;
  // env sets DISPLAY for openbox alone and leaves the test's own environment untouched.
  wm_.Start({"env", "DISPLAY=" + display, "openbox", "--config-file", OpenboxConfig(folder_.path().string(), panelTop)},
            (folder_.path() / "openbox.log").string());
  if (WaitForWindowManager()) display_ = display;
}

XDesktop::~XDesktop() {
  // Closed while the server still runs: Xlib ends the whole process by default when it finds its
  // connection lost.
  if (x_) XCloseDisplay(Dpy(x_));
  wm_.Stop();
  xvfb_.Stop();
}

bool XDesktop::WaitForWindowManager() {
  Display* d = Dpy(x_);
  for (auto until = Clock::now() + kStartWait; Clock::now() < until && wm_.Running();) {
    // The work area comes with the check window once openbox has set up the screen.
    if (!CardinalProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK").empty() &&
        CardinalProperty(d, DefaultRootWindow(d), "_NET_WORKAREA").size() >= 4)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Like the other queries, this hands x_ straight to Xlib, so check ok() first: x_ is null when the
// server did not come up.
XRect XDesktop::WorkArea() {
  Display* d = Dpy(x_);
  std::vector<long> v = CardinalProperty(d, DefaultRootWindow(d), "_NET_WORKAREA");
  if (v.size() < 4) return {0, 0, DisplayWidth(d, 0), DisplayHeight(d, 0)};
  // The property holds x, y, width and height for each desktop; these are the first desktop's. An
  // 800 by 600 screen with a panelTop of 30 gives {0, 30, 800, 570}.
  return {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
}

std::optional<unsigned long> XDesktop::FindWindow(const std::string& title) {
  Display* d = Dpy(x_);
  std::optional<Window> w = Search(d, DefaultRootWindow(d), title);
  if (!w) return std::nullopt;
  return static_cast<unsigned long>(*w);
}

std::optional<XRect> XDesktop::ClientRect(unsigned long window) {
  Display* d = Dpy(x_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, Window(window), &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the frame once openbox manages
  // the window. Translating the client's own (0, 0) to the root gives its place on the screen.
  XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return XRect{x, y, a.width, a.height};
}

std::optional<XFrame> XDesktop::Frame(unsigned long window) {
  std::vector<long> v = CardinalProperty(Dpy(x_), Window(window), "_NET_FRAME_EXTENTS");
  if (v.size() < 4) return std::nullopt;
  // The property lists left, right, top, bottom, the same order as XFrame's fields.
  return XFrame{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
}

XScreenshot XDesktop::Capture() {
  Display* d = Dpy(x_);
  const int w = DisplayWidth(d, 0), h = DisplayHeight(d, 0);
  XScreenshot shot(w, h);
  XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  // A failed grab returns the black picture, in which Drawn finds nothing.
  if (!image) return shot;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      // At the screen's depth of 24 a pixel is packed as 0xRRGGBB: 0x336699 splits into 51, 102
      // and 153.
      shot.Set(x, y, {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
    }
  XDestroyImage(image);
  return shot;
}

}  // namespace testing_support
