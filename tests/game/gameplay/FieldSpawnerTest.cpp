/*
 * Checks how the game manager sends sharks across the field: when they come, which lane, side and
 * kind they get, and what happens when lanes or kinds run out. Each test boots the game scene,
 * then either starts a run and lets frames pass or calls the spawning methods directly, which
 * needs no run. Results are read from the live sharks, the manager's counters and the trace lines.
 * A lane stays busy from the moment it is handed out until its shark leaves or EnemyGone names it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/FieldTestKit.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using field_test::FieldFixture;
using State = Constants::GameState;

struct FieldSpawnerTest : FieldFixture {};

TEST_F(FieldSpawnerTest, FirstSharkComesOneIntervalAfterPlay) {
  Boot();
  ASSERT_EQ(sp().gameState, State::GameStartScreen);
  Seconds(2);
  EXPECT_TRUE(Sharks().empty()) << "no spawning before a run";

  gm().StartVornMode();
  // 57 frames at 60 a second are 0.95 s, just short of the first interval of 1.0. Five more make
  // 62 frames, 1.03 s, so exactly one spawn fits.
  Frames(57);
  EXPECT_TRUE(Sharks().empty());
  Frames(5);
  ASSERT_EQ(Sharks().size(), 1u);
  ASSERT_EQ(Events("spawn").size(), 1u);
  EXPECT_EQ(Events("interval").size(), 1u) << "the first one-second step came with it";
}

// The interval swings between 0.4 and 1.0 in steps of 0.06; in single precision 0.40
// lands just below the lower bound, so the wave turns there, and again at 1.06.
struct IntervalStep {
  // Updates counted from the reset, not from the row before.
  int step;
  float value;
  // Direction of the next step: at step 10 the value has just fallen to 0.40 and the wave has
  // already turned, so this is false.
  bool goingDownAfter;
};

TEST_F(FieldSpawnerTest, IntervalRunsATriangleWaveInSinglePrecision) {
  Boot();
  const IntervalStep table[] = {
      {1, 0.94f, true},   {9, 0.46f, true},   {10, 0.40f, false}, {11, 0.46f, false}, {19, 0.94f, false},
      {20, 1.00f, false}, {21, 1.06f, true},  {22, 1.00f, true},  {31, 0.46f, true},  {32, 0.40f, false},
      {33, 0.46f, false},
  };
  gm().ResetSpawnTime();
  EXPECT_FLOAT_EQ(gm().currentSpawnTime(), 1.0f);
  int done = 0;
  for (const IntervalStep& row : table) {
    // The count carries over from row to row, so the rows must stay in ascending order.
    while (done < row.step) {
      gm().UpdateSharkStartInterval();
      ++done;
    }
    EXPECT_NEAR(gm().currentSpawnTime(), row.value, 1e-4) << "step " << row.step;
    // A positive delta goes with a shrinking interval.
    EXPECT_EQ(gm().speedIncDelta() > 0, row.goingDownAfter) << "step " << row.step;
  }
  auto lines = Events("interval");
  // One line per update and none from the reset, so lines[9] belongs to step 10 and lines[20] to
  // step 21.
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[0], "interval value=0.94");
  EXPECT_EQ(lines[9], "interval value=0.40");
  EXPECT_EQ(lines[20], "interval value=1.06");
}

TEST_F(FieldSpawnerTest, FullLanesSpawnNothingAndKeepTheLastKind) {
  Boot();
  gm().StartNewEnemyVornMode();
  ASSERT_EQ(Sharks().size(), 1u);
  const int kind = gm().prevSharkType();
  ASSERT_GE(kind, 0);

  // GetNewEnemyLane marks the lane it returns as busy, which is what ends the loop. The first
  // shark holds one lane already, and a lane handed out twice would leave the set too small.
  std::set<int> taken;
  while (gm().BusyLaneCount() < gm().numberOfLanes) taken.insert(gm().GetNewEnemyLane());
  EXPECT_EQ(int(taken.size()), gm().numberOfLanes - 1) << "each free lane once";
  EXPECT_EQ(gm().GetNewEnemyLane(), -1);

  for (int i = 0; i < 5; ++i) gm().StartNewEnemyVornMode();
  EXPECT_EQ(Sharks().size(), 1u);
  EXPECT_EQ(gm().prevSharkType(), kind);
  EXPECT_EQ(Events("spawn").size(), 1u);

  // This lane was taken by hand and holds no shark, so freeing it makes room while the first shark
  // stays.
  gm().EnemyGone(*taken.begin());
  gm().StartNewEnemyVornMode();
  EXPECT_EQ(Sharks().size(), 2u) << "a freed lane takes the next shark";
}

TEST_F(FieldSpawnerTest, SharksCrossTheirLaneMirroredFromTheLeftAndFreeItOnLeaving) {
  Boot();
  MainGameManager& m = gm();
  // No frame runs between these calls and the checks on the sharks, so none can leave and give its
  // lane to another.
  for (int i = 0; i < m.numberOfLanes; ++i) m.StartNewEnemyVornMode();
  auto sharks = Sharks();
  ASSERT_EQ(int(sharks.size()), m.numberOfLanes);

  const float left = m.upLeftSpawnPoint->transform().position().x;
  const float right = m.upRightSpawnPoint->transform().position().x;
  const float bottom = m.downRightSpawnPoint->transform().position().y;
  std::set<int> lanes;
  int fromLeft = 0;
  for (VornEnemyController* s : sharks) {
    SCOPED_TRACE("lane " + std::to_string(s->lane));
    lanes.insert(s->lane);
    bool leftToRight = s->fromPoint.x < s->toPoint.x;
    fromLeft += leftToRight;
    EXPECT_EQ(s->mirrored(), leftToRight);
    EXPECT_FLOAT_EQ(s->fromPoint.x, leftToRight ? left : right);
    EXPECT_NEAR(std::fabs(s->toPoint.x - s->fromPoint.x), right - left + 1, 1e-4);
    EXPECT_NEAR(s->fromPoint.y, bottom + m.evilLaneGridSize() * float(s->lane), 1e-4);
    // The order drops by one with each higher lane: with 5 lanes, lane 0 would get 6 and lane 4
    // would get 2.
    EXPECT_EQ(s->gameObject().GetComponent<eng::SpriteRenderer>()->sortingOrder, m.numberOfLanes - s->lane + 1);
  }
  EXPECT_EQ(int(lanes.size()), m.numberOfLanes) << "one shark a lane";
  EXPECT_GT(fromLeft, 0);
  EXPECT_LT(fromLeft, m.numberOfLanes);

  // Kinds never repeat back to back; the spawn line names the side.
  int previous = -1;
  for (const std::string& line : Events("spawn")) {
    int kind = std::stoi(line.substr(line.find("kind=") + 5));
    EXPECT_NE(kind, previous) << line;
    previous = kind;
  }

  // No run was started, so no new shark takes a lane while these leave.
  Seconds(5.2);  // the slowest crossing is 5 s
  EXPECT_TRUE(Sharks().empty());
  EXPECT_EQ(m.BusyLaneCount(), 0);
}

TEST_F(FieldSpawnerTest, OneKindRepeatsAndNoKindNeverSpawns) {
  Boot();
  eng::LogCapture log;
  gm().truckPrefabs.resize(1);
  for (int i = 0; i < 3; ++i) gm().StartNewEnemyVornMode();
  EXPECT_EQ(Sharks().size(), 3u);
  // Three spawns in a row give the message once, not once each.
  EXPECT_EQ(log.Count("GM: only one shark kind; it follows itself"), 1);

  gm().truckPrefabs.clear();
  int busy = gm().BusyLaneCount();
  gm().StartNewEnemyVornMode();
  EXPECT_EQ(Sharks().size(), 3u);
  EXPECT_EQ(gm().BusyLaneCount(), busy) << "no lane taken for a shark that never comes";
}

// A window prepares a spawned object's art from its template's list before the first one
// appears: every sprite an instance shows is on it, at least as big as it is drawn.
TEST_F(FieldSpawnerTest, EachTemplatesArtListHoldsWhatItsInstancesShow) {
  Boot();
  std::vector<const eng::Template*> templates = {&gm().bangPrefab};
  for (const eng::Template& t : gm().truckPrefabs) templates.push_back(&t);
  ASSERT_EQ(templates.size(), 4u);
  for (const eng::Template* t : templates) {
    SCOPED_TRACE(t->name);
    eng::GameObject* instance = engine().Instantiate(*t, {0, 0, 0});
    ASSERT_NE(instance, nullptr);
    // Walks the whole object tree with a stack, since children carry sprites and particles too.
    std::vector<eng::Transform*> open = {&instance->transform()};
    int shown = 0;
    while (!open.empty()) {
      eng::Transform* at = open.back();
      open.pop_back();
      for (eng::Transform* child : at->children()) open.push_back(child);
      auto listed = [&](const std::string& sprite, float size) {
        ++shown;
        // A missing sprite must end the check here, because the size is read through this
        // iterator; the assertion leaves only the lambda and the walk goes on.
        auto art = std::find_if(t->art.begin(), t->art.end(), [&](const auto& a) { return a.sprite == sprite; });
        ASSERT_NE(art, t->art.end()) << sprite << " is not on the list";
        EXPECT_GE(art->size, size - 1e-4f) << sprite;
      };
      const eng::Vec3 scale = at->lossyScale();
      // Sizes are compared in world units along the longer side: a 2 x 1 sprite under a scale of
      // 1.5 needs an art size of at least 3.
      const float objectScale = std::max(std::abs(scale.x), std::abs(scale.y));
      if (auto* sprite = at->gameObject().GetComponent<eng::SpriteRenderer>())
        listed(sprite->sprite, std::max(sprite->size.x, sprite->size.y) * objectScale);
      if (auto* particles = at->gameObject().GetComponent<eng::ParticleSystem>())
        listed(particles->sprite, particles->startSize * objectScale);
    }
    EXPECT_EQ(size_t(shown), t->art.size()) << "nothing listed that no instance shows";
    engine().DestroyImmediate(instance);
  }
}

}  // namespace
