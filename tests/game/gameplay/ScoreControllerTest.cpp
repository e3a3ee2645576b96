/*
 * Covers the score label and the level progress bar. For the label, the fixture registers digit
 * sprites and a camera, MakeScore builds a label with its text and slide components, and tests set
 * scores and step 60 frames a second to follow the text, the scale pulse and the slide. The
 * progress bar test needs no camera or digits, so it wires up its own small engine and checks
 * values straight after each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteResources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/gameplay/ObjectAppear.h"
#include "game/gameplay/ProgressBarController.h"
#include "game/gameplay/ScoreController.h"
#include "game/presentation/BitmapText.h"

namespace {

constexpr double kDt = 1.0 / 60;

// Score labels at rest scale 2, so a pulse aimed at the current scale would show.
struct ScoreControllerTest : ::testing::Test {
  eng::Engine engine{1};

  void SetUp() override {
    // The sprite registry is reached through static calls and does not belong to this engine, so
    // TearDown takes the same ten names out again.
    for (char d = '0'; d <= '9'; ++d) eng::SpriteResources::Register(std::string("sc_digit_") + d, {0.5f, 0.8f});
    engine.BeginConstruction();
    engine.CreateObject("Main Camera")->AddComponent<eng::Camera>()->orthographicSize = 5;
    engine.EndConstruction();
  }
  void TearDown() override {
    for (char d = '0'; d <= '9'; ++d) eng::SpriteResources::Unregister(std::string("sc_digit_") + d);
  }
  // Runs one frame before returning, which also advances labels made earlier; make all labels
  // before starting a pulse that is timed by frames.
  ScoreController* MakeScore(const std::string& name) {
    engine.BeginConstruction();
    eng::GameObject* obj = engine.CreateObject(name);
    obj->transform().SetPosition({0, -8, 0});
    obj->transform().SetLocalScale({2, 2, 1});
    obj->AddComponent<BitmapText>()->fontPrefix = "sc_digit_";
    auto* appear = obj->AddComponent<ObjectAppear>();
    appear->normPosInPortrait = {0.5f, 0.8f};
    auto* score = obj->AddComponent<ScoreController>();
    engine.EndConstruction();
    Frames(1);
    return score;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  static float ScaleOf(ScoreController* s) { return s->transform().localScale().x; }
  static std::string Shown(ScoreController* s) { return s->gameObject().GetComponent<BitmapText>()->Text(); }
};

TEST_F(ScoreControllerTest, ARiseRestartsThePulseByNameAndItNeverGrows) {
  ScoreController* score = MakeScore("Score");
  score->SetScore(1);
  EXPECT_EQ(Shown(score), "1");
  EXPECT_TRUE(eng::Tweens::IsTweening(ScoreController::kScaleActionName));
  // Four frames are 0.067 s, just past the rise, so the label stands at its peak: 2 * 1.1 = 2.2.
  Frames(4);  // the 0.06 s rise
  EXPECT_NEAR(ScaleOf(score), 2.2f, 1e-4f);

  float highest = 0;
  for (int i = 0; i < 20; ++i) {
    // Coins arrive at i = 0, 3, 6 and so on up to 18, seven in all, which takes the score from 1
    // to 8. Each comes before the previous 0.06 s rise is over, so a pulse that built on the scale
    // it found would climb past 2.2.
    if (i % 3 == 0) score->SetScore(score->Score() + 1);  // a coin every 0.05 s
    Frames(1);
    highest = std::max(highest, ScaleOf(score));
  }
  EXPECT_LE(highest, 2.2f + 1e-4f);
  EXPECT_EQ(Shown(score), "8");
  // With the two frames already run since the last coin this makes 14 frames, 0.23 s, against 0.16
  // s for a full pulse.
  Frames(12);  // 0.06 s up, 0.1 s down
  EXPECT_FLOAT_EQ(ScaleOf(score), 2);
  EXPECT_FALSE(eng::Tweens::IsTweening(ScoreController::kScaleActionName));
}

TEST_F(ScoreControllerTest, AnEqualOrLowerScoreRedrawsWithoutAPulse) {
  ScoreController* score = MakeScore("Score");
  score->SetScore(12);
  // Twenty frames, 0.33 s, let the first pulse finish, so the later check for a running tween sees
  // only what the equal score started.
  Frames(20);
  // The reference turns false once its object is destroyed, which shows that the glyphs were made
  // anew even though the text is the same.
  eng::Ref<eng::GameObject> glyph = score->gameObject().GetComponent<BitmapText>()->charObjects()[0];
  score->SetScore(12);
  Frames(1);
  EXPECT_FALSE(glyph) << "redrawn";
  EXPECT_FALSE(eng::Tweens::IsTweening(ScoreController::kScaleActionName));
  score->SetScore(3);
  EXPECT_EQ(Shown(score), "3");
  score->SetScore(7);
  // The reset comes while the pulse for 7 is still running; the label must nevertheless end at its
  // rest scale.
  score->ResetScore();
  EXPECT_EQ(Shown(score), "0");
  Frames(20);
  EXPECT_FLOAT_EQ(ScaleOf(score), 2);
}

TEST_F(ScoreControllerTest, TwoScoreLabelsPulseIndependently) {
  ScoreController* run = MakeScore("RunScore");
  ScoreController* best = MakeScore("BestScore");
  run->SetScore(1);
  Frames(2);
  best->SetScore(1);
  Frames(2);
  // Both pulses carry the same action name. The first label has run four frames and should be at
  // its peak; had the second label stopped every action of that name, it would have stayed below
  // 2.2.
  EXPECT_NEAR(ScaleOf(run), 2.2f, 1e-4f) << "the other label's pulse does not stop this one";
}

TEST_F(ScoreControllerTest, TheScoreSlidesInAndOut) {
  ScoreController* score = MakeScore("Score");
  score->Appear();
  Frames(40);
  // From the centre, (0.8 - 0.5) * 10 = 3.
  EXPECT_NEAR(score->transform().position().y, 3, 1e-3f);  // 0.8 of the 10-unit view
  score->Disappear();
  Frames(40);
  EXPECT_NEAR(score->transform().position().y, -8, 1e-3f);
}

TEST(ProgressBarControllerTest, ProgressIsClampedAndTheMarkerTravelsBetweenThePoints) {
  eng::Engine engine{1};
  engine.BeginConstruction();
  eng::GameObject* start = engine.CreateObject("Start");
  start->transform().SetPosition({-2, 1, 0});
  eng::GameObject* end = engine.CreateObject("End");
  end->transform().SetPosition({2, 1, 0});
  eng::GameObject* marker = engine.CreateObject("Marker");
  auto* bar = engine.CreateObject("Bar")->AddComponent<eng::UiImage>();
  bar->type = eng::UiImage::Type::Filled;
  auto* prev = engine.CreateObject("Prev")->AddComponent<eng::UiText>();
  auto* next = engine.CreateObject("Next")->AddComponent<eng::UiText>();
  auto* progress = engine.CreateObject("Progress")->AddComponent<ProgressBarController>();
  progress->_centerCircle = marker;
  progress->_startPoint = start;
  progress->_endPoint = end;
  progress->_frontProgressBar = bar;
  progress->_prevLevelNumber = prev;
  progress->_nextLevelNumber = next;
  engine.EndConstruction();

  struct Case {
    float progress, fill, x;
  };
  // Progress 1.5 is held at 1 and -1 at 0. For 0.25 the marker stands a quarter of the way along
  // the 4 units from -2 to 2, at -1.
  for (Case c : {Case{1.5f, 1, 2}, Case{-1, 0, -2}, Case{0.25f, 0.25f, -1}}) {
    progress->SetProgress(c.progress);
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill) << c.progress;
    EXPECT_FLOAT_EQ(marker->transform().position().x, c.x) << c.progress;
    EXPECT_FLOAT_EQ(marker->transform().position().y, 1) << c.progress;
  }
  // The argument counts from zero: 4 is shown as level 5, followed by level 6.
  progress->InitWithLevelNumber(4);
  EXPECT_EQ(prev->text(), "5");
  EXPECT_EQ(next->text(), "6");
}

}  // namespace
