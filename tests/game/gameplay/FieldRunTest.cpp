/*
 * Plays whole runs on the booted field, from the start call through taps, gates and coins to a
 * death and the clearing that allows the next run. The tests act through the game manager,
 * injected taps or a shark dropped on the character, then advance by frames. They judge by the
 * lines the game logs for its events together with the state of the live objects. StartCalmRun
 * switches the sharks off before it starts the run, so that a death comes only where a test stages
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/FieldTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/ScoreController.h"
#include "game/menus/StartUIController.h"
#include "game/presentation/BitmapText.h"
#include "services/EncryptedPrefsStore.h"

namespace {

using field_test::FieldFixture;
using State = Constants::GameState;

struct FieldRunTest : FieldFixture {
  const eng::Vec2 kTapAt{540, 960};

  void Tap() { engine().input().InjectTap(kTapAt, true); }
  // Counts how often one named sound was played, from the list that the headless audio keeps. The
  // count covers everything in that list, not just the current run.
  int Played(const std::string& node) {
    auto& played = engine().System<eng::Audio>().headless()->played;
    return int(std::count_if(played.begin(), played.end(), [&](const eng::PlayedSound& s) { return s.node == node; }));
  }
  eng::GameObject& scoreObject() { return gm()._scoreText->gameObject(); }
  std::string ShownScore() { return scoreObject().GetComponent<BitmapText>()->Text(); }
  // A run with no sharks: only the gates and the coins matter.
  void StartCalmRun() {
    gm().enemyesEnabled = false;
    gm().StartVornMode();
  }
};

TEST_F(FieldRunTest, PlayStartsOneRunAndIgnoresCallsWhileItRuns) {
  Boot();
  const int played = sp().GamesPlayed();
  gm().StartVornMode();
  // No frame runs between the two calls, so the first must already have changed the state when it
  // returns; otherwise the run would be counted and logged twice.
  gm().StartVornMode();
  EXPECT_EQ(sp().gameState, State::GameRunning);
  EXPECT_EQ(sp().GamesPlayed(), played + 1);
  EXPECT_EQ(sp().sessionInDay, 1);
  EXPECT_EQ(Events("run-start"), (std::vector<std::string>{"run-start n=1 char=0"}));
  EXPECT_EQ(Events("state").back(), "state value=GameRunning");
  EXPECT_TRUE(coinUp().activeAndVisible());
  EXPECT_FALSE(coinDown().activeAndVisible()) << "the lower coin waits for the upper one";
  EXPECT_EQ(ShownScore(), "0");
  EXPECT_TRUE(scoreObject().activeSelf());
  EXPECT_EQ(player().movingDirection(), 1);
  EXPECT_EQ(player().currentCharAction, Constants::CharAction::Idle);
  Seconds(0.15);
  EXPECT_EQ(player().currentCharAction, Constants::CharAction::RunUp) << "running 0.1 s after the start";
  EXPECT_EQ(player()._spr->sprite, "char_pip_run") << "the look of roster entry 0, running";
}

TEST_F(FieldRunTest, TapsTurnOnlyWhileTheRunIsOn) {
  Boot();
  Tap();
  Frames(2);
  EXPECT_TRUE(Events("tap").empty());
  EXPECT_TRUE(Events("turn").empty());

  StartCalmRun();
  Frames(30);
  Tap();
  Frames(1);
  EXPECT_EQ(Events("tap").size(), 1u);
  EXPECT_EQ(Events("turn"), (std::vector<std::string>{"turn dir=-1 cause=tap"}));
  EXPECT_EQ(player().currentCharAction, Constants::CharAction::RunDown);

  // A calm run sends no sharks, so the death has to be staged. The direction is read only after
  // it, so the comparison at the end shows the effect of the last tap alone.
  DropSharkOnPlayer();
  Frames(3);
  ASSERT_EQ(sp().gameState, State::GameDead);
  const int direction = player().movingDirection();
  Tap();
  Frames(2);
  EXPECT_EQ(Events("tap").size(), 1u) << "a dead run hears no taps";
  EXPECT_EQ(player().movingDirection(), direction);
}

// Between the gates, untouched for half a minute: the character turns at each gate and
// collects the coins alternately, starting with the upper one.
struct CoinCase {
  bool doubleCoins;
  int amount;
};

TEST_F(FieldRunTest, CalmRunBouncesBetweenTheGatesAndScoresEveryCoin) {
  for (CoinCase c : {CoinCase{false, 1}, CoinCase{true, 2}}) {
    SCOPED_TRACE(c.doubleCoins ? "double coins" : "single coins");
    Boot();
    sp().SetDoubleCoinsEnabled(c.doubleCoins);
    // Both baselines are read before the run: the total that the coins add to, and the number of
    // coin lines already logged, which the erase below drops so that only this pass is judged.
    const int total = sp().TotalCoins();
    const size_t coinsBefore = Events("coin").size();
    StartCalmRun();
    EXPECT_EQ(coinUp().doubleCoin, c.doubleCoins);
    EXPECT_EQ(coinDown().doubleCoin, c.doubleCoins);
    Frames(15);
    EXPECT_EQ(coinUp().gameObject().GetComponent<eng::SpriteRenderer>()->sprite,
              c.doubleCoins ? "coin_double" : "coin");

    const float upper = gm().gatesUp->transform().position().y;
    const float lower = gm().gatesDown->transform().position().y;
    float highest = -1e9f, lowest = 1e9f;
    for (int i = 0; i < 30 * 60; ++i) {
      Frames(1);
      float y = player().transform().position().y;
      highest = std::max(highest, y);
      lowest = std::min(lowest, y);
    }
    // Both bounds are strict: the character has to turn before its position reaches that of a
    // gate.
    EXPECT_LT(highest, upper);
    EXPECT_GT(lowest, lower);

    auto coins = Events("coin");
    coins.erase(coins.begin(), coins.begin() + long(coinsBefore));
    ASSERT_GE(coins.size(), 4u);
    for (size_t i = 0; i < coins.size(); ++i) {
      // Even positions are the upper coin, odd ones the lower. With double coins the third line, i
      // = 2, must read gate=up, amount 2, score 6 and the old total plus 6.
      int score = c.amount * int(i + 1);
      EXPECT_EQ(coins[i], "coin gate=" + std::string(i % 2 ? "down" : "up") + " amount=" + std::to_string(c.amount) +
                              " score=" + std::to_string(score) + " total=" + std::to_string(total + score));
    }
    EXPECT_EQ(gm().currentScore, c.amount * int(coins.size()));
    EXPECT_EQ(ShownScore(), std::to_string(gm().currentScore));
    EXPECT_EQ(gm()._scoreText->Score(), gm().currentScore);
    EXPECT_EQ(sp().TotalCoins(), total + gm().currentScore);
    // To reach the next coin the character must first turn at a gate, so n coins need at least n -
    // 1 bounces; one more may follow the last coin.
    EXPECT_GE(Played("bounce"), int(coins.size()) - 1);
  }
}

// The digits are the glyph art, between the upper gate and the view's top edge; a coin
// pulses them.
TEST_F(FieldRunTest, TheScoreShowsInGlyphsAboveTheUpperGateAndPulsesOnACoin) {
  Boot();
  StartCalmRun();
  Frames(1);
  const auto& glyphs = scoreObject().GetComponent<BitmapText>()->charObjects();
  ASSERT_EQ(glyphs.size(), 1u);
  const auto* glyph = glyphs.front()->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(glyph->sprite, "glyph_0");
  // Half the glyph's height at the peak of a pulse.
  const float half = glyph->size.y * glyph->transform().lossyScale().y * gm()._scoreText->scaleAmount / 2;
  const float y = glyph->transform().position().y;
  const auto* gate = gm().gatesUp->gameObject().GetComponent<eng::SpriteRenderer>();
  // The gate's top edge is its centre plus half its height, and the view's top is the camera's y
  // plus orthographicSize. The glyph must fit between the two at its largest, although no pulse is
  // running yet.
  EXPECT_GT(y - half, gate->transform().position().y + gate->size.y / 2);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_LT(y + half, cam->transform().position().y + cam->orthographicSize);
  EXPECT_FALSE(eng::Tweens::IsTweening(&scoreObject())) << "the start's 0 does not pulse";

  ASSERT_GE(FramesUntil([&] { return !Events("coin").empty(); }, 10), 0);
  EXPECT_EQ(ShownScore(), "1");
  EXPECT_TRUE(eng::Tweens::IsTweening(&scoreObject()));
}

TEST_F(FieldRunTest, ACoinIsOnDiskBeforeTheNextFrame) {
  Boot();
  StartCalmRun();
  ASSERT_GE(FramesUntil([&] { return !Events("coin").empty(); }, 10), 0);
  // A second store opened on the same folder sees only what has been saved. No frame runs between
  // the coin line and this read, so the save must happen in the coin's own frame.
  svc::EncryptedPrefsStore onDisk(dataDir);
  EXPECT_EQ(onDisk.GetInt(StatePersister::kTotalScorePrefsKey, 0), 1);
}

TEST_F(FieldRunTest, TwoSharksAtOnceEndTheRunOnce) {
  Boot();
  StartCalmRun();
  Frames(20);
  DropSharkOnPlayer();
  // With two sharks on the same spot, both can hit within one frame. The second hit must find the
  // run already over, or the death line and the splash would come twice.
  DropSharkOnPlayer();
  Frames(3);
  EXPECT_EQ(sp().gameState, State::GameDead);
  EXPECT_EQ(Events("death"), (std::vector<std::string>{"death score=0"}));
  EXPECT_TRUE(player().isDead());
  EXPECT_FALSE(player()._spr->enabled());
  EXPECT_EQ(Played("splash"), 1);
  EXPECT_EQ(engine().FindGameObjectsWithTag("Shark").size(), 2u) << "the sharks swim on until they sink";
}

// After death: the splash plays for bangShowTime, then every shark sinks; timeToFallDown
// later the field is cleared and play may start again.
TEST_F(FieldRunTest, AfterDeathSharksSinkThenTheFieldClears) {
  Boot();
  sp().SetTapticEnabled(true);
  StartCalmRun();
  // A crossing of 5 s keeps the next three sharks from leaving, and freeing their lanes, before
  // the fall. With the one dropped on the character they make the four counted below.
  gm().minSpeedTime = gm().maxSpeedTime = 5;  // still in the pool when they sink
  for (int i = 0; i < 3; ++i) gm().StartNewEnemyVornMode();
  Frames(10);
  DropSharkOnPlayer();
  ASSERT_GE(FramesUntil([&] { return sp().gameState == State::GameDead; }, 1), 0);
  const double died = TimeOf("death");
  const int sharks = int(Sharks().size());
  ASSERT_EQ(sharks, 4);
  StartUIController* ui = gm()._uiController.Get();
  // A death gives one haptic pulse, but only where the start UI reports support. The setting is
  // switched on above, so it can't be the cause of a zero.
  EXPECT_EQ(engine().haptics().pulses().size(), ui && ui->tapticSupported ? 1u : 0u);

  const int played = sp().GamesPlayed();
  gm().StartVornMode();
  EXPECT_EQ(sp().GamesPlayed(), played) << "no new run while the last one is ending";

  ASSERT_GE(FramesUntil([&] { return !Events("sharks-fall").empty(); }, 2), 0);
  // The margin allows for the frame grid: one frame at 60 a second is about 0.017 s.
  EXPECT_NEAR(TimeOf("sharks-fall") - died, gm().bangShowTime, 0.02);
  EXPECT_EQ(Events("sharks-fall"), (std::vector<std::string>{"sharks-fall count=" + std::to_string(sharks)}));
  EXPECT_EQ(gm().BusyLaneCount(), 0) << "a sinking shark frees its lane at once";
  EXPECT_EQ(int(engine().FindGameObjectsWithTag("Shark").size()), sharks) << "still sinking";

  // The two waits bracket the clearing: 0.05 s before timeToFallDown is up the score must still
  // show, and 0.05 s after it the score, coins and sharks must be gone.
  Seconds(gm().timeToFallDown - 0.05);
  EXPECT_TRUE(scoreObject().activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(scoreObject().activeSelf());
  EXPECT_FALSE(coinUp().activeAndVisible());
  EXPECT_FALSE(coinDown().activeAndVisible());
  EXPECT_TRUE(engine().FindGameObjectsWithTag("Shark").empty()) << "each fall ends in KillAfterFall";
  EXPECT_EQ(sp().gameState, State::GameDead);

  Frames(2);
  // The state is still GameDead, as it was when the same call was refused above. What opens the
  // way to a new run is therefore the end of the clearing, not a change of state.
  gm().StartVornMode();
  EXPECT_EQ(sp().gameState, State::GameRunning);
  EXPECT_EQ(Events("run-start").back(), "run-start n=2 char=0");
  EXPECT_FALSE(player().isDead());
  EXPECT_TRUE(player()._spr->enabled());
}

}  // namespace
