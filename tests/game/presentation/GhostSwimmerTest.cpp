// The ghost in the field: asked for while the menus show, raced from the run's start
// when it is ready then, joining at the run's current step when it is ready later, and
// none when it is off or there is no run to race.
#include "game/presentation/GhostSwimmer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "game/state/DailyChallenge.h"
#include "session/UiPress.h"
#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;

// A ghost that is ready when the test says so.
class HeldGhost final : public replay::GhostSource {
 public:
  std::vector<std::string> prepared;
  std::shared_ptr<const replay::GhostPath> path;
  bool ready = false;
  void Prepare(const fs::path& file) override { prepared.push_back(file.filename().string()); }
  Look Find(const fs::path&) override { return ready ? Look{State::Ready, path} : Look{State::Making, nullptr}; }
};

struct GhostSwimmerTest : testing_support::SessionFixture {
  std::shared_ptr<HeldGhost> source = std::make_shared<HeldGhost>();

  // Into the game with the held ghost, a best run on disk or not, and play pressed.
  void Play(bool best) {
    LaunchIntoGame();
    if (best) {
      fs::create_directories(fs::path(dataDir) / replay::kReplaysFolder);
      std::ofstream(replay::BestReplayPath(dataDir)) << "a best to race";
    }
    auto path = std::make_shared<replay::GhostPath>();
    path->biteStep = 600;
    for (int k = 0; k <= 600; ++k) path->steps.push_back({0, -6.0f + 0.02f * float(k), 1});
    source->path = path;
    engine().State<replay::GhostSourceSlot>().source = source;
    Seconds(1.5);
    ASSERT_TRUE(brinewick::Press(engine(), "PlayButton"));
    Frames(2);
  }
  GhostSwimmer& ghost() { return *engine().FindObjectOfType<GhostSwimmer>(); }
  eng::SpriteRenderer& body() { return *engine().Find("GhostBody")->GetComponent<eng::SpriteRenderer>(); }
  int64_t Step() { return engine().System<replay::RunRecorder>().nextStep() - 1; }
};

TEST_F(GhostSwimmerTest, AGhostLateForTheStartJoinsAtTheRunsCurrentStep) {
  Play(true);
  ASSERT_FALSE(source->prepared.empty());
  EXPECT_EQ(source->prepared.front(), "best.bwr") << "asked for while the menus showed";
  EXPECT_EQ(ghost().phase(), GhostSwimmer::Phase::Waiting);
  EXPECT_FALSE(body().enabled());
  Frames(30);
  source->ready = true;
  Frames(1);
  ASSERT_EQ(ghost().phase(), GhostSwimmer::Phase::Swimming);
  EXPECT_GT(Step(), 30);
  EXPECT_EQ(body().transform().localPosition().y, source->path->At(Step()).y);
  EXPECT_TRUE(body().enabled());
}

TEST_F(GhostSwimmerTest, TheMenusMakeTheGhostOfTheDayExpectedNext) {
  LaunchIntoGame();
  const fs::path replays = fs::path(dataDir) / replay::kReplaysFolder;
  fs::create_directories(replays);
  for (const char* file : {"best.bwr", "daily-2027-01-02.bwr", "ghost-daily-2027-01-02.bwr", "daily-2027-01-03.bwr"})
    std::ofstream(replays / file) << "a run";
  engine().State<replay::GhostSourceSlot>().source = source;
  for (const char* day : {"2027-01-02", "2027-01-03", ""}) {
    ghost().ExpectDay(day);
    Frames(1);
  }
  EXPECT_EQ(source->prepared, (std::vector<std::string>{"ghost-daily-2027-01-02.bwr", "daily-2027-01-03.bwr", "best.bwr"}));

  // DAILY and ENDLESS pressed in the menus: the ghost follows the mode.
  source->prepared.clear();
  engine().System<DailyChallenge>().Enter("2027-01-03");
  Frames(1);
  engine().System<DailyChallenge>().Leave();
  Frames(1);
  EXPECT_EQ(source->prepared, (std::vector<std::string>{"daily-2027-01-03.bwr", "best.bwr"}));
}

TEST_F(GhostSwimmerTest, NoGhostWhenOffOrWithNoRunToRace) {
  struct Case {
    const char* name;
    bool best;
    const char* setting;  // ghosts.race
    bool prefs;           // the GHOSTS switch
    const char* line;     // the one log line, or ""
  } cases[] = {
      {"no best run yet", false, "1", true, "ghost: no best run to race yet"},
      {"the switch off", true, "1", false, ""},
      {"the setting off", true, "0", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source = std::make_shared<HeldGhost>();
    source->ready = true;
    eng::Settings::Global().SetCommandLine(GhostSwimmer::kSettingKey, c.setting);
    eng::LogCapture log;
    LaunchIntoGame();
    sp().SetGhostsEnabled(c.prefs);
    session.reset();
    Play(c.best);
    Frames(30);
    EXPECT_EQ(ghost().phase(), GhostSwimmer::Phase::Idle);
    EXPECT_FALSE(body().enabled());
    if (*c.line) {
      EXPECT_EQ(log.Count(c.line), 1);
    }
    if (!c.best) {
      EXPECT_TRUE(source->prepared.empty()) << "nothing to make";
    }
    if (*c.setting == '0' || !c.prefs) {
      EXPECT_TRUE(source->prepared.empty()) << "off: nothing made";
    }
  }
}

}  // namespace
