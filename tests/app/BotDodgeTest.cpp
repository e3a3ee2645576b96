#include "BotDodge.h"

#include <gtest/gtest.h>

namespace {

using brinewick::DodgeBody;
using brinewick::DodgeScene;

// The bodies at their true size, so the cases below can be worked out by hand.
brinewick::DodgeTuning Exact() {
  brinewick::DodgeTuning t;
  t.sizeJudgement = 1;
  return t;
}

// The character at the origin running up at 4 units/s; half a unit square bodies, so a
// shark touches it within one unit on either axis.
DodgeScene Running() {
  DodgeScene s;
  s.character = {{0, 0}, {0.5f, 0.5f}, {0, 4}};
  return s;
}

DodgeBody Shark(float x, float y, float vx) { return {{x, y}, {0.5f, 0.5f}, {vx, 0}}; }

TEST(BotDodge, TurnsAtTheLastSafeMomentOnlyWhenTurningHelps) {
  struct Case {
    const char* what;
    std::vector<DodgeBody> sharks;
    bool turn;
  } cases[] = {
      {"an empty pool", {}, false},
      {"a shark about to cross the lane just ahead", {Shark(-1.5f, 1.5f, 5)}, true},
      {"a shark crossing further ahead: a later turn will do", {Shark(-4.5f, 3.5f, 5)}, false},
      {"a shark behind, swimming away", {Shark(1.0f, -2.0f, 5)}, false},
      {"a shark in the lane ahead but gone by the time it gets there", {Shark(1.5f, 2.0f, 5)}, false},
      {"trapped: ahead and behind alike", {Shark(-1.5f, 1.5f, 5), Shark(-1.5f, -1.5f, 5)}, false},
  };
  for (const Case& c : cases) {
    DodgeScene s = Running();
    s.sharks = c.sharks;
    EXPECT_EQ(brinewick::ShouldTurn(s, Exact()), c.turn) << c.what;
  }
  DodgeScene standing = Running();
  standing.character.velocity = {0, 0};
  standing.sharks = {Shark(-1.5f, 0, 5)};
  EXPECT_FALSE(brinewick::ShouldTurn(standing, Exact())) << "a character that stands cannot dodge";
}

TEST(BotDodge, TheGateTurnsTheCharacterInThePlayedFuture) {
  DodgeScene s = Running();
  s.sharks = {Shark(-4.0f, 0.0f, 5)};  // reaches the column at the start height after 0.6 s
  s.upperTurn = 1.0f;                  // the gate sends the character back down after 0.25 s
  EXPECT_NEAR(brinewick::TimeToHit(s, -1, Exact()), 0.6f, 0.02f);
  s.upperTurn.reset();
  EXPECT_GE(brinewick::TimeToHit(s, -1, Exact()), Exact().horizon) << "without the gate it is long gone";
}

}  // namespace
