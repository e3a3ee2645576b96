// A bite drawn offscreen a few moments after it: the jaws shut over the character with
// their flash, the character jolts up out of them, then the splash. Checked with a few
// pixels; BW_KEEP_SHOTS=1 keeps the pictures in /tmp to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "SessionShot.h"
#include "engine/sdl/SdlTestKit.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "session/UiPress.h"
#include "support/ScopedEnv.h"
#include "support/SessionFixture.h"
#include "window/WindowRunner.h"

namespace {

struct DeathScreenshotsTest : testing_support::SessionFixture {
  test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};

  sdl_test::Picture Shot(const std::string& name) { return app_test::SessionShot(*session, dataDir, name); }
  MainGameManager& gm() { return *engine().FindObjectOfType<MainGameManager>(); }
  // The share of the pixels near a world point (y down in the file), within 0.6 units.
  float ShareNear(const sdl_test::Picture& p, eng::Vec3 world, bool (*test)(sdl_test::Rgb)) {
    eng::Camera* cam = eng::Camera::main();
    eng::Vec2 s = cam->WorldToScreenPoint(world);
    float perUnit = float(p.height()) / cam->viewSize().y;
    int n = 0, all = 0;
    for (int y = int(p.height() - s.y - perUnit * 0.6f); y < int(p.height() - s.y + perUnit * 0.6f); ++y)
      for (int x = int(s.x - perUnit * 0.6f); x < int(s.x + perUnit * 0.6f); ++x)
        if (x >= 0 && y >= 0 && x < p.width() && y < p.height()) {
          n += test(p.At(x, y));
          ++all;
        }
    return all ? float(n) / float(all) : 0;
  }
};

// The jaws' gums and tongue.
bool Gum(sdl_test::Rgb c) { return c.r > 190 && c.r - c.g > 45 && c.r - c.b > 25; }
bool Splashy(sdl_test::Rgb c) { return c.r > 200 && c.g > 235 && c.b > 245; }

TEST_F(DeathScreenshotsTest, TheJawsBiteTheCharacterJoltsAndThenTheWaterSplashes) {
  struct Shape {
    const char* name;
    int width, height;
  };
  for (const Shape& s : {Shape{"phone", 540, 960}, Shape{"landscape", 1280, 720}}) {
    SCOPED_TRACE(s.name);
    LaunchIntoGame();
    engine().screen().width = s.width;
    engine().screen().height = s.height;
    Seconds(1.5);
    ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
    Seconds(1);
    const eng::Vec3 at = gm()._charController->transform().position();
    engine().Instantiate(gm().truckPrefabs.front(), at);
    Frames(1);
    ASSERT_EQ(sp().gameState, Constants::GameState::GameDead);
    struct Moment {
      const char* name;
      double after;  // seconds since the frame of the bite
      float gum;     // at least this share of the jaws' gums and tongue at the bite: -1 none
      float splash;  // at least this share of the splash's white: -1 none
    };
    const Moment moments[] = {
        {"bite", 0.1, 0.01f, -1}, {"struggle", 0.2, 0.01f, -1}, {"jolt", 0.33, -1, -1}, {"splash", 0.55, -1, 0.02f}};
    double now = 0;
    for (const Moment& m : moments) {
      Seconds(m.after - now);
      now = m.after;
      sdl_test::Picture p = Shot(std::string("death-") + s.name + "-" + m.name);
      ASSERT_TRUE(p.ok());
      if (m.gum >= 0) {
        EXPECT_GE(ShareNear(p, at, Gum), m.gum) << m.name << ": the jaws are shut over it";
      }
      if (m.splash >= 0) {
        EXPECT_GE(ShareNear(p, at, Splashy), m.splash) << m.name;
      }
    }
  }
}

}  // namespace
