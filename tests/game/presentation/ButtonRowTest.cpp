// The start screen's bottom row closes up around the buttons it shows, from the first
// picture of the game scene on.
#include "game/presentation/ButtonRow.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/FrontEndTestKit.h"

namespace {

struct ButtonRowTest : front_end_test::FrontEndFixture {};

TEST_F(ButtonRowTest, TheRowIsClosedUpOnTheGameScenesFirstStep) {
  for (bool secondLaunch : {false, true}) {
    SCOPED_TRACE(secondLaunch ? "second launch" : "first launch");
    if (secondLaunch) {
      Launch();
      Frames(2);
    }
    LaunchIntoGame();
    Frames(1);  // the step that runs the scene's Start: the first one a window shows
    ButtonRow* row = engine().FindObjectOfType<ButtonRow>();
    ASSERT_NE(row, nullptr);
    std::vector<float> xs;
    for (const eng::Ref<eng::GameObject>& b : row->buttons)
      if (b && b->activeSelf()) xs.push_back(b->GetComponent<eng::RectTransform>()->anchoredPosition().x);
    for (size_t i = 0; i < xs.size(); ++i)
      EXPECT_FLOAT_EQ(xs[i], (float(i) - float(xs.size() - 1) / 2) * row->pitch) << "button " << i << " of " << xs.size();
  }
}

}  // namespace
