#pragma once
// The objects the bot asks for every frame, by name and by tag, without walking the
// scenes each time: for every name and tag asked about it keeps the objects that carry it,
// scene by scene in scene order, as handles. A scene is looked at again only when its
// size or its newest object changed, and then mostly in part: a scene only appends (new
// objects, and ones moved in, go last) and removes, so while the object that was newest
// is still there, what comes after it is new and what came before it is the old list
// less what died or moved away. Otherwise the scene is walked again. The answers are the
// engine's: the object Engine::Find, FindAny, FindWithTag and FindGameObjectsWithTag give.
//
// Two things it does not see until its scene is walked again: an object renamed (or
// retagged) to a text asked about, since texts are read when an object is first seen (the
// game renames only its shop tiles, which the bot never asks for); and an object made
// while the scene's newest one left it and came back, between two looks (two moves across
// scenes within one frame of the bot's).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
class Scene;
}

namespace brinewick {

class ObjectLookup {
 public:
  explicit ObjectLookup(eng::Engine& engine) : engine_(engine) {}

  // The first active object of that name.
  eng::GameObject* Find(std::string_view name);
  // The first of that name, active or not (not one being destroyed).
  eng::GameObject* FindAny(std::string_view name);
  // The first active object with that tag.
  eng::GameObject* FindWithTag(std::string_view tag);
  // Every active object with that tag, in scene order, into out (cleared first).
  void FindAllWithTag(std::string_view tag, std::vector<eng::GameObject*>& out);

 private:
  using List = std::vector<eng::Ref<eng::GameObject>>;
  struct Key {
    std::string text;
    bool isTag = false;
    std::vector<List> scenes;  // one list per entry of marks_
  };
  struct SceneMark {
    const eng::Scene* scene = nullptr;
    size_t count = 0;
    eng::Ref<eng::GameObject> newest;
    // The newest as it was, to tell at a glance that it still is: never dereferenced.
    const eng::GameObject* newestSeen = nullptr;
    uint64_t newestId = 0;
  };

  const Key& Objects(std::string_view text, bool isTag);
  void Sync();
  void Catch(size_t at, const eng::Scene& scene);
  void Rewalk(size_t at, const eng::Scene& scene);
  static void Mark(SceneMark& mark, const eng::Scene& scene);
  static bool Unchanged(const SceneMark& mark, const eng::Scene& scene);
  bool Matches(const eng::GameObject& o, const Key& key) const;
  template <class Take>
  void Visit(std::string_view text, bool isTag, Take&& take);

  eng::Engine& engine_;
  std::vector<Key> keys_;
  std::vector<SceneMark> marks_;  // the scenes in the engine's search order
  size_t nextKey_ = 0;            // the bot asks in the same order every frame
};

}  // namespace brinewick
