// SDL events into the engine's pointer, with the real (hidden, offscreen) window.
#include "engine/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestKit.h"
#include "engine/core/Haptics.h"
#include "engine/sdl/SdlRumble.h"

namespace {

// Feeds hand-built SDL events, one at a time, through SdlInput and checks both places its results
// land. Pointer events go into the engine's input and come out through Frame(), while menu keys,
// back, fullscreen and display changes come back in the PolledEvents that Feed() returns. SdlInput
// itself keeps state between events, such as a held key, the active finger and the wish to pause,
// so the order of the calls matters within a test. Each test gets a fresh fixture, so nothing held
// leaks into the next one.
class SdlInputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running, so the tests can use window() without
    // checking it again.
    if (!scene.shot->ok()) GTEST_SKIP() << "no offscreen window";
  }
  SDL_Window* window() { return scene.shot->window().window(); }
  // The result starts empty on every call, so it reports this one event only. Pointer events are
  // not in it: they wait in the engine's input until Frame().
  eng::sdl::PolledEvents Feed(const SDL_Event& e) {
    eng::sdl::PolledEvents out;
    input.Handle(e, scene.engine.input(), window(), out);
    return out;
  }
  // Fills the button member of the event union, so it suits button down and up but not motion or
  // wheel events.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Sets only the keycode and the repeat flag. Scancode and modifiers stay 0, so a test that needs
  // Shift must set it afterwards.
  SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // Starts a new engine frame and returns the pointer events since the last one. Tests call it
  // between steps so that earlier taps are not counted again.
  std::vector<eng::PointerEvent> Frame() { return scene.engine.input().BeginFrame(); }

  sdl_test::OffscreenScene scene{"software"};
  eng::sdl::SdlInput input;
};

TEST_F(SdlInputEvents, MouseAndFirstFingerAreThePointerInPixelsFromTheBottom) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 50, 100));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 50, 100));
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch: ignored
  auto events = Frame();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, eng::PointerEvent::Kind::Down);
  // The window is 200 x 400 and SDL counts y from the top, so y 100 becomes 400 - 100 = 300.
  EXPECT_EQ(events[0].position, (eng::Vec2{50, 300}));
  EXPECT_FALSE(events[0].fromKey);
  EXPECT_EQ(events[1].kind, eng::PointerEvent::Kind::Up);

  // 0.25 of 200 x 400 is (50, 100) from the top, the same point as the mouse press above.
  Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger waits
  // Finger 8 lifts while finger 7 is still down. This must not end finger 7's tap, so the only Up
  // expected is the one at (100, 200).
  Feed(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  events = Frame();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].position, (eng::Vec2{50, 300}));
  EXPECT_EQ(events[1].kind, eng::PointerEvent::Kind::Up);
  EXPECT_EQ(events[1].position, (eng::Vec2{100, 200}));
}

TEST_F(SdlInputEvents, KeysTapEscapeGoesBackAndTheWindowAsksToPause) {
  Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
  Feed(Key(SDL_KEYDOWN, SDLK_SPACE, true));  // held: no second tap
  Feed(Key(SDL_KEYUP, SDLK_SPACE));
  Feed(Key(SDL_KEYDOWN, SDLK_q));  // not a tap key
  auto events = Frame();
  // Four key events leave just one Down and one Up.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].fromKey) << "key taps hit no UI";
  EXPECT_EQ(events[1].kind, eng::PointerEvent::Kind::Up);

  EXPECT_EQ(Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE)).back, 1);
  EXPECT_TRUE(Feed(Key(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
  EXPECT_TRUE(Frame().empty()) << "Escape and F11 are not taps";

  // Each cause of a pause is undone by its own counterpart before the next is tried, so the two
  // are checked separately.
  EXPECT_FALSE(input.wantsPause());
  Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(input.wantsPause());
  Feed(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(input.wantsPause());
  Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(input.wantsPause());
  Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(input.wantsPause());
}

TEST_F(SdlInputEvents, EveryKeyIsAlsoAMenuKeyAndTapKeysStillTap) {
  using eng::sdl::MenuKey;
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    MenuKey menu;
    bool taps;
  };
  const Case cases[] = {
      {SDLK_UP, 0, MenuKey::Up, true},         {SDLK_DOWN, 0, MenuKey::Down, true},
      {SDLK_LEFT, 0, MenuKey::Left, false},    {SDLK_RIGHT, 0, MenuKey::Right, false},
      {SDLK_TAB, 0, MenuKey::Next, false},     {SDLK_TAB, KMOD_LSHIFT, MenuKey::Previous, false},
      {SDLK_SPACE, 0, MenuKey::Accept, true},  {SDLK_RETURN, 0, MenuKey::Accept, true},
      {SDLK_ESCAPE, 0, MenuKey::Back, false},  {SDLK_q, 0, MenuKey::Other, false},
  };
  for (const Case& c : cases) {
    SDL_Event down = Key(SDL_KEYDOWN, c.key);
    // Modifiers are what tell Tab from Shift+Tab: the keycode is the same in both cases.
    down.key.keysym.mod = c.mod;
    eng::sdl::PolledEvents out = Feed(down);
    ASSERT_EQ(out.menuKeys.size(), 1u) << SDL_GetKeyName(c.key);
    EXPECT_EQ(out.menuKeys[0], c.menu) << SDL_GetKeyName(c.key);
    // The release completes the tap, giving a Down and an Up for tap keys, and leaves nothing held
    // for the next case.
    Feed(Key(SDL_KEYUP, c.key));
    EXPECT_EQ(Frame().size(), c.taps ? 2u : 0u) << SDL_GetKeyName(c.key);
  }
  EXPECT_TRUE(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5)).pointerPressed);
  SDL_Event display{};
  display.type = SDL_DISPLAYEVENT;
  eng::sdl::PolledEvents changed = Feed(display);
  EXPECT_TRUE(changed.displaysChanged && changed.resized) << "a monitor gone refits the screen";
}

