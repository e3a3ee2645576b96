/*
 * Takes one engine world through a list of changes and, after each of them, asks ObjectLookup and
 * the engine the same questions, expecting equal pointers and equal lists. The engine is the
 * reference, so nothing is compared with a fixed answer. The changes add up in one world, so their
 * order is part of the test: each starts from the objects and the lookup state that the earlier
 * ones left.
 */
#include "ObjectLookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

// Two scenes one after the other and the kept one, objects sharing names and tags.
struct World {
  eng::Engine engine{1};
  // Built from the engine above, so it must stay declared after it: members are built in this
  // order and destroyed in reverse.
  brinewick::ObjectLookup lookup{engine};

  World() {
    for (const char* name : {"First", "Second"})
      engine.scenes().Register(name, [](eng::Scene& s) {
        for (const char* n : {"Play", "Shark", "Play"}) s.CreateObject(n)->SetTag(n);
      });
    engine.scenes().LoadSceneNow("First");
  }

  eng::GameObject* Make(const char* name, eng::Transform* parent = nullptr) {
    eng::GameObject* o = engine.CreateObject(name, parent);
    o->SetTag(name);
    return o;
  }
  // Counts from zero in ForEachObject order and gives null when there are too few. The counter
  // moves only on a matching name and passes n once, so the object found is not replaced as the
  // walk goes on.
  eng::GameObject* Nth(const char* name, int n) {
    int seen = 0;
    eng::GameObject* found = nullptr;
    engine.ForEachObject([&](eng::GameObject& o) {
      if (o.name() == name && seen++ == n) found = &o;
    });
    return found;
  }
};

// Asked before and after every change, so each change meets a lookup that knew the
// world as it was: whatever it keeps must still give the engine's answers.
TEST(ObjectLookup, GivesTheEnginesAnswersThroughEveryKindOfChange) {
  World w;
  struct Change {
    const char* what;
    std::function<void(World&)> apply;
  };
  const Change changes[] = {
      {"nothing yet", [](World&) {}},
      {"a third of a name, appended", [](World& w) { w.Make("Play"); }},
      {"the first deactivated", [](World& w) { w.Nth("Play", 0)->SetActive(false); }},
      {"a parent deactivated",
       [](World& w) {
         eng::GameObject* holder = w.Make("Holder");
         w.Make("Shark", &holder->transform());
         holder->SetActive(false);
       }},
      {"one destroyed at the end of the frame",
       [](World& w) {
         w.engine.Destroy(w.Nth("Shark", 0));
         w.engine.Step(1.0 / 60);
       }},
      {"one being destroyed, still there", [](World& w) { w.engine.Destroy(w.Nth("Play", 1)); }},
      {"the newest destroyed and another made", [](World& w) {
         w.engine.DestroyImmediate(w.Nth("Shark", 1));
         w.Make("Shark");
       }},
      {"one removed from the middle and one made",
       [](World& w) {
         w.engine.Step(1.0 / 60);
         w.engine.DestroyImmediate(w.Nth("Play", 0));
         w.Make("Play");
       }},
      {"one kept across scenes", [](World& w) { w.engine.DontDestroyOnLoad(w.Nth("Play", 0)); }},
      {"renamed away", [](World& w) { w.Nth("Play", 1)->SetName("Played"); }},
      {"retagged away", [](World& w) { w.Nth("Shark", 0)->SetTag("Fish"); }},
      {"moved under an object of the kept scene",
       [](World& w) {
         eng::GameObject* kept = w.Make("Kept");
         w.engine.DontDestroyOnLoad(kept);
         w.Nth("Shark", 0)->transform().SetParent(&kept->transform(), false);
       }},
      {"kept across scenes and back, under a new one",
       [](World& w) {
         eng::GameObject* shark = w.engine.Find("Shark");
         w.engine.DontDestroyOnLoad(shark);
         shark->transform().SetParent(&w.Make("Anchor")->transform(), false);
       }},
      {"another scene loaded", [](World& w) {
         w.engine.scenes().LoadScene("Second");
         w.engine.Step(1.0 / 60);
       }},
      {"all of a name gone", [](World& w) {
         while (eng::GameObject* o = w.engine.FindAny("Play")) w.engine.DestroyImmediate(o);
       }},
      {"one made again", [](World& w) { w.Make("Play"); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(w);
    // Names double as tags in Make and in the scenes, so one word serves all four questions. Kept
    // exists only after a later change, and Nobody is never made, which covers the empty answers.
    for (const char* name : {"Play", "Shark", "Kept", "Nobody"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(w.lookup.Find(name), w.engine.Find(name));
      EXPECT_EQ(w.lookup.FindAny(name), w.engine.FindAny(name));
      EXPECT_EQ(w.lookup.FindWithTag(name), w.engine.FindWithTag(name));
      // The null already in the list checks that FindAllWithTag replaces what the vector holds: if
      // it appended, the leftover would make the lists differ, even for a tag nobody carries.
      std::vector<eng::GameObject*> all{nullptr};
      w.lookup.FindAllWithTag(name, all);
      EXPECT_EQ(all, w.engine.FindGameObjectsWithTag(name));
    }
  }
}

}  // namespace
