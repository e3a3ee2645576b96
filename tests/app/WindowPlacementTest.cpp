/*
 * Checks the arithmetic that places the window and the file that remembers it, without opening a
 * window. Rectangles describe the window's contents, while borders are the frame around them, so a
 * fit has to leave room for both. The first two tests feed tables of displays and borders to the
 * placing functions and compare exact pixels. The last writes a state, reads it back, then damages
 * the file in several ways.
 */
#include "window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "support/SessionFixture.h"

namespace {

using brinewick::Borders;
using brinewick::ScreenRect;

// The laptop row, worked: 741 usable less a 37 title bar leaves 704 of height, and 704 * 9 / 16 =
// 396 of width. It is centred at (1366 - 396) / 2 = 485, and its contents start at 27 + 37 = 64.
TEST(WindowPlacementTest, TheFirstWindowIsTheLargestPortraitWhoseFrameFits) {
  struct Case {
    const char* what;
    ScreenRect usable;
    Borders borders;
    ScreenRect expected;
  };
  const Case cases[] = {
      // A 1366x768 laptop with a panel at the top: the title bar fits too.
      {"laptop", {0, 27, 1366, 741}, {37, 0, 0, 0}, {485, 64, 396, 704}},
      {"full hd", {0, 0, 1920, 1080}, {30, 1, 1, 1}, {665, 30, 590, 1048}},
      {"no frame", {0, 0, 1366, 768}, {0, 0, 0, 0}, {467, 0, 432, 768}},
      // A display narrower than 9:16 gives the width.
      {"portrait monitor", {1920, 0, 360, 1920}, {20, 0, 0, 0}, {1920, 650, 360, 640}},
  };
  for (const Case& c : cases) {
    ScreenRect r = brinewick::FitPortrait(c.usable, c.borders);
    EXPECT_EQ(r, c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_LE(r.y - c.borders.top, c.usable.y + c.usable.h) << c.what;
    // The contents' y less the top border is where the frame begins, and that must not lie above
    // the usable area.
    EXPECT_GE(r.y - c.borders.top, c.usable.y) << c.what << ": the title bar is on the screen";
    EXPECT_LE(r.y + r.h + c.borders.bottom, c.usable.y + c.usable.h) << c.what;
  }
}

// The unplugged row, worked: no display holds x 4000, so the window goes to the first one, centred
// at (1366 - 600) / 2 = 383. Its height shrinks from 900 to 768 - 30 = 738, to leave room for the
// title bar.
TEST(WindowPlacementTest, ARememberedPlaceOnNoDisplayIsClampedOntoOne) {
  // The second display starts where the first ends, at x 1366, so a window saved at 2000 lies on
  // it and is not moved.
  const std::vector<ScreenRect> displays = {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
  const Borders b{30, 0, 0, 0};
  struct Case {
    const char* what;
    ScreenRect saved;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"on the second display: kept", {2000, 100, 600, 900}, {2000, 100, 600, 900}},
      {"its monitor unplugged", {4000, 100, 600, 900}, {383, 30, 600, 738}},
      {"far above everything", {100, -5000, 500, 500}, {433, 149, 500, 500}},
      {"a sliver grows to the smallest window", {10, 10, 40, 1}, {10, 10, 320, 320}},
  };
  for (const Case& c : cases) {
    ScreenRect r = brinewick::PlaceOnDisplays(c.saved, displays, b);
    EXPECT_EQ(r, c.expected) << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(WindowPlacementTest, ThePlaceSurvivesAWriteAndADamagedFileGivesTheDefault) {
  std::string dir = testing_support::FreshTempDir("place");
  std::string path = dir + "/window.json";
  EXPECT_FALSE(brinewick::LoadWindowState(path)) << "nothing remembered yet";
  ASSERT_TRUE(brinewick::SaveWindowState(path, {{12, 34, 560, 990}, true, {20, 1, 5, 1}}));
  auto back = brinewick::LoadWindowState(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rect, (ScreenRect{12, 34, 560, 990}));
  EXPECT_TRUE(back->fullscreen);
  EXPECT_EQ(back->frame, (Borders{20, 1, 5, 1})) << "the frame it had, so the next launch opens where it was";
  // In turn: JSON cut short, the wrong kind of value, a negative width, bytes that are not JSON,
  // and a negative border beside a good rectangle.
  for (const char* damaged : {"{\"x\": 1", "[]", "{\"x\":0,\"y\":0,\"width\":-5,\"height\":10}", "\x01\x02",
                              "{\"x\":0,\"y\":0,\"width\":5,\"height\":10,\"frame\":{\"top\":-3}}"}) {
    std::ofstream(path, std::ios::trunc) << damaged;
    // Made anew for each damaged text, so the single line expected below belongs to this load
    // alone.
    eng::LogCapture log;
    EXPECT_FALSE(brinewick::LoadWindowState(path)) << damaged;
    EXPECT_EQ(log.Lines().size(), 1u) << damaged;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
