/*
 * Passes prepared JSON bodies to the reader's two parsing functions and checks which ones count as
 * a board or as a single player's row. No server is involved.
 */
#include "network/HttpBoardReader.h"

#include <gtest/gtest.h>

namespace {

// A strange reply is no board: the screen falls back to the local one.
TEST(HttpBoardReader, TakesOnlyRepliesThatAreABoard) {
  struct Case {
    const char* what;
    std::string body;
    bool ok;
    size_t entries;
  };
  // One bad entry refuses the whole reply. Skipping it would leave an empty list, and an empty
  // board is accepted, so the player would see no scores instead of the local board.
  const std::vector<Case> cases = {
      {"two entries", R"({"board":"score","entries":[{"rank":1,"name":"<b>Mira</b>","score":9,"player":"ab"},)"
                      R"({"rank":2,"name":"Otto","score":7}]})", true, 2},
      {"empty board", R"({"entries":[]})", true, 0},
      {"not JSON", "<html>502</html>", false, 0},
      {"no entries", R"({"board":"score"})", false, 0},
      {"entries not a list", R"({"entries":{"rank":1}})", false, 0},
      {"a name that is a number", R"({"entries":[{"rank":1,"name":5,"score":9}]})", false, 0},
      {"a score that is text", R"({"entries":[{"rank":1,"name":"M","score":"9"}]})", false, 0},
      {"rank zero", R"({"entries":[{"rank":0,"name":"M","score":9}]})", false, 0},
      {"a list at the top", R"([{"rank":1,"name":"M","score":9}])", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<svc::LeaderboardEntry> top;
    EXPECT_EQ(svc::HttpBoardReader::ParseTop(c.body, top), c.ok) << c.what;
    // The list is looked at only after an accepted reply; what a refused one leaves in it is not
    // fixed by this test.
    if (c.ok) {
      EXPECT_EQ(top.size(), c.entries) << c.what;
    }
  }
  std::vector<svc::LeaderboardEntry> top;
  ASSERT_TRUE(svc::HttpBoardReader::ParseTop(cases[0].body, top));
  EXPECT_EQ(top[0].playerName, "<b>Mira</b>") << "kept exactly as served";
  svc::LeaderboardEntry me;
  EXPECT_TRUE(svc::HttpBoardReader::ParsePlayer(R"({"rank":57,"name":"Ada","score":12})", me));
  EXPECT_EQ(me.rank, 57);
  // An error body is valid JSON but has no rank, name or score, so it is no row.
  EXPECT_FALSE(svc::HttpBoardReader::ParsePlayer(R"({"error":"player has no verified run on score"})", me));
}

}  // namespace
