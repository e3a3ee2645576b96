/*
 * Steps small UI behaviours through simulated time and samples the colour, fill, scale, sprite or
 * angle they leave behind. Most run alone on a bench; the last test checks that the real front end
 * has some of them wired to its own objects. Several tests switch an object off and on in the
 * middle of a cycle, because these behaviours must begin afresh on each enable. Sample times lie a
 * little to either side of a change, so both too early and too late would fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/FrontEndTestKit.h"
#include "game/UiBench.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/DestroyOverTime.h"
#include "game/presentation/DisableOverTime.h"
#include "game/presentation/ImageAnimScript.h"
#include "game/presentation/NodeAutoCloser.h"
#include "game/presentation/NodeScaleOpenScript.h"
#include "game/presentation/NotifAlert.h"
#include "game/presentation/OneTimeScaler.h"
#include "game/presentation/RotateInfinit.h"
#include "game/presentation/UIMessageHelper.h"

namespace {

using eng::Color;

// Compares red, green and blue only; alpha is not checked.
void ExpectColor(Color c, Color expected, const std::string& when) {
  EXPECT_NEAR(c.r, expected.r, 1e-2f) << when;
  EXPECT_NEAR(c.g, expected.g, 1e-2f) << when;
  EXPECT_NEAR(c.b, expected.b, 1e-2f) << when;
}

struct UiHelpersTest : ui_bench::UiBench {
  // Construction is already closed when this returns, so fields set by the caller arrive after it.
  // A component that needs its fields at once, like the badge with its image, has to be built by
  // hand between BeginConstruction and EndConstruction.
  template <class T>
  T* Add(const std::string& name) {
    engine.BeginConstruction();
    T* c = Rect(name, {0, 0}, {100, 100})->AddComponent<T>();
    engine.EndConstruction();
    return c;
  }
};

TEST_F(UiHelpersTest, ABadgeBlinksWhiteRedWhiteAndStartsFromWhiteWhenShownAgain) {
  engine.BeginConstruction();
  eng::GameObject* badge = Rect("Badge", {0, 0}, {60, 60});
  auto* img = badge->AddComponent<eng::UiImage>();
  // Blue is neither colour of the blink, so finding white straight after construction proves that
  // the component set it.
  img->SetColor({0, 0, 1, 1});
  badge->AddComponent<NotifAlert>()->img = img;
  engine.EndConstruction();
  ExpectColor(img->color(), Color::White(), "at once");
  const Color red{1, 0, 0, 1};
  Seconds(1);
  ExpectColor(img->color(), red, "after 1 s");
  Seconds(1);
  ExpectColor(img->color(), Color::White(), "after 2 s");
  Seconds(1);
  ExpectColor(img->color(), red, "after 3 s");

  // Stops half a second past red, in mid-cycle, so carrying on from there would not give white at
  // once and red a second later.
  Seconds(0.5);
  badge->SetActive(false);
  badge->SetActive(true);
  ExpectColor(img->color(), Color::White(), "shown again");
  Seconds(1);
  ExpectColor(img->color(), red, "1 s after being shown again");
}

TEST_F(UiHelpersTest, AnAutoClosingPanelEmptiesItsClockInFiveSecondsAndRestartsWhenReopened) {
  engine.BeginConstruction();
  eng::GameObject* panel = Rect("Panel", {0, 0}, {400, 400});
  auto* clock = Rect("Clock", {0, 0}, {100, 100}, panel)->AddComponent<eng::UiImage>();
  clock->type = eng::UiImage::Type::Filled;
  panel->AddComponent<NodeAutoCloser>()->closer = clock;
  engine.EndConstruction();
  Seconds(2.5);
  EXPECT_NEAR(clock->fillAmount(), 0.5f, 1e-3f) << "linear";
  // The panel is reopened 3 s into its first count. Had the old count gone on, it would have
  // closed 2 s later, so being open after 4.9 s proves the restart and being closed after 5.1 s
  // proves the length.
  Seconds(0.5);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(clock->fillAmount(), 1);
  Seconds(4.9);
  EXPECT_TRUE(panel->activeSelf()) << "a reopened panel gets the full five seconds";
  Seconds(0.2);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UiHelpersTest, APanelPopsOpenFromItsOpenScaleWithAnOvershoot) {
  auto* open = Add<NodeScaleOpenScript>("Panel");
  eng::GameObject* panel = &open->gameObject();
  EXPECT_FLOAT_EQ(ScaleOf(panel), 0.9f);
  float highest = 0;
  // Twelve frames are 0.2 s. The highest scale is kept along the way because the overshoot is over
  // by the last frame, when the scale must be exactly 1.
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    highest = std::max(highest, ScaleOf(panel));
  }
  EXPECT_GT(highest, 1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(panel), 1);
}

TEST_F(UiHelpersTest, AOneTimeBumpAimsAtTheRecordedScaleEvenWhenRestarted) {
  engine.BeginConstruction();
  eng::GameObject* obj = Rect("Bump", {0, 0}, {100, 100});
  // A resting scale other than 1 shows that the bump is relative: the peak is 2 * 1.1 = 2.2, and
  // the way back ends at 2.
  obj->transform().SetLocalScale(eng::Vec3::One() * 2);
  auto* scaler = obj->AddComponent<OneTimeScaler>();
  engine.EndConstruction();
  scaler->ScaleUpNow();
  Seconds(0.15);
  EXPECT_NEAR(ScaleOf(obj), 2.2f, 1e-3f);
  EXPECT_TRUE(eng::Tweens::IsTweening(OneTimeScaler::kScaleActionName));
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    // Restarts every 4 frames, about 0.07 s, well inside the 0.15 s rise. If each bump aimed at
    // 1.1 times the scale of the moment, the restarts would pile up and pass 2.2.
    if (i % 4 == 0) scaler->ScaleUpNow();
    Frames(1);
    highest = std::max(highest, ScaleOf(obj));
  }
  EXPECT_LE(highest, 2.2f + 1e-4f);
  Seconds(0.35);
  EXPECT_FLOAT_EQ(ScaleOf(obj), 2);
}

TEST_F(UiHelpersTest, AFlipbookPlaysItsFramesThenRestsOnTheFirst) {
  engine.BeginConstruction();
  eng::GameObject* obj = Rect("Flip", {0, 0}, {100, 100});
  auto* img = obj->AddComponent<eng::UiImage>();
  auto* anim = obj->AddComponent<ImageAnimScript>();
  anim->type = ImageAnimScript::Type::Image;
  anim->animSprites = {"a", "b", "c"};
  anim->animSpeed = 0.1f;
  anim->animDelay = 0.5f;
  anim->randomSpr = false;
  engine.EndConstruction();
  // Mid-frame samples (frames of 1/60 s from the start step): b, c for 0.1 s each, a for 0.5 s.
  struct Sample {
    int frame;
    const char* sprite;
  };
  int at = 0;
  // One round is 6 + 6 + 30 = 42 frames, so frames 46 and 52 repeat 4 and 10. Frames 16 and 40 lie
  // near the two ends of the long rest on the first sprite.
  for (Sample s : {Sample{4, "b"}, {10, "c"}, {16, "a"}, {40, "a"}, {46, "b"}, {52, "c"}}) {
    Frames(s.frame - at);
    at = s.frame;
    EXPECT_EQ(img->sprite, s.sprite) << "frame " << s.frame;
  }
  obj->SetActive(false);  // on its last frame
  obj->SetActive(true);
  Frames(1);
  EXPECT_EQ(img->sprite, "a") << "wraps to the first frame";
  Seconds(0.4);
  EXPECT_EQ(img->sprite, "a") << "and holds it for the delay";
  // About 0.57 s after the object came back, just past the 0.5 s delay.
  Seconds(0.15);
  EXPECT_EQ(img->sprite, "b");
}

TEST_F(UiHelpersTest, RotatorsTurnSteadilyOrSwingWithinTheirArc) {
  struct Case {
    const char* what;
    bool counterClockwise, changeDirection, sinus;
    float degrees, seconds, expected;
  };
  const Case cases[] = {
      {"counter-clockwise", true, false, false, 90, 1, 90},
      {"clockwise", false, false, false, 90, 0.5f, -45},
      {"swing, first counter-clockwise", false, true, false, 100, 0.25f, 25},
      // 100 * sin(t) degrees each frame, unscaled by the frame's time
      {"sine per frame", false, true, true, 100, 1, 0},
  };
  for (const Case& c : cases) {
    auto* rot = Add<RotateInfinit>(c.what);
    rot->rotateConterClockwize = c.counterClockwise;
    rot->changeDirectionOverTime = c.changeDirection;
    rot->useSinus = c.sinus;
    rot->degreesSecond = c.degrees;
    // The swing case is sampled at 0.25 s, within its first half-second period, so it has only
    // turned one way: 100 * 0.25 = 25 degrees.
    rot->period = 0.5f;
    double sum = 0;
    const int frames = int(c.seconds * 60 + 0.5);
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      // Read after the frame has run, so that the sum uses the same time as the rotator did in
      // that frame. Only the sine case uses it.
      sum += c.degrees * std::sin(engine.time().time);
    }
    const double expected = c.sinus ? sum : c.expected;
    // as angles: a whole turn more or less is the same place
    double off = std::remainder(rot->transform().localEulerAngles().z - expected, 360.0);
    EXPECT_NEAR(off, 0, 2) << c.what;
    eng::Destroy(&rot->gameObject());
    Frames(1);
  }
}

// The sine mode turns a whole degreesSecond * sin(t) every frame, as the game has it;
// with every frame a fixed 1/60 s that is the same on any display.
TEST(RotateInfinitTest, TheSineModeTurnsItsAmountEachFrameUnscaled) {
  eng::Engine engine{1};
  engine.BeginConstruction();
  auto* rot = engine.CreateObject("Rotor")->AddComponent<RotateInfinit>();
  rot->changeDirectionOverTime = true;
  rot->useSinus = true;
  rot->degreesSecond = 100;
  engine.EndConstruction();
  // The first step only sets the baseline, so the difference measured below is the turn of one
  // single frame.
  engine.Step(1.0 / 60);
  const float before = rot->transform().localEulerAngles().z;
  engine.Step(1.0 / 60);
  const double turn = std::remainder(rot->transform().localEulerAngles().z - before, 360.0);
  // At 2/60 s the turn is 100 * sin(0.033), about 3.3 degrees. Scaled by the frame's time it would
  // be about 0.06, far outside the tolerance.
  EXPECT_NEAR(turn, 100 * std::sin(engine.time().time), 0.01);
}

TEST_F(UiHelpersTest, TimedRemoversDeactivateAfterEachEnableAndDestroyOnce) {
  auto* at0 = Add<DisableOverTime>("Now");
  auto* later = Add<DisableOverTime>("Later");
  later->DisableTime = 0.5f;
  auto* doomed = Add<DestroyOverTime>("Doomed");
  doomed->time = 0.5f;
  // The reference turns false once the object is destroyed, so it can still be asked afterwards,
  // when the plain doomed pointer must no longer be used.
  eng::Ref<eng::GameObject> doomedObj(&doomed->gameObject());
  Frames(1);
  EXPECT_FALSE(at0->gameObject().activeSelf()) << "DisableTime 0 goes on the first frame";
  // With the frame before it this makes about 0.47 s, just short of the 0.5 s limit; the 0.1 s
  // further down goes past it.
  Seconds(0.45);
  EXPECT_TRUE(later->gameObject().activeSelf());
  EXPECT_TRUE(doomedObj);
  Seconds(0.1);
  EXPECT_FALSE(later->gameObject().activeSelf());
  EXPECT_FALSE(doomedObj);
  later->gameObject().SetActive(true);
  Seconds(0.4);
  EXPECT_TRUE(later->gameObject().activeSelf()) << "each enable counts again";
}

// Counts the Ping messages that reach its object. Registering the operation under that name in
// Awake is what lets a message find it.
class Recorder : public eng::Component {
 public:
  int pings = 0;
  void Awake() override { RegisterOperation("Ping", [this] { ++pings; }); }
};

TEST_F(UiHelpersTest, AMessageHelperRelaysOnlyNamedMessagesToSetTargets) {
  auto* target = Add<Recorder>("Target");
  auto* helper = Add<UIMessageHelper>("Helper");
  helper->onAnimationCompleteGameobject = &target->gameObject();
  helper->onAnimationCompleteMessage = "Ping";
  helper->onAnimationStartedMessage = "Ping";  // no target
  helper->anotherMessageTarget = &target->gameObject();
  // Entry 0 has a target but no message, and index 7 below is past the end; both must be ignored
  // without a log line.
  helper->anotherMessages = {"", "Ping"};
  eng::LogCapture log;
  helper->gameObject().SendMessage("OnAnimationComplete");
  helper->OnAnimationStarted();
  helper->AnotherMessage(0);
  helper->AnotherMessage(1);
  helper->AnotherMessage(7);
  // One ping comes from OnAnimationComplete, sent by name, and one from AnotherMessage(1). The
  // started message has no target and adds none.
  EXPECT_EQ(target->pings, 2);
  EXPECT_TRUE(log.Lines().empty());
}

// ---- the front-end

struct FrontEndHelpersTest : front_end_test::FrontEndFixture {};

TEST_F(FrontEndHelpersTest, TheCoinsPanelAndTheChestPopOpenAndTheShopBadgeBlinks) {
  Boot();
  EXPECT_TRUE(Object("ChestBody")->GetComponent<NodeScaleOpenScript>());
  Press("CoinsButton");
  eng::GameObject* body = Object("CoinsPanelBody");
  EXPECT_LT(body->transform().localScale().x, 1) << "opening";
  EXPECT_FLOAT_EQ(Object("CoinsPanelBackground")->transform().localScale().x, 1) << "the dim stays put";
  Seconds(0.3);
  EXPECT_FLOAT_EQ(body->transform().localScale().x, 1);

  eng::GameObject* badge = Object("SkinBadge");
  auto* image = badge->GetComponent<eng::UiImage>();
  // The blinker must drive the badge's own image, or the colour read below would say nothing about
  // it.
  ASSERT_EQ(badge->GetComponent<NotifAlert>()->img.Get(), image);
  // Showing the badge again starts the blink from white, so red is due after exactly one second
  // however long the screen has been up.
  badge->SetActive(false);
  badge->SetActive(true);
  Seconds(1);
  ExpectColor(image->color(), {1, 0, 0, 1}, "a second after it shows");
}

}  // namespace
