// The real game drawn offscreen in windows of every shape a desktop gives: the field's
// gates and the score stay in the picture, and no button of the screen on show leaves it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "session/UiPress.h"
#include "window/WindowRunner.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlTestKit.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRectMask.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/CoinController.h"
#include "game/gameplay/GatesController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/ScoreController.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"

namespace {

// One window size in pixels. The name labels failures and forms part of the picture's file name.
struct Shape {
  const char* name;
  int width, height;
};
// 0.45, 9:16, 1, 16:9 and 2.4.
const Shape kShapes[] = {{"tall", 432, 960}, {"phone", 540, 960}, {"square", 960, 960},
                         {"landscape", 1280, 720}, {"wide", 1920, 800}};

// The limits are loose so that shading does not matter: (200, 80, 90) passes, while white fails on
// its green and blue.
bool Reddish(sdl_test::Rgb c) { return c.r > 170 && c.g < 120 && c.b < 130; }
bool White(sdl_test::Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
// Compares the channels with each other, not with fixed limits, so a dark (20, 90, 30) passes and
// any grey fails.
bool Greenish(sdl_test::Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; }

struct WindowShapesTest : testing_support::SessionFixture {
  // A member is constructed after the base class but before SetUp, so the variable is set by the
  // time SetUp and the test body run.
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  // The shape last given to Open. Shot, Where, AnyNear, InView and ExpectButtonsInside all measure
  // against it, so Open has to come first.
  Shape shape{};

  // A second launch: the first shows Play alone.
  void Open(const Shape& s) {
    shape = s;
    LaunchIntoGame();
    LaunchIntoGame();
    engine().screen().width = s.width;
    engine().screen().height = s.height;
    Seconds(1.5);
  }
  // Draws the current screen at the window's own size, so one pixel of the picture is one pixel of
  // the window. The name joins shape and screen, as in "tall-start.png", so the shapes of one test
  // do not overwrite each other.
  sdl_test::Picture Shot(const std::string& screen) {
    std::string name = std::string(shape.name) + "-" + screen;
    std::string path = dataDir + "/" + name + ".png";
    brinewick::ScreenshotOptions options;
    options.renderer = "software";
    options.width = shape.width;
    options.height = shape.height;
    // An EXPECT, because ASSERT macros return without a value and cannot stand in a function that
    // returns a Picture. After a failure the function goes on, so callers that read pixels check
    // the picture themselves.
    EXPECT_TRUE(brinewick::RenderScreenshot(*session, 0, path, options)) << name;
    // Set to anything, even an empty value, the variable keeps a copy that outlives the data
    // folder.
    if (std::getenv("BW_KEEP_SHOTS"))
      std::filesystem::copy_file(path, "/tmp/" + name + ".png", std::filesystem::copy_options::overwrite_existing);
    return sdl_test::Picture(path);
  }
  std::string Where(const std::string& what) const {
    return what + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
  }

  // A box of the picture (file coordinates, y down) around a world point.
  bool AnyNear(const sdl_test::Picture& p, eng::Vec3 world, float halfW, float halfH, bool (*test)(sdl_test::Rgb)) {
    eng::Camera* cam = eng::Camera::main();
    eng::Vec2 s = cam->WorldToScreenPoint(world);
    // Pixels per world unit. At 540x960 the view is 19.2 units high, which gives 50, so a gate's
    // box of 1.6 by 0.4 reaches 80 pixels sideways and 20 up and down.
    float perUnit = float(shape.height) / cam->viewSize().y;
    int x0 = std::max(0, int(s.x - halfW * perUnit)), x1 = std::min(p.width(), int(s.x + halfW * perUnit));
    // Screen y grows upwards and picture rows grow downwards, hence the subtraction: y 700 in a
    // 960-pixel picture is row 260. Clamping cuts a box that crosses an edge, and one wholly
    // outside leaves the loops empty.
    int y0 = std::max(0, int(float(p.height()) - s.y - halfH * perUnit));
    int y1 = std::min(p.height(), int(float(p.height()) - s.y + halfH * perUnit));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (test(p.At(x, y))) return true;
    return false;
  }
  // Height is checked over halfH both ways, but width just at the centre line: top and bottom
  // share the same x.
  bool InView(eng::Vec3 world, float halfH) {
    eng::Camera* cam = eng::Camera::main();
    eng::Vec2 top = cam->WorldToScreenPoint(world + eng::Vec3{0, halfH, 0});
    eng::Vec2 bottom = cam->WorldToScreenPoint(world - eng::Vec3{0, halfH, 0});
    return bottom.y >= 0 && top.y <= float(shape.height) && top.x >= 0 && top.x <= float(shape.width);
  }

  // Every button a player could see now lies wholly inside the window; one under a mask
  // is clipped by it, so the mask must.
  void ExpectButtonsInside(const std::string& screen) {
    // Allows one pixel of rounding on each side: in a 540-pixel window a button may span from -1
    // to 541.
    const float w = float(shape.width) + 1, h = float(shape.height) + 1;
    auto inside = [&](eng::Rect r) { return r.x >= -1 && r.y >= -1 && r.x + r.width <= w && r.y + r.height <= h; };
    int checked = 0;
    std::vector<eng::UiButton*> buttons;
    engine().ForEachObject([&buttons](eng::GameObject& o) {
      if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
      if (auto* b = o.GetComponent<eng::UiButton>()) buttons.push_back(b);
    });
    for (eng::UiButton* b : buttons) {
      auto* rt = b->gameObject().GetComponent<eng::RectTransform>();
      // Skipped buttons do not count towards the minimum at the end.
      if (!rt || !b->enabled()) continue;
      eng::GameObject* target = &b->gameObject();
      if (auto* mask = target->GetComponentInParent<eng::UiRectMask>()) target = &mask->gameObject();
      eng::Rect r = target->GetComponent<eng::RectTransform>()->screenRect();
      // w already holds one extra pixel, so w - 2 is the window's width less one: at 540 wide, 539
      // and up counts as full. Both directions must be full, so a mere full-width bar is still
      // checked.
      if (r.width >= w - 2 && r.height >= h - 2) continue;  // a full-window dimmer
      ++checked;
      EXPECT_TRUE(inside(r)) << Where(screen + ": '" + target->name() + "'") << " is at " << r.x << "," << r.y << " "
                             << r.width << "x" << r.height;
    }
    // Without a minimum, a screen that failed to open would pass with nothing checked. Buttons
    // under one mask count separately.
    EXPECT_GE(checked, 3) << Where(screen);
  }
};

// Each shape goes through start, run, end and shop in that order, since each screen is reached
// from the one before. A failed ASSERT leaves the whole test, so the remaining shapes are not
// tried.
TEST_F(WindowShapesTest, EveryScreenFitsEveryShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    Open(s);
    sdl_test::Picture start = Shot("start");
    ASSERT_TRUE(start.ok());
    ASSERT_EQ(start.width(), s.width);
    ASSERT_EQ(start.height(), s.height);
    ExpectButtonsInside("start");
    auto* play = engine().Find("PlayButton");
    ASSERT_NE(play, nullptr);
    eng::Rect pr = play->GetComponent<eng::RectTransform>()->screenRect();
    bool green = false;
    // Turns the button's rectangle into picture rows: y 200 and height 100 in a 960-pixel window
    // are rows 660 to 759. Every second pixel is sampled, and the first green one ends both loops.
    for (int y = int(s.height - pr.y - pr.height); y < int(s.height - pr.y) && !green; y += 2)
      for (int x = int(pr.x); x < int(pr.x + pr.width) && !green; x += 2) green = Greenish(start.At(x, y));
    EXPECT_TRUE(green) << Where("the play button is drawn where it is pressed");

    ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
    Seconds(1.5);
    MainGameManager& gm = *engine().FindObjectOfType<MainGameManager>();
    sdl_test::Picture run = Shot("run");
    // Two separate questions: InView asks whether the position falls in the window, AnyNear
    // whether something of the right colour was really drawn there.
    for (auto* gate : {gm.gatesUp.Get(), gm.gatesDown.Get()}) {
      eng::Vec3 at = gate->transform().position();
      EXPECT_TRUE(InView(at, 0.4f)) << Where(gate->gameObject().name());
      EXPECT_TRUE(AnyNear(run, at, 1.6f, 0.4f, Reddish)) << Where(gate->gameObject().name() + " drawn");
    }
    eng::Vec3 score = gm._scoreText->transform().position();
    EXPECT_TRUE(InView(score, 0.57f)) << Where("the score");
    EXPECT_TRUE(AnyNear(run, score, 0.6f, 0.6f, White)) << Where("the score drawn");
    for (auto* coin : {gm.coinUpController.Get(), gm.coinDownController.Get()})
      EXPECT_TRUE(InView(coin->transform().position(), 0.5f)) << Where(coin->gameObject().name());
    // The sharks start at the portrait frame's sides at every shape: one run at every window.
    EXPECT_FLOAT_EQ(gm.upRightSpawnPoint->transform().position().x, 6.3f) << Where("the right corners");
    // At 540x960 the view is 10.8 units wide, so 6.3 lies 0.9 beyond its side edge.
    EXPECT_FLOAT_EQ(gm.upLeftSpawnPoint->transform().position().x, -6.3f) << Where("the left corners");

    // Puts the first truck prefab right on the character, so the run ends without waiting for a
    // chance hit.
    engine().Instantiate(gm.truckPrefabs.front(), gm._charController->transform().position());
    Seconds(3);
    // The picture is not read here, but Shot still checks that the screen renders.
    Shot("end");
    ExpectButtonsInside("end");

    Seconds(1);
    ASSERT_TRUE(brinewick::Press(engine(), "SkinsButton")) << Where("the shop's button");
    Seconds(1.5);
    Shot("shop");
    ExpectButtonsInside("shop");
    // ExpectButtonsInside passes over inactive buttons, so a hidden close button would go
    // unnoticed there; this asks for it by name.
    for (const char* name : {"ShopCloseButton"}) {
      auto* obj = engine().Find(name);
      ASSERT_NE(obj, nullptr);
      EXPECT_TRUE(obj->activeInHierarchy()) << Where(name);
    }
  }
}

// The field's layout and the canvases' scale on a 9:16 window are what they were before
// windows of other shapes: the same numbers as a phone.
TEST_F(WindowShapesTest, PortraitKeepsThePhoneLayout) {
  // Index 1 is the 540x960 entry, so reordering kShapes would break this test.
  Open(kShapes[1]);
  eng::Camera* cam = eng::Camera::main();
  EXPECT_NEAR(cam->orthographicSize, 9.6f, 1e-4f);
  EXPECT_NEAR(cam->viewSize().x, 10.8f, 1e-3f);
  MainGameManager& gm = *engine().FindObjectOfType<MainGameManager>();
  EXPECT_NEAR(gm.upRightSpawnPoint->transform().position().x, 6.3f, 1e-4f);
  auto* play = engine().Find("PlayButton")->GetComponent<eng::RectTransform>();
  eng::Rect r = play->canvasRect();
  // The window's middle is at pixel 270, so this 540 is in canvas units, not window pixels.
  EXPECT_NEAR(r.x + r.width / 2, 540, 0.5f);
}

// A window dragged to a sliver, then to a wide band and back: the layout stays finite,
// and a tap in the run is still a tap.
TEST_F(WindowShapesTest, ASliverOfAWindowNeitherCrashesNorLosesATap) {
  eng::TraceCapture trace;
  Open(kShapes[1]);
  ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
  Seconds(1);
  const Shape slivers[] = {{"sliver", 40, 900}, {"band", 2000, 30}, {"dot", 1, 1}, {"phone", 540, 960}};
  for (const Shape& s : slivers) {
    SCOPED_TRACE(s.name);
    // Only the engine's screen changes; the fixture's shape stays at the phone's, so the picture
    // and view helpers do not fit this loop.
    engine().screen().width = s.width;
    engine().screen().height = s.height;
    // The trace has been collecting since before the launch, so the tap is judged by the
    // difference. Exactly one more is wanted: a tap counted twice fails as well as a lost one.
    size_t taps = trace.Events("tap").size();
    Frames(2);
    engine().input().InjectTap({float(s.width) / 2, float(s.height) / 2}, true);
    Frames(2);
    EXPECT_EQ(trace.Events("tap").size(), taps + 1);
    eng::Camera* cam = eng::Camera::main();
    EXPECT_TRUE(std::isfinite(cam->viewSize().x) && cam->viewSize().x > 0);
    // Holds the canvas's transform, whatever the variable's name suggests.
    auto* play = engine().Find("FrontEndCanvas")->GetComponent<eng::RectTransform>();
    eng::Rect r = play->rect();
    EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height));
  }
}

}  // namespace

