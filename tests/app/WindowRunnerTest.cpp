/*
 * Drives the real window loop and the screenshot path on SDL's offscreen driver. The options'
 * callbacks serve as both probe and player: they count turns, note the order of events and push
 * SDL events that the loop reads on a later turn. A session must be launched first, and the driver
 * variable has to be set before the window opens. One test clears the display variables instead,
 * to see the loop refuse to start.
 */
#include "window/WindowRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/sdl/SdlTestKit.h"
#include "support/SessionFixture.h"

namespace {

using sdl_test::Picture;

class WindowRunner : public testing_support::SessionFixture {};

TEST_F(WindowRunner, WithoutADisplayItSaysSoAndExitsTwo) {
  Launch();
  // The driver choice and both display variables are cleared together, since any one left over
  // from the developer's desktop could let a window open.
  test::ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
  test::ScopedEnv noX("DISPLAY", nullptr);
  test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  ::testing::internal::CaptureStderr();
  int rc = brinewick::RunWindow(*session, {});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 2);
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  // One newline means one line for the player, with no further errors after it.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(WindowRunner, FrameLoopStepsPausesWithoutFocusAndHandsEscapeToTheGame) {
  Launch();
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  brinewick::WindowOptions options;
  options.renderer = "software";
  options.vsync = false;
  int stepped = 0, backs = 0, loops = 0;
  bool sawPause = false;
  options.beforeFrame = [&](brinewick::Session&, double dt) {
    ++stepped;
    // dt is in seconds. A negative value would run the game backwards, and a second or more would
    // be a jump that no turn of this short loop should give.
    EXPECT_GE(dt, 0);
    EXPECT_LT(dt, 1);
  };
  options.onBack = [&](brinewick::Session&) {
    ++backs;
    return true;  // a panel closed: the window stays
  };
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  // Works as a timetable by turn: Escape on 3, focus lost on 5, quit on 12. Focus returns on
  // whichever later turn the engine is first seen paused, and sawPause keeps that from being sent
  // twice.
  options.shouldQuit = [&](brinewick::Session& s) {
    ++loops;
    SDL_Event e{};
    if (loops == 3) {
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_ESCAPE;
      push(e);
    } else if (loops == 5) {
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      push(e);
    } else if (loops > 5 && s.engine().applicationPaused() && !sawPause) {
      sawPause = true;
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      push(e);
    } else if (loops == 12) {
      e.type = SDL_QUIT;
      push(e);
    }
    return loops > 40;  // a safety net: the quit event ends it first
  };
  EXPECT_EQ(brinewick::RunWindow(*session, options), 0);
  // The quit event pushed on turn 12 is read before shouldQuit is asked again, so the count stops
  // there.
  EXPECT_EQ(loops, 12);
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(sawPause);
  EXPECT_FALSE(engine().applicationPaused()) << "resumed on return";
  EXPECT_EQ(stepped, 11) << "12 turns of the loop, one of them paused";
  // No size was set in the options, so these are the default ones.
  EXPECT_EQ(engine().screen().width, 540);
  EXPECT_EQ(engine().screen().height, 960);
}

// The sound device and the rest the first picture does not need start after it, once,
// and before anything steps: a sound played at the first step is heard.
TEST_F(WindowRunner, WhatTheFirstPictureDoesNotNeedStartsOnceBeforeTheFirstStep) {
  Launch();
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  brinewick::WindowOptions options;
  options.renderer = "software";
  options.vsync = false;
  // shouldQuit below returns false each time, so this limit is what ends the loop.
  options.maxFrames = 8;
  // One letter for each call, in the order made: f for a frame about to start, L for the late
  // start, s for a step.
  std::string order;
  options.beforeFrame = [&](brinewick::Session&, double) { order += 'f'; };
  options.afterFirstPicture = [&](brinewick::Session&) { order += 'L'; };
  options.step = [&] {
    order += 's';
    session->Frame(1.0 / 60.0);
  };
  // Slow frames, so every one after the first steps.
  options.shouldQuit = [](brinewick::Session&) {
    // 20 ms is longer than a 60 Hz step of 16.7 ms, so enough time has built up for a step by the
    // next turn.
    SDL_Delay(20);
    return false;
  };
  EXPECT_EQ(brinewick::RunWindow(*session, options), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), 'L'), 1) << order;
  // Index 1 leaves room for exactly one letter before it, the first frame's f.
  EXPECT_EQ(order.find('L'), 1u) << "after the first frame's drawing, before the second: " << order;
  EXPECT_LT(order.find('L'), order.find('s')) << order;
}

TEST_F(WindowRunner, ScreenshotOfTheGameIsARealPicture) {
  Launch();
  test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  std::string path = dataDir + "/shot.png";
  brinewick::ScreenshotOptions options;
  options.width = 270;
  options.height = 480;
  ASSERT_TRUE(brinewick::RenderScreenshot(*session, 1.0, path, options));
  // One second at 60 steps a second, counted from a session that had not stepped yet.
  EXPECT_EQ(engine().time().frameCount, 60);
  Picture pic(path);
  ASSERT_TRUE(pic.ok());
  EXPECT_EQ(pic.width(), 270);
  EXPECT_EQ(pic.height(), 480);
  std::set<int> colours;
  // Every eighth pixel each way is enough: 34 by 60 samples of a 270 by 480 picture.
  for (int y = 0; y < pic.height(); y += 8)
    for (int x = 0; x < pic.width(); x += 8) {
      sdl_test::Rgb c = pic.At(x, y);
      // The three channels are packed into one number, so the set's size is the count of different
      // colours.
      colours.insert((c.r << 16) | (c.g << 8) | c.b);
    }
  EXPECT_GE(colours.size(), 3u) << "not a blank frame";
}

}  // namespace
