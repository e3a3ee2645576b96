/*
 * Pins shared constants that other code may rely on by value: a tag, the lane count, two enum
 * numbers and the wording of phrases.
 */
#include <gtest/gtest.h>

#include "game/gameplay/Constants.h"

namespace {

TEST(Constants, VocabularyAndPhrases) {
  EXPECT_EQ(Constants::kSharkTag, Constants::kEnemyTag);
  EXPECT_NE(Constants::kSharkTag, "shark");
  EXPECT_EQ(Constants::kNumberOfLanesInSegment, 10);
  EXPECT_EQ(int(Constants::GameState::GamePaused), 3);
  EXPECT_EQ(int(Constants::CharAction::RunDown), -1);
  // U+2019 in UTF-8, not an ASCII apostrophe.
  EXPECT_NE(Constants::kChestPhrases[1].find("what\xE2\x80\x99s"), std::string_view::npos);
  // The search above proves the curly apostrophe is there, this one that no straight one stands
  // beside it.
  EXPECT_EQ(Constants::kChestPhrases[1].find('\''), std::string_view::npos);
  EXPECT_EQ(Constants::kReturnPhrases[0], "Hit the score with Brinewick!");
}

}  // namespace