namespace {

// The end screen's bubbles are round at every shape: each ring's drawn pixels make a box
// as wide as it is high, where its square says.
TEST_F(WindowShapesTest, TheBackdropsRingsKeepTheirShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    Open(s);
    ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
    Seconds(1);
    MainGameManager& gm = *engine().FindObjectOfType<MainGameManager>();
    engine().Instantiate(gm.truckPrefabs.front(), gm._charController->transform().position());
    Seconds(4);  // the end screen faded in
    sdl_test::Picture p = Shot("rings");
    for (const char* name : {"BackdropBubble4", "BackdropBubble6", "BackdropBubble7"}) {
      SCOPED_TRACE(name);
      eng::GameObject* ring = engine().Find(name);
      ASSERT_NE(ring, nullptr);
      eng::Rect r = ring->GetComponent<eng::RectTransform>()->screenRect();
      // Four spare pixels on each side let a ring drawn larger than its rectangle show up as
      // larger, instead of being cut to the expected size.
      const int x0 = int(r.x) - 4, x1 = int(r.x + r.width) + 4;
      const int y0 = p.height() - int(r.y + r.height) - 4, y1 = p.height() - int(r.y) + 4;
      ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= p.width() && y1 <= p.height()) << "inside the window";
      const sdl_test::Rgb back = p.At((x0 + x1) / 2, (y0 + y1) / 2);  // the ring's hole
      // The box starts inside out, so the first differing pixel sets all four sides. If none
      // differs, bx1 stays at -1 and the check after the loops fails.
      int bx0 = x1, by0 = y1, bx1 = -1, by1 = -1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const sdl_test::Rgb c = p.At(x, y);
          // Differences of 3, 4 and 4 add up to 11 and count as background; 4, 4 and 4 make 12 and
          // count as ring.
          if (std::abs(c.r - back.r) + std::abs(c.g - back.g) + std::abs(c.b - back.b) < 12) continue;
          bx0 = std::min(bx0, x), by0 = std::min(by0, y), bx1 = std::max(bx1, x), by1 = std::max(by1, y);
        }
      ASSERT_GE(bx1, bx0) << "the ring is drawn";
      // Both ends belong to the ring, hence the 1: columns 10 to 109 are 100 pixels.
      const float w = float(bx1 - bx0 + 1), h = float(by1 - by0 + 1);
      EXPECT_NEAR(w / h, 1.0f, 0.08f) << w << "x" << h;
      // For a 100-pixel square the tolerance is 18. Roundness alone would also accept a ring of
      // the wrong size.
      EXPECT_NEAR(w, r.width, 0.15f * r.width + 3) << "where its square says";
    }
  }
}

}  // namespace
