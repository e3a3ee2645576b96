// The first window on a real desktop: Xvfb with openbox drawing frames, the real
// executable, and the screen read back as a picture. The window's frame, title bar
// included, lies inside the work area and is the largest 9:16 window that does; a second
// launch opens exactly where the first window was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/XDesktop.h"
#include "window/WindowPlacement.h"

namespace {

using testing_support::XRect;

struct Desk {
  const char* name;
  int width, height;
  int panelTop;  // pixels openbox keeps for a panel
};

const Desk kDesks[] = {
    {"FullHd", 1920, 1080, 0},
    {"Laptop", 1366, 768, 0},
    {"LaptopWithPanel", 1366, 768, 40},
    {"FiveFour", 1280, 1024, 0},
};

void PrintTo(const Desk& d, std::ostream* os) { *os << d.name; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Inside(const XRect& r, const XRect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}

std::string Show(const XRect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

class WindowWorkAreaTest : public testing::TestWithParam<Desk> {
 protected:
  struct Seen {
    XRect client, frame;
  };

  // Launches the game, waits until its window has settled on its frame and the screen
  // shows that frame (nothing else drawn on the black root), then closes it as SIGTERM
  // does (SDL turns it into a quit, so the place is saved).
  std::optional<Seen> Launch(testing_support::XDesktop& desk, const std::string& dataDir, const std::string& tag) {
    const std::string log = dataDir + "/" + tag + ".log";
    testing_support::ChildProcess game({"env", "DISPLAY=" + desk.display(), "SDL_AUDIODRIVER=dummy", BRINEWICK_EXE,
                                        "--data-dir", dataDir, "--set", "time.ntp-servers=", "--set",
                                        "art.cache-dir=" + dataDir + "/art"},
                                       log);
    std::optional<Seen> seen;
    // A safety net only: on an idle machine this takes about two seconds.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !seen && std::chrono::steady_clock::now() < until && game.Running();) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (ReadAll(log).find("Window: settled at") == std::string::npos) continue;
      std::optional<unsigned long> w = desk.FindWindow("Brinewick");
      std::optional<XRect> client = w ? desk.ClientRect(*w) : std::nullopt;
      std::optional<testing_support::XFrame> f = w ? desk.Frame(*w) : std::nullopt;
      if (!client || !f) continue;
      const XRect frame{client->x - f->left, client->y - f->top, client->w + f->left + f->right,
                        client->h + f->top + f->bottom};
      testing_support::XScreenshot shot = desk.Capture();
      std::optional<XRect> drawn = shot.Drawn();
      if (!drawn || !(*drawn == frame)) continue;  // the resize not drawn yet
      if (std::getenv("BW_KEEP_SHOTS")) shot.SavePpm("/tmp/workarea-" + std::string(GetParam().name) + "-" + tag + ".ppm");
      EXPECT_TRUE(Inside(*drawn, desk.WorkArea())) << tag << ": drawn " << Show(*drawn) << ", work area "
                                                   << Show(desk.WorkArea());
      seen = Seen{*client, frame};
    }
    EXPECT_TRUE(seen) << tag << ": the window never settled; its log:\n" << ReadAll(log);
    game.Stop(20000);
    return seen;
  }
};

TEST_P(WindowWorkAreaTest, TheFrameFitsTheWorkAreaAndARelaunchOpensWhereItWas) {
  const Desk& d = GetParam();
  testing_support::XDesktop desk(d.width, d.height, d.panelTop);
  ASSERT_TRUE(desk.ok()) << "Xvfb and openbox start";
  const XRect area = desk.WorkArea();
  EXPECT_EQ(area.h, d.height - d.panelTop);
  testing_support::TempFolder data("workarea");
  const std::string dir = data.path().string();

  std::optional<Seen> first = Launch(desk, dir, "first");
  ASSERT_TRUE(first);
  const XRect& c = first->client;
  EXPECT_TRUE(Inside(first->frame, area)) << "frame " << Show(first->frame) << ", work area " << Show(area);
  EXPECT_NEAR(double(c.w) / double(c.h), 9.0 / 16.0, 0.004) << Show(c);
  EXPECT_LE(area.h - first->frame.h, 2) << "the largest that fits: " << Show(first->frame);
  EXPECT_LE(std::abs((first->frame.x - area.x) - (area.x + area.w - first->frame.x - first->frame.w)), 1)
      << "centred: " << Show(first->frame);

  std::optional<brinewick::WindowState> saved = brinewick::LoadWindowState(dir + "/window.json");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->rect, (brinewick::ScreenRect{c.x, c.y, c.w, c.h}));

  std::optional<Seen> again = Launch(desk, dir, "again");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->client, c) << "relaunched at " << Show(again->client) << ", was " << Show(c);
  std::optional<brinewick::WindowState> resaved = brinewick::LoadWindowState(dir + "/window.json");
  ASSERT_TRUE(resaved);
  EXPECT_EQ(resaved->rect, saved->rect) << "no drift from launch to launch";
}

INSTANTIATE_TEST_SUITE_P(Desks, WindowWorkAreaTest, testing::ValuesIn(kDesks),
                         [](const testing::TestParamInfo<Desk>& info) { return std::string(info.param.name); });

}  // namespace
