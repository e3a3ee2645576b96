// Sessions are worlds of their own: two on one thread, stepped in turn, and several on
// threads at once, each play exactly as it does alone, and replays verify side by side.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "automation/Bot.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/replay/RunRecorder.h"
#include "services/PrefsStore.h"
#include "session/ReplaySession.h"
#include "session/Session.h"
#include "session/SessionDriver.h"
#include "support/SessionFixture.h"

namespace {

// 7200 frames, which is two minutes at the driver's step of 1/60 second.
constexpr int kFrames = 60 * 120;

// A bot session with settings, trace and data folder of its own.
struct BotSession {
  eng::Settings settings;
  // Declared ahead of trace, which is built from it: members are initialised in the order they are
  // declared.
  eng::TraceSinks sinks;
  eng::TraceCapture trace{sinks};
  std::string dir;
  std::unique_ptr<brinewick::Session> session;
  std::unique_ptr<brinewick::SessionDriver> driver;
  std::vector<replay::Replay> runs;

  // Starts from a copy of the global settings. The session gets pointers to this object's settings
  // and sinks, and the callback below captures this, so the object must stay where it was built
  // while the session lives.
  BotSession(uint32_t seed, const std::string& tag) : settings(eng::Settings::Global()) {
    dir = testing_support::FreshTempDir(tag);
    brinewick::SessionConfig config{dir, seed, ""};
    config.settings = &settings;
    config.trace = &sinks;
    session = std::make_unique<brinewick::Session>(config);
    EXPECT_TRUE(session->Boot());
    // Finished runs are copied out, so the replays can be used after the session that played them
    // is gone.
    session->engine().System<replay::RunRecorder>().onRunFinished = [this](const replay::Replay& r) {
      runs.push_back(r);
    };
    driver = std::make_unique<brinewick::SessionDriver>(*session, 1.0 / 60.0);
    AddBot(*driver);
  }
  ~BotSession() {
    // The driver was built on a reference to the session, so it goes first. The folder goes last,
    // because a session still saves on its way out.
    driver.reset();
    session.reset();
    std::filesystem::remove_all(dir);
  }
  // The saved state, less the wall clock's high-water mark.
  std::string Prefs() {
    nlohmann::json saved = session->platform().prefs->ToJson();
    // This value follows real time, so two equal plays made at different moments would differ in
    // it.
    saved.erase("zt.tm.kdt");
    return saved.dump();
  }
};

// What a session of this seed plays alone: its lines and its saved state.
struct Alone {
  std::vector<std::string> lines;
  std::string prefs;
};
Alone PlayAlone(uint32_t seed) {
  BotSession s(seed, "alone");
  s.driver->Run(kFrames);
  return {s.trace.Lines(), s.Prefs()};
}

class SessionsSideBySide : public testing_support::SessionFixture {};

TEST_F(SessionsSideBySide, TwoOnOneThreadSteppedInTurnPlayAsEachAlone) {
  // Both reference plays are over, and their sessions destroyed, before the pair that is compared
  // with them is built.
  const Alone first = PlayAlone(2), second = PlayAlone(3);
  // Two nearly empty traces would match whatever the sessions did, so the reference must have some
  // length.
  ASSERT_GT(first.lines.size(), 100u);

  BotSession a(2, "a"), b(3, "b");
  {
    // The scopes nest, and the singleton lookup is expected to follow the inner one, B's, while
    // A's is still open.
    eng::Engine::Scope inA(a.session->engine());
    eng::Engine::Scope inB(b.session->engine());
    EXPECT_EQ(Toolbox::Instance(), b.session->engine().FindObjectOfType<Toolbox>()) << "B's own singleton";
  }
  // Switching after each single frame gives state leaking from one session to the other thousands
  // of chances to change a trace or a save.
  for (int i = 0; i < kFrames; ++i) {
    a.driver->Run(1);
    b.driver->Run(1);
  }
  EXPECT_EQ(a.trace.Lines(), first.lines);
  EXPECT_EQ(b.trace.Lines(), second.lines);
  EXPECT_EQ(a.Prefs(), first.prefs);
  EXPECT_EQ(b.Prefs(), second.prefs);
  // If seeds 2 and 3 ended in the same state, the matches above could not tell one session's save
  // from the other's.
  EXPECT_NE(a.Prefs(), b.Prefs());
}

TEST_F(SessionsSideBySide, SessionsOnSeveralThreadsPlayAndVerifyAsAlone) {
  const std::vector<uint32_t> seeds = {2, 3, 4, 5};
  std::vector<Alone> alone;
  std::vector<replay::Replay> replays;
  // This pass on one thread gives both the reference for each seed and the replays that are
  // verified further down.
  for (uint32_t seed : seeds) {
    BotSession s(seed, "seq");
    s.driver->Run(kFrames);
    alone.push_back({s.trace.Lines(), s.Prefs()});
    replays.insert(replays.end(), s.runs.begin(), s.runs.end());
  }

  ASSERT_GE(replays.size(), 4u);

  // Sized before the threads start: each one writes only the slot of its own index, which it
  // captures by value, so the vector needs no lock and never reallocates under them.
  std::vector<Alone> threaded(seeds.size());
  {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seeds.size(); ++i)
      threads.emplace_back([&, i] {
        BotSession s(seeds[i], "thread");
        s.driver->Run(kFrames);
        threaded[i] = {s.trace.Lines(), s.Prefs()};
      });
    // The joins come before the comparison, so each slot is fully written when it is read.
    for (std::thread& t : threads) t.join();
  }
  for (size_t i = 0; i < seeds.size(); ++i) {
    EXPECT_EQ(threaded[i].lines, alone[i].lines) << "seed " << seeds[i];
    EXPECT_EQ(threaded[i].prefs, alone[i].prefs) << "seed " << seeds[i];
  }

  // The board's workers: every run verified at once, each on a thread of its own.
  std::vector<int> reproduced(replays.size(), 0);
  {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < replays.size(); ++i)
      threads.emplace_back([&, i] {
        // Each verifier has its own copy of the settings, declared before play so that it outlives
        // the pointer's user.
        eng::Settings settings = eng::Settings::Global();
        brinewick::ReplaySession play(replays[i]);
        play.SetTrace(nullptr);
        play.SetSettings(&settings);
        play.SetStopAtDeath(true);
        // A failed boot leaves the slot at 0, and the loop after the joins then reports that run.
        if (!play.Boot()) return;
        while (play.phase() != brinewick::ReplaySession::Phase::Done) play.Step();
        // The slots are ints because a vector<bool> packs its bits, and threads writing
        // neighbouring ones would race.
        reproduced[i] = play.reproduced();
      });
    for (std::thread& t : threads) t.join();
  }
  for (size_t i = 0; i < replays.size(); ++i)
    EXPECT_TRUE(reproduced[i]) << "run " << i << " of score " << replays[i].score;
}

}  // namespace
