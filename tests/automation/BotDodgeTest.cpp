#include "automation/BotDodge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

// The walk as first written, every shark at every step: the bot's shortcuts (windows,
// sharks left out) must give its answers bit for bit, or a bot session would play out
// differently.
float ReferenceTimeToHit(const DodgeScene& scene, float turnAt, const brinewick::DodgeTuning& tuning) {
  const DodgeBody& c = scene.character;
  float y = c.centre.y, vy = c.velocity.y;
  bool turned = turnAt < 0;
  for (float t = tuning.step; t <= tuning.horizon; t += tuning.step) {
    if (!turned && t > turnAt) {
      vy = -vy;
      turned = true;
    }
    y += vy * tuning.step;
    if (vy > 0 && scene.upperTurn && y >= *scene.upperTurn) {
      y = *scene.upperTurn;
      vy = -vy;
    } else if (vy < 0 && scene.lowerTurn && y <= *scene.lowerTurn) {
      y = *scene.lowerTurn;
      vy = -vy;
    }
    for (const DodgeBody& s : scene.sharks) {
      float sx = s.centre.x + s.velocity.x * t, sy = s.centre.y + s.velocity.y * t;
      if (std::fabs(sx - c.centre.x) <= (c.half.x + s.half.x) * tuning.sizeJudgement &&
          std::fabs(sy - y) <= (c.half.y + s.half.y) * tuning.sizeJudgement)
        return t;
    }
  }
  return tuning.horizon;
}

// Pools like the game's: the column near x = 0, sharks crossing from the sides, some
// grazing the reach's edge, a few still or moving along the column.
DodgeScene RandomPool(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(0, 1);
  DodgeScene s;
  const float up = u(rng) < 0.5f ? -1 : 1;
  s.character = {{u(rng) * 0.2f - 0.1f, u(rng) * 6 - 3}, {0.3f, 0.4f}, {0, up * (2 + u(rng) * 3)}};
  if (u(rng) < 0.7f) s.upperTurn = 2 + u(rng) * 2;
  if (u(rng) < 0.7f) s.lowerTurn = -2 - u(rng) * 2;
  int sharks = int(u(rng) * 14);
  for (int i = 0; i < sharks; ++i) {
    float side = u(rng) < 0.5f ? -1 : 1;
    float speed = u(rng) < 0.1f ? 0 : 1 + u(rng) * 6;
    DodgeBody b{{side * (0.5f + u(rng) * 8), u(rng) * 8 - 4}, {0.4f + u(rng) * 0.3f, 0.3f}, {-side * speed, 0}};
    if (u(rng) < 0.1f) b.velocity = {0, u(rng) * 4 - 2};
    if (u(rng) < 0.1f) b.velocity.x = -b.velocity.x;  // swimming away
    s.sharks.push_back(b);
  }
  return s;
}

TEST(BotDodge, ShortcutsGiveTheStraightforwardAnswersBitForBit) {
  std::mt19937 rng(7);
  brinewick::DodgeTuning tunings[3];
  tunings[1] = Exact();
  tunings[2].horizon = 2.5f;
  tunings[2].step = 1.0f / 120;
  int hits = 0, dropped = 0;
  for (int i = 0; i < 3000; ++i) {
    const brinewick::DodgeTuning& tuning = tunings[i % 3];
    DodgeScene scene = RandomPool(rng);
    DodgeScene near = scene;
    std::erase_if(near.sharks, [&](const DodgeBody& b) { return !brinewick::CanReach(scene.character, b, tuning); });
    dropped += int(scene.sharks.size() - near.sharks.size());
    for (float turnAt : {-1.0f, 0.0f, 0.15f, 0.45f, 0.9f}) {
      float expected = ReferenceTimeToHit(scene, turnAt, tuning);
      hits += expected < tuning.horizon;
      ASSERT_EQ(brinewick::TimeToHit(scene, turnAt, tuning), expected) << "pool " << i << ", turn at " << turnAt;
      ASSERT_EQ(brinewick::TimeToHit(near, turnAt, tuning), expected) << "pool " << i << " without the far sharks";
    }
    ASSERT_EQ(brinewick::ShouldTurn(near, tuning), brinewick::ShouldTurn(scene, tuning)) << "pool " << i;
  }
  // The pools exercise both sides: touches found, and sharks left out.
  EXPECT_GT(hits, 1000);
  EXPECT_GT(dropped, 1000);
}

}  // namespace
