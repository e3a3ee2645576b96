/*
 * Follows service singletons from first read to destruction, through Instance() alone. Toolbox
 * reports each stage in the log, so its tests compare messages as well as pointers; QuietService
 * goes through the same stages and must log nothing. Engines are local to each test, and an
 * instance found or made in one run must not be handed out in the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/Toolbox.h"
#include "game/gameplay/ZTSingleton.h"

// The test expects the name of this class in the name of the object created for it, so renaming
// the class changes that text too.
class QuietService : public ZT::ZTSingleton<QuietService> {};

namespace {

const std::string kCreated =
    "[Singleton] An instance of Toolbox is needed in the scene, so '(singleton) Toolbox' was created with "
    "DontDestroyOnLoad.";
// Compared as a whole, like the two other messages. The text speaks of quitting, but it is logged
// whenever the instance has been destroyed, even while the engine runs on.
const std::string kQuit =
    "[Singleton] Instance 'Toolbox' already destroyed on application quit. Won't create again - returning null.";
const std::string kTwo =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
    "scene might fix it.";

TEST(Singleton, CreatesOnFirstReadAndTheObjectSurvivesSceneLoads) {
  eng::Engine engine;
  engine.scenes().Register("A", [](eng::Scene&) {});
  engine.scenes().Register("B", [](eng::Scene&) {});
  engine.scenes().LoadSceneNow("A");
  // Opened after the first scene is loaded, so the single line expected below can only come from
  // Instance().
  eng::LogCapture log;
  Toolbox* first = Toolbox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "(singleton) Toolbox");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, kCreated);

  log.Clear();
  engine.scenes().LoadScene("B");
  engine.Step(1.0 / 60);
  EXPECT_EQ(Toolbox::Instance(), first);
  EXPECT_TRUE(log.Lines().empty()) << "a second read logs nothing";
}

TEST(Singleton, FindsTheSceneInstanceOrComplainsAboutTwo) {
  eng::Engine engine;
  eng::GameObject* holder = engine.CreateObject("Services");
  Toolbox* placed = holder->AddComponent<Toolbox>();
  eng::LogCapture log;
  EXPECT_EQ(Toolbox::Instance(), placed);
  EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Services"));

  // The first engine is still alive here. Instance() must look in the newer one and not return the
  // toolbox it found before.
  eng::Engine second;  // a new run with two toolboxes
  second.CreateObject("T1")->AddComponent<Toolbox>();
  second.CreateObject("T2")->AddComponent<Toolbox>();
  log.Clear();
  // Two instances are an error in the log, yet the caller still gets one of them and not null.
  EXPECT_NE(Toolbox::Instance(), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, kTwo);
}

TEST(Singleton, ClosedAfterDestructionWarnsOnEveryRead) {
  eng::Engine engine;
  Toolbox* t = Toolbox::Instance();
  engine.Destroy(&t->gameObject());
  engine.Step(1.0 / 60);
  eng::LogCapture log;
  EXPECT_EQ(Toolbox::Instance(), nullptr);
  // Read twice because the warning must come on each read, and no read may create a replacement.
  EXPECT_EQ(Toolbox::Instance(), nullptr);
  EXPECT_EQ(log.Count(kQuit), 2);
  EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
}

TEST(ZTSingleton, SameLifeCycleWithoutAnyLogLine) {
  eng::LogCapture log;
  {
    eng::Engine engine;
    QuietService* s = QuietService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "(singleton) QuietService");
    EXPECT_EQ(QuietService::Instance(), s);
    // Added after the first read, so the instance already chosen stays, and no complaint about a
    // second one appears.
    engine.CreateObject("other")->AddComponent<QuietService>();
    EXPECT_EQ(QuietService::Instance(), s);
    engine.Destroy(&s->gameObject());
    engine.Step(1.0 / 60);
    EXPECT_EQ(QuietService::Instance(), nullptr);
  }
  // Checked after the block has destroyed the engine, so messages logged during shutdown would
  // count as well.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
