// The first-run hint in the real game scene: up with the first run, gone at the first
// turn by a tap (a gate's bounce does not count), and never back once it is gone.
#include <gtest/gtest.h>

#include "game/FrontEndTestKit.h"
#include "game/gameplay/CharController.h"
#include "game/menus/TapHint.h"
#include "services/PrefsStore.h"

namespace {

using front_end_test::FrontEndFixture;

struct TapHintTest : FrontEndFixture {
  void Tap() { engine().input().InjectTap({540, 960}, true); }
  bool HintUp() { return Shown("TapHint"); }
};

TEST_F(TapHintTest, ShownUntilTheFirstTapTurnAndNeverAgain) {
  Boot(false);
  EXPECT_FALSE(HintUp()) << "not on the start screen";
  Press("PlayButton");
  Seconds(0.5);
  EXPECT_TRUE(HintUp()) << "the first run says how to play";
  EXPECT_EQ(Events("tap-hint").front(), "tap-hint shown=1");
  EXPECT_FALSE(Object("TapHintText")->GetComponent<eng::UiText>()->raycastTarget) << "the hint never eats the tap";
  Tap();
  Frames(2);
  EXPECT_FALSE(HintUp());
  EXPECT_TRUE(sp().TapHintDone());
  EXPECT_EQ(session->platform().prefs->GetBool(StatePersister::kTapHintDonePrefsKey), true) << "stored";

  Launch();
  LaunchIntoGame();
  Seconds(0.6);
  Press("PlayButton");
  Seconds(0.5);
  EXPECT_FALSE(HintUp()) << "a player who has turned once needs no hint";
}

TEST_F(TapHintTest, AGateBounceIsNotATurnByTap) {
  Boot(false);
  Press("PlayButton");
  Seconds(0.5);
  engine().FindObjectOfType<CharController>()->ChangeDirection("gate");
  Frames(2);
  EXPECT_TRUE(HintUp());
  EXPECT_FALSE(sp().TapHintDone());
}

}  // namespace
