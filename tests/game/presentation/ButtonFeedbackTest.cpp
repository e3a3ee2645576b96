/*
 * Drives a button through injected presses, moves and releases, and checks what it shows: the
 * squash, the elastic release, the idle pulse and the click count. ButtonFeedbackTest builds the
 * button with its scale script and its hit area, then steps the engine by frames or seconds and
 * reads the scale after each step. The object mover is tested by calling its handlers directly,
 * without input. The last test boots the real front-end and checks that its buttons carry the same
 * feedback. Input is injected only after Build or Boot has finished, since both the objects and
 * the rest scales must exist by then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/FrontEndTestKit.h"
#include "game/UiBench.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/BtnScaleScript.h"
#include "game/presentation/ButtonObjectsMover.h"
#include "game/presentation/PressHitArea.h"

namespace {

using eng::Vec2;

// A 200 x 100 button in the middle of the screen with press feedback, as the front-end
// builders give every button.
struct ButtonFeedbackTest : ui_bench::UiBench {
  eng::GameObject* obj = nullptr;
  eng::UiButton* button = nullptr;
  BtnScaleScript* feedback = nullptr;
  eng::GameObject* pulse = nullptr;
  int clicks = 0;

  // The script's fields are filled in between BeginConstruction and EndConstruction, so the object
  // is complete when the bracket closes. The pulsing object sits 300 px from the button, apart
  // from the object that squashes, so that the two scales can be read separately.
  void Build(bool withPulse = false) {
    engine.BeginConstruction();
    obj = Rect("Button", {0, 0}, {200, 100});
    obj->AddComponent<eng::UiImage>();
    button = obj->AddComponent<eng::UiButton>();
    button->onClick.Add([this] { ++clicks; });
    feedback = obj->AddComponent<BtnScaleScript>();
    feedback->_objectsToScale = {obj};
    feedback->_scaleOffset = 0.9f;
    obj->AddComponent<PressHitArea>();
    if (withPulse) {
      pulse = Rect("Pulse", {0, 300}, {50, 50});
      feedback->_animatePulse = true;
      feedback->_objectToAnimate = pulse;
    }
    engine.EndConstruction();
  }
  Vec2 Centre() { return ScreenCentreOf(obj); }
  float Scale() { return ScaleOf(obj); }
};

TEST_F(ButtonFeedbackTest, APressSquashesAndTheReleaseSpringsPastRestBeforeSettling) {
  Build();
  Frames(1);
  EXPECT_FLOAT_EQ(feedback->restScales().at(0), 1);
  engine.input().InjectDown(Centre());
  Seconds(0.15);
  EXPECT_TRUE(feedback->pressed());
  // The target is the rest scale times _scaleOffset: 1 * 0.9 = 0.9. The 0.15 s wait lets the
  // squash finish first.
  EXPECT_NEAR(Scale(), 0.9f, 1e-4f);

  engine.input().InjectUp(Centre());
  float highest = 0;
  // The peak is gathered frame by frame because the overshoot is brief: 24 frames of 1/60 s cover
  // the spring, and a single reading at its end would miss it.
  for (int i = 0; i < 24; ++i) {  // the 0.4 s spring
    Frames(1);
    highest = std::max(highest, Scale());
  }
  EXPECT_GT(highest, 1.02f) << "an elastic release overshoots its rest";
  Seconds(0.1);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFeedbackTest, ADisabledButtonDoesNotSquash) {
  Build();
  // Switched off before the press, so neither the press nor the release may change the scale or
  // count a click.
  button->SetInteractable(false);
  Frames(1);
  engine.input().InjectDown(Centre());
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Scale(), 1);
  engine.input().InjectUp(Centre());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFeedbackTest, SlidingOffReleasesAndSlidingBackOnDoesNotPressAgain) {
  Build();
  Frames(1);
  engine.input().InjectDown(Centre());
  Seconds(0.15);
  // The button reaches 100 px to the side of its centre, so 400 px is well off it. The finger
  // stays down: leaving the button is enough to release the squash.
  engine.input().InjectMove(Centre() + Vec2{400, 0});
  Seconds(0.5);
  EXPECT_FALSE(feedback->pressed());
  EXPECT_FLOAT_EQ(Scale(), 1);
  engine.input().InjectMove(Centre());
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Scale(), 1) << "only a new press squashes";
}

TEST_F(ButtonFeedbackTest, AHeldPressNearTheEdgeStillClicks) {
  Build();
  Frames(1);
  // Half the button is 100 x 50 at rest and 90 x 45 at scale 0.9, so the offset 97, 47 lies
  // between the two outlines on both axes.
  Vec2 edge = Centre() + Vec2{97, 47};  // outside the squashed rect, inside the button at rest
  engine.input().InjectDown(edge);
  Seconds(0.2);
  ASSERT_NEAR(Scale(), 0.9f, 1e-4f);
  engine.input().InjectUp(edge);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFeedbackTest, AButtonHiddenWhileHeldIsBackAtRestWhenItReturns) {
  Build();
  Frames(1);
  engine.input().InjectDown(Centre());
  Seconds(0.15);
  // The scale and the pressed flag are read with no frame in between, so hiding must reset them at
  // once rather than through a tween, which would not advance on a hidden button.
  obj->SetActive(false);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FALSE(feedback->pressed());
  obj->SetActive(true);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

// One loop of 1.7 s: squeeze 0.05, beat 0.15, back 0.15, twice; then a second's rest.
TEST_F(ButtonFeedbackTest, TheIdlePulseBeatsTwiceThenRests) {
  Build(true);
  struct Sample {
    int frame;  // from the start step (frames of 1/60 s)
    float scale;
  };
  // Frame numbers follow from the step lengths: 0.05 s is 3 frames and 0.15 s is 9, so the first
  // beat ends at 3 + 9 + 9 = 21 and the second at 42. The loop is 102 frames long, which puts the
  // next squeeze at 105 and the next peak at 114.
  const Sample samples[] = {{3, 0.95f}, {12, 1.1f}, {21, 1.0f}, {24, 0.95f}, {33, 1.1f},
                            {42, 1.0f}, {90, 1.0f}, {105, 0.95f}, {114, 1.1f}};
  int at = 0;
  for (const Sample& s : samples) {
    Frames(s.frame - at);
    at = s.frame;
    EXPECT_NEAR(ScaleOf(pulse), s.scale, 2e-3f) << "at frame " << s.frame;
  }
}

TEST_F(ButtonFeedbackTest, APressStopsThePulseAndTheEndOfTheSpringOrAReopeningStartsIt) {
  Build(true);
  Seconds(0.2);
  ASSERT_TRUE(feedback->pulsing());
  engine.input().InjectDown(Centre());
  Frames(1);
  EXPECT_FALSE(feedback->pulsing());
  EXPECT_FLOAT_EQ(ScaleOf(pulse), 1);
  Seconds(1);
  EXPECT_FALSE(feedback->pulsing()) << "a held button stays still";
  engine.input().InjectUp(Centre());
  // 0.3 s is still inside the 0.4 s spring; the further 0.2 s passes its end, and only then may
  // the pulse resume.
  Seconds(0.3);
  EXPECT_FALSE(feedback->pulsing());
  Seconds(0.2);
  EXPECT_TRUE(feedback->pulsing());

  obj->SetActive(false);
  EXPECT_FALSE(feedback->pulsing());
  EXPECT_FLOAT_EQ(ScaleOf(pulse), 1);
  obj->SetActive(true);
  EXPECT_TRUE(feedback->pulsing()) << "a reopened panel's button pulses again";
}

TEST_F(ButtonFeedbackTest, ObjectsMoverShiftsFromWhereObjectsAreAndRestoresRecordedPlaces) {
  engine.BeginConstruction();
  eng::GameObject* label = Rect("Label", {10, 20}, {50, 50});
  eng::GameObject* icon = Rect("Icon", {-30, 0}, {50, 50});
  auto* mover = Rect("Mover", {0, 0}, {10, 10})->AddComponent<ButtonObjectsMover>();
  mover->objectsToMove = {label, icon};
  mover->offset = {0, -8};
  engine.EndConstruction();
  auto pos = [](eng::GameObject* o) { return o->GetComponent<eng::RectTransform>()->anchoredPosition(); };

  // The label goes from y 20 to 12 on the press, back to 20 on the exit and to 12 again on the
  // enter.
  mover->OnButtonDown();
  mover->OnPointerExit();
  mover->OnPointerEnter();
  EXPECT_EQ(pos(label), (Vec2{10, 12})) << "out and back in shifts once, not twice";
  mover->OnButtonDown();
  EXPECT_EQ(pos(label), (Vec2{10, 4})) << "a second press without a release shifts again";
  // The mover's list still names the icon, so the release has to cope with a destroyed entry and
  // still put the label back.
  engine.DestroyImmediate(icon);
  mover->OnButtonUp();
  EXPECT_EQ(pos(label), (Vec2{10, 20}));
}

// ---- the front-end

struct FrontEndFeedbackTest : front_end_test::FrontEndFixture {};

TEST_F(FrontEndFeedbackTest, EveryFrontEndButtonSquashesExceptDimmedBackgrounds) {
  Boot();
  int buttons = 0;
  for (const char* part : {"MenuLayer", "CoinsPanel", "ChestPopup"}) {
    const eng::Transform* root = &Object(part)->transform();
    engine().ForEachObject([&](eng::GameObject& o) {
      // This return leaves the lambda for one object only; the walk goes on with the next.
      if (!o.GetComponent<eng::UiButton>() || !o.transform().IsChildOf(root)) return;
      ++buttons;
      bool stretched = o.name() == "ChestBackground";
      EXPECT_EQ(o.GetComponent<BtnScaleScript>() != nullptr, !stretched) << o.name();
    });
  }
  // A lower bound on the count, so the checks above can't pass merely because no button was found.
  EXPECT_GE(buttons, 10);
  EXPECT_EQ(Object("GiftButton")->GetComponent<BtnScaleScript>()->_objectToAnimate.Get(), Object("GiftReady"));

  eng::GameObject* coins = Object("CoinsButton");
  engine().input().InjectDown(coins->GetComponent<eng::RectTransform>()->screenCenter());
  Seconds(0.15);
  EXPECT_NEAR(coins->transform().localScale().x, 0.9f, 1e-4f);
  engine().input().InjectUp(coins->GetComponent<eng::RectTransform>()->screenCenter());
  Frames(1);
  EXPECT_TRUE(Shown("CoinsPanel"));
  Seconds(0.5);
  EXPECT_FLOAT_EQ(coins->transform().localScale().x, 1);
}

}  // namespace
