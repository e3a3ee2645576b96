/*
 * Checks small field components on a bare engine: a figure that climbs after the character, a
 * timer ring that pings, a flash that fades and a holder that keeps its object upright. Each of
 * these tests builds the objects it needs, advances the engine by fixed steps and reads back
 * position, fill, colour or events, with the run state held by a disabled StatePersister. The last
 * two tests launch the game itself and raise the character's death event to see the flash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UiImage.h"
#include "game/gameplay/BigRedGuyController.h"
#include "game/gameplay/BombRotationHolder.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/FlasherController.h"
#include "game/gameplay/SonarController.h"
#include "game/state/StatePersister.h"
#include "support/SessionFixture.h"

namespace {

using GameState = Constants::GameState;

constexpr double kDt = 0.1;

struct FieldObjectsTest : ::testing::Test {
  eng::Engine engine{2};
  StatePersister* sp = nullptr;

  void SetUp() override {
    engine.BeginConstruction();
    sp = engine.CreateObject("StatePersister")->AddComponent<StatePersister>();
    sp->SetEnabled(false);  // only the run state is needed
    engine.EndConstruction();
  }
  void Steps(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

// ---- the chasing figure

struct BigRedGuyTest : FieldObjectsTest {
  eng::GameObject* character = nullptr;
  eng::GameObject* start = nullptr;
  BigRedGuyController* guy = nullptr;
  eng::Animator* anim = nullptr;

  void SetUp() override {
    FieldObjectsTest::SetUp();
    engine.BeginConstruction();
    character = engine.CreateObject("Char");
    character->SetTag("Player");
    character->AddComponent<CharController>()->moveSpeed = 3;
    character->AddComponent<eng::BoxCollider2D>();
    character->transform().SetPosition({0, 20, 0});
    start = engine.CreateObject("GuyStart");
    start->transform().SetPosition({0, -5, 0});

    eng::GameObject* guyObj = engine.CreateObject("BigRedGuy");
    guyObj->transform().SetPosition({0, -5, 0});
    auto controller = std::make_shared<eng::AnimatorController>("guy");
    controller->AddTrigger("Touch");
    controller->AddState("Idle");
    anim = guyObj->AddComponent<eng::Animator>();
    anim->SetController(controller);
    guyObj->AddComponent<eng::BoxCollider2D>();
    guy = guyObj->AddComponent<BigRedGuyController>();
    guy->_anim = anim;
    guy->_char = character;
    guy->_startPosition = start;
    guy->canMove = true;
    engine.EndConstruction();
    sp->gameState = GameState::GameStartScreen;
    // One frame runs on the start screen with everything enabled before the character's controller
    // is switched off. The character is placed 25 units above the figure, so their colliders are
    // far from touching.
    Steps(1);
    // The figure alone: the character stands where the test puts it.
    character->GetComponent<CharController>()->SetEnabled(false);
  }
  float y() { return guy->transform().position().y; }
};

TEST_F(BigRedGuyTest, SpeedEasesFromTheCharactersDownToNothingAndBack) {
  EXPECT_FLOAT_EQ(guy->maxSpeed(), 3);
  struct Case {
    float distance, speed;
  };
  // The points fit 3 * (1 - sin(a)), with a growing from 0 at distance 10 to a quarter turn at
  // 6.1, where the figure stands still. At 8.05, midway, a is pi/4 and the speed about 0.88.
  // Nearer than 6.1 the speed rises again, back to 3 at 2.2.
  const Case cases[] = {{10, 3}, {6.1f, 0}, {2.2f, 3}, {8.05f, 3 * (1 - std::sin(eng::kPi / 4))}};
  for (const Case& c : cases) EXPECT_NEAR(guy->GetCurrentSpeed(c.distance), c.speed, 1e-4f) << c.distance;
  EXPECT_GT(guy->GetCurrentSpeed(14), 3) << "faster than the character when far behind";
}

// Each condition is missing once while the other holds, so neither alone may move the figure. With
// both met, 3 units a second over 0.1 s gives 0.3. Disappear then has to put the figure back at
// the start object's height at once, as no step follows it.
TEST_F(BigRedGuyTest, ClimbsOnlyDuringARunWhileAllowed) {
  float y0 = y();
  Steps(3);
  EXPECT_FLOAT_EQ(y(), y0) << "not running";
  sp->gameState = GameState::GameRunning;
  guy->canMove = false;
  Steps(3);
  EXPECT_FLOAT_EQ(y(), y0) << "not allowed";
  guy->canMove = true;
  character->transform().SetPosition({0, y0 + 10, 0});
  Steps(1);
  EXPECT_NEAR(y(), y0 + 0.3f, 1e-4f) << "10 units behind: the character's speed";

  guy->Disappear();
  EXPECT_FLOAT_EQ(y(), -5);
}

// The state is still the start screen, so a touch must register outside a run too. The animator
// has one state and no transition that could use up the trigger, so it can still be seen pending
// after the step.
TEST_F(BigRedGuyTest, TouchingTheCharacterPlaysTheTouchAnimation) {
  character->transform().SetPosition(guy->transform().position());
  Steps(1);
  EXPECT_TRUE(anim->IsTriggerPending("Touch"));
}

// ---- the sonar

struct SonarTest : FieldObjectsTest {
  SonarController* sonar = nullptr;
  eng::UiImage* ring = nullptr;
  int fired = 0;
  void Make(float period) {
    engine.BeginConstruction();
    eng::GameObject* obj = engine.CreateObject("Sonar");
    ring = obj->AddComponent<eng::UiImage>();
    sonar = obj->AddComponent<SonarController>();
    sonar->sonarImage = ring;
    sonar->sonarPeriodTime = period;
    engine.EndConstruction();
    sonar->OnNeedToSonar.Add([this] { ++fired; });
  }
};

// Steps of 0.25 s are exact in binary, so no rounding builds up before the fourth one completes
// the period. That same step must both ping and leave the ring full.
TEST_F(SonarTest, RingDrainsOverThePeriodAndRefillsAtEachPing) {
  Make(1);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
  Steps(1, 0.25);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0.75f);
  Steps(2, 0.25);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0.25f);
  EXPECT_EQ(fired, 0);
  Steps(1, 0.25);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1);

  sonar->NotifyNeedToSonar();
  EXPECT_EQ(fired, 2);
  EXPECT_FLOAT_EQ(sonar->timeToSonar(), 1) << "the timer is not touched";
}

// Each frame of 1/3 s covers more than three periods of 0.1 s. The extra ones are dropped, not
// caught up: three frames give three pings, and the ring ends full because the timer starts over
// with a whole period.
TEST_F(SonarTest, AFrameLongerThanThePeriodPingsOnce) {
  Make(0.1f);
  Steps(3, 1.0 / 3.0);
  EXPECT_EQ(fired, 3);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
}

// ---- the flash and the upright holder

TEST_F(FieldObjectsTest, FlashFadesOutSwitchesOffAndRestartsWhenReactivated) {
  engine.BeginConstruction();
  eng::GameObject* obj = engine.CreateObject("Flasher");
  auto* img = obj->AddComponent<eng::UiImage>();
  obj->AddComponent<FlasherController>()->_image = img;
  obj->SetActive(false);
  engine.EndConstruction();

  // The image is made transparent first, so the white seen next can only come from the activation,
  // which has to set it without waiting for a frame.
  img->SetColor({1, 1, 1, 0});
  obj->SetActive(true);
  EXPECT_EQ(img->color(), eng::Color::White());
  Steps(4);  // 0.1 s wait and half the fade
  float alpha = img->color().a;
  EXPECT_GT(alpha, 0);
  EXPECT_LT(alpha, 1);

  // The first fade is 0.4 s old. With 0.1 s of wait and 0.6 s of fade it would end 0.3 s into the
  // second flash, inside the next four steps, and switch the object off early if it were still
  // running.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(img->color(), eng::Color::White()) << "a new flash starts from opaque white";
  Steps(4);
  EXPECT_TRUE(obj->activeSelf()) << "the first fade must not switch the new flash off";
  Steps(5);
  EXPECT_FLOAT_EQ(img->color().a, 0);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(FieldObjectsTest, RotationHolderStaysUprightUnderATurningParent) {
  eng::GameObject* parent = engine.CreateObject("Shark");
  eng::GameObject* bomb = engine.CreateObject("Bomb", &parent->transform());
  bomb->AddComponent<BombRotationHolder>();
  // With the parent at 30 degrees the child needs a local turn of -30 to stay at 0, and at 75 it
  // needs -75. The second angle shows that the correction is made again for a new pose, not just
  // once.
  parent->transform().SetEulerAngles({0, 0, 30});
  Steps(1);
  EXPECT_NEAR(bomb->transform().eulerAngles().z, 0, 1e-4f);
  parent->transform().SetEulerAngles({0, 0, 75});
  Steps(1);
  EXPECT_NEAR(bomb->transform().eulerAngles().z, 0, 1e-4f);
}

// ---- in the game scene: the character's death flashes the screen

using FieldObjectsSceneTest = testing_support::SessionFixture;

TEST_F(FieldObjectsSceneTest, DeathFlashesTheScreen) {
  LaunchIntoGame();
  Frames(1);
  eng::GameObject* player = engine().FindWithTag("Player");
  ASSERT_NE(player, nullptr) << "the field builds the character";
  auto* character = player->GetComponent<CharController>();
  ASSERT_NE(character, nullptr);
  auto* flasher = engine().FindObjectOfType<FlasherController>();
  EXPECT_EQ(flasher, nullptr) << "no flash before a death";

  // The event is raised directly, so no shark or collision is needed, and the flash has to exist
  // as soon as the listeners return.
  character->OnCharDead.Invoke();
  flasher = engine().FindObjectOfType<FlasherController>();
  ASSERT_NE(flasher, nullptr);
  EXPECT_FALSE(flasher->_image->raycastTarget) << "the flash never eats a tap";
  Seconds(1);
  EXPECT_FALSE(flasher->gameObject().activeSelf());
}

// The flash is soft (no frame of solid white at any point), and the accessibility setting
// takes it away.
TEST_F(FieldObjectsSceneTest, TheDeathFlashIsSoftAndReduceFlashingRemovesIt) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce-flashing" : "default");
    eng::Settings::Global().SetCommandLine("accessibility.reduce-flashing", reduce ? "1" : "0");
    LaunchIntoGame();
    Frames(1);
    auto* character = engine().FindWithTag("Player")->GetComponent<CharController>();
    character->OnCharDead.Invoke();
    auto* flasher = engine().FindObjectOfType<FlasherController>();
    float brightest = 0;
    // The first reading comes before another frame has run, so the peak at the start of the flash
    // counts. Where no flasher exists the null check leaves brightest at 0.
    for (int i = 0; i < 60; ++i) {
      if (flasher && flasher->gameObject().activeInHierarchy()) brightest = std::max(brightest, flasher->_image->color().a);
      Frames(1);
    }
    if (reduce) {
      EXPECT_EQ(brightest, 0) << "no flash at all";
    } else {
      EXPECT_GT(brightest, 0.4f) << "the flash is still there";
      EXPECT_LE(brightest, 0.65f) << "never near solid white";
    }
  }
}

}  // namespace
