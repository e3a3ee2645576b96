#pragma once
// The objects the bot asks for every frame, by name and by tag, without walking the
// scenes each time: for every name and tag asked about it keeps the objects that carry it,
// in scene order, and walks the scenes again (once, for all of them) only when an object
// was created, destroyed or moved to another scene, or a scene came or went, or one of
// its handles died. The answers are the engine's: the object Engine::Find, FindAny,
// FindWithTag and FindGameObjectsWithTag would return.
//
// Names and tags are read on the walk: an object renamed to a name asked about is seen at
// the next walk only (the game renames only its shop tiles, which the bot never asks for).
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
  struct Key {
    std::string text;
    bool isTag = false;
    std::vector<eng::Ref<eng::GameObject>> objects;  // in scene order
  };
  struct SceneMark {
    const eng::Scene* scene;
    size_t count;
    uint64_t lastId;  // the newest object is always last: a new one changes this
  };

  const Key& Objects(std::string_view text, bool isTag);
  bool ScenesChanged();
  void Walk();
  bool Matches(const eng::GameObject& o, const Key& key) const;
  template <class Take>
  void Visit(std::string_view text, bool isTag, Take&& take);

  eng::Engine& engine_;
  std::vector<Key> keys_;
  std::vector<SceneMark> marks_;
  bool stale_ = true;
};

}  // namespace brinewick