TEST_F(SdlInputEvents, AGamepadPulledOutWhileHoldingAGivesBackItsTap) {
  auto pad = [](Uint32 type, Uint8 button, SDL_JoystickID which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    e.cbutton.which = which;
    return e;
  };
  eng::sdl::PolledEvents out = Feed(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 7));
  EXPECT_EQ(out.menuKeys, std::vector<eng::sdl::MenuKey>{eng::sdl::MenuKey::Accept});
  // Only the Down has arrived, so the tap is still open when the pad goes.
  ASSERT_EQ(Frame().size(), 1u);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // In a removal event this is the joystick instance id, the same kind of id a button event
  // carries, so 7 matches the pad that holds A.
  removed.cdevice.which = 7;
  Feed(removed);
  auto events = Frame();
  ASSERT_EQ(events.size(), 1u) << "the held tap ends with the pad";
  EXPECT_EQ(events[0].kind, eng::PointerEvent::Kind::Up);
  // The keyboard taps again at once: nothing is left held.
  Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
  Feed(Key(SDL_KEYUP, SDLK_SPACE));
  EXPECT_EQ(Frame().size(), 2u);
  // A pad with another id works after the first is gone.
  EXPECT_EQ(Feed(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 8)).menuKeys,
            std::vector<eng::sdl::MenuKey>{eng::sdl::MenuKey::Left});
  EXPECT_EQ(Feed(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, 8)).back, 1);
}

TEST(SdlRumble, WithoutAControllerHapticsIsUnsupported) {
  eng::Haptics haptics;
  // Starts as true so that the false below can only come from Update.
  haptics.supported = true;
  eng::sdl::SdlRumble rumble;
  rumble.Update(haptics, nullptr);
  EXPECT_FALSE(haptics.supported);
  haptics.Pulse(eng::HapticKind::Warning);
  // The pulse was requested while unsupported, so this second update must not count a rumble.
  rumble.Update(haptics, nullptr);
  EXPECT_EQ(rumble.rumbles(), 0);
}

}  // namespace

namespace {

// While a name is typed the keys are its text: no tap, no menu key, no back.
TEST_F(SdlInputEvents, WhileTextIsWantedKeysTypeAndNeitherTapNorWorkTheMenus) {
  // The same input object Feed() passes on, so the text mode set here governs the events below.
  eng::Input& in = scene.engine.input();
  in.SetTextWanted(true);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // SDL's text field is a fixed array, so the copy is bounded and terminated. The sample mixes a
  // one-byte and a two-byte UTF-8 character, which must arrive whole.
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "A\xC3\xA9");
  struct Case {
    SDL_Event event;
    std::string text;
  };
  const Case cases[] = {
      {typed, "A\xC3\xA9"},
      {Key(SDL_KEYDOWN, SDLK_BACKSPACE), std::string(1, eng::Input::kErase)},
      {Key(SDL_KEYDOWN, SDLK_RETURN), std::string(1, eng::Input::kDone)},
      {Key(SDL_KEYDOWN, SDLK_ESCAPE), std::string(1, eng::Input::kCancel)},
      {Key(SDL_KEYDOWN, SDLK_SPACE), ""},  // its text comes as SDL_TEXTINPUT
      {Key(SDL_KEYDOWN, SDLK_UP), ""},
  };
  for (const Case& c : cases) {
    eng::sdl::PolledEvents out = Feed(c.event);
    EXPECT_TRUE(out.menuKeys.empty());
    EXPECT_EQ(out.back, 0);
    EXPECT_TRUE(Frame().empty()) << "no tap";
    // Read after Frame(), and compared with this case's text alone: what earlier cases typed must
    // not pile up.
    EXPECT_EQ(in.text(), c.text);
  }
  in.SetTextWanted(false);
  EXPECT_EQ(Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE)).back, 1) << "Escape is back again";
}

}  // namespace
