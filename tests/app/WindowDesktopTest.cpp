// The real window (offscreen driver) as a desktop player meets it: Escape asks before
// quitting, Enter then quits, the close button quits at once, and the window's place is
// remembered for the next launch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/BackButton.h"
#include "window/WindowPlacement.h"
#include "window/WindowRunner.h"
#include "engine/core/Engine.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"

namespace {

// The driver variable is a member, so it is set before a test's body opens a window and stays set
// until the fixture is destroyed.
struct WindowDesktopTest : testing_support::SessionFixture {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};

  // The place file sits in the test's own data folder, so one test's window does not move
  // another's. With sizeGiven false the size comes from that file or, when there is none, from the
  // portrait default. Without vsync the loop does not wait for a display.
  brinewick::WindowOptions Options() {
    brinewick::WindowOptions o;
    o.renderer = "software";
    o.vsync = false;
    o.onBack = brinewick::HandleBack;
    o.placeFile = dataDir + "/window.json";
    o.sizeGiven = false;
    return o;
  }
  // SDL copies an event as it is pushed, so one struct serves for both the press and the release.
  // They wait in the queue until the window's loop reads them.
  static void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowDesktopTest, EscapeAsksEnterQuitsAndThePlaceIsRemembered) {
  LaunchIntoGame();
  LaunchIntoGame();
  brinewick::WindowOptions options = Options();
  int loops = 0;
  bool asked = false;
  // shouldQuit is called once a turn, which lets it act as the player: Escape on turn 30, then
  // three turns for the question to appear before Enter on turn 33.
  options.shouldQuit = [&](brinewick::Session& s) {
    ++loops;
    if (loops == 30) Key(SDLK_ESCAPE);
    if (loops == 33) {
      eng::GameObject* prompt = s.engine().Find("QuitPrompt");
      asked = prompt && prompt->activeInHierarchy();
      Key(SDLK_RETURN);
    }
    return loops > 200;  // a safety net: Enter ends it first
  };
  EXPECT_EQ(brinewick::RunWindow(*session, options), 0);
  EXPECT_TRUE(asked) << "Escape on the start screen asks first";
  // Enter is read before shouldQuit is called again, so the count stays at 33. A higher one would
  // mean that the loop went on after the answer.
  EXPECT_EQ(loops, 33) << "Enter on the question quits at once";
  auto place = brinewick::LoadWindowState(dataDir + "/window.json");
  ASSERT_TRUE(place) << "remembered on the way out";
  EXPECT_GT(place->rect.h, place->rect.w) << "a portrait window on first open";
  EXPECT_FALSE(place->fullscreen);
}

TEST_F(WindowDesktopTest, TheCloseButtonQuitsAtOnceAndARememberedPlaceIsReused) {
  LaunchIntoGame();
  // Saved before the window opens: a 600 by 700 window at 40, 30, not fullscreen and with no frame
  // borders.
  ASSERT_TRUE(brinewick::SaveWindowState(dataDir + "/window.json", {{40, 30, 600, 700}, false, {}}));
  brinewick::WindowOptions options = Options();
  int loops = 0;
  int width = 0, height = 0;
  options.shouldQuit = [&](brinewick::Session& s) {
    // The size is read on the third turn, while the window is open, so it shows what the
    // remembered place gave the engine's screen.
    if (++loops == 3) {
      width = s.engine().screen().width;
      height = s.engine().screen().height;
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
    return loops > 100;
  };
  EXPECT_EQ(brinewick::RunWindow(*session, options), 0);
  EXPECT_EQ(loops, 3) << "no question asked";
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 700);
}

}  // namespace

#include "desktop/DesktopOverlay.h"
#include "window/LaunchSplash.h"
#include "engine/sdl/SdlTestKit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiText.h"
#include "game/gameplay/BGController.h"
#include "game/state/Roster.h"

namespace {

TEST_F(WindowDesktopTest, TheSplashShowsFromTheFirstFrameUntilTheGameIsUp) {
  // Launch stops at the boot scene, where LaunchIntoGame would already be past the splash.
  Launch();  // the boot scene, as when the window opens
  brinewick::DesktopOverlay overlay(engine());  // made then too, and kept
  brinewick::ShowLaunchSplash(engine());
  std::string path = dataDir + "/splash.png";
  brinewick::ScreenshotOptions shot;
  shot.renderer = "software";
  shot.width = 540;
  shot.height = 960;
  // Zero seconds: the frame is drawn as it stands, with no step taken after the splash is put up.
  ASSERT_TRUE(brinewick::RenderScreenshot(*session, 0, path, shot));
  if (std::getenv("BW_KEEP_SHOTS")) std::filesystem::copy_file(path, "/tmp/splash.png", std::filesystem::copy_options::overwrite_existing);
  sdl_test::Picture p(path);
  ASSERT_TRUE(p.ok());
  eng::Color pool = roster::DefaultWaterColors().front();
  // Channels run from 0 to 1 and the picture's from 0 to 255. Adding a half rounds instead of
  // cutting off: 0.5 gives 127.5 + 0.5 = 128.
  sdl_test::Rgb water{int(pool.r * 255 + 0.5f), int(pool.g * 255 + 0.5f), int(pool.b * 255 + 0.5f)};
  // A point near the bottom left corner, well clear of the area searched for the logo below.
  EXPECT_TRUE(sdl_test::Near(p.At(20, 900), water)) << p.At(20, 900) << " is not the pool's colour";
  // Every second pixel of the logo's area is tried until one is strong in red and green but weak
  // in blue. Both loops test the flag, so the first hit ends the search.
  bool gold = false;  // the logo's coin
  for (int y = 120; y < 330 && !gold; y += 2)
    for (int x = 150; x < 420 && !gold; x += 2) {
      sdl_test::Rgb c = p.At(x, y);
      gold = c.r > 200 && c.g > 140 && c.b < 110;
    }
  EXPECT_TRUE(gold) << "the logo";
  // A missing title yields "-", which fails the comparison with a message instead of following a
  // null pointer.
  for (const char* title : {"LaunchSplashTitle", "LaunchSplashTitleShadow"})
    EXPECT_EQ(engine().Find(title) ? engine().Find(title)->GetComponent<eng::UiText>()->fontName : "-", "display")
        << title << ": the one face from the first frame";
  // Steps until the scene changes, for 600 frames at most, so a boot that hangs ends in a failed
  // check and not in an endless loop.
  for (int i = 0; i < 600 && engine().scenes().activeScene()->name() != "Game"; ++i) Frames(1);
  Frames(1);
  EXPECT_EQ(engine().Find("LaunchSplash"), nullptr) << "gone with the boot scene";
  // The start screen keeps the splash's water: no hue shift at the handover.
  Seconds(1.5);
  BGController* bg = engine().FindObjectOfType<BGController>();
  ASSERT_NE(bg, nullptr);
  // Read from the water's material, the colour it is drawn with, and not from the roster that
  // supplied the expected one.
  eng::Color now = bg->_waterSprite->material().GetColor(BGController::kWhiteColor);
  EXPECT_NEAR(now.r, pool.r, 0.01f);
  EXPECT_NEAR(now.g, pool.g, 0.01f);
  EXPECT_NEAR(now.b, pool.b, 0.01f);
  EXPECT_NE(engine().Find("DesktopOverlay"), nullptr) << "the overlay outlives the boot scene";
  overlay.ShowQuitPrompt(true);
  EXPECT_TRUE(overlay.quitPromptShown());
}

}  // namespace
