/*
 * Answers name and tag queries from cached lists that are brought up to date at the start of each
 * query. A query goes through Visit to Objects, which calls Sync and then picks or adds the key;
 * Sync compares each scene with its mark and leaves it alone, catches up or rewalks. marks_ and
 * each key's scenes share one index, so they must grow and shrink together.
 */
#include "ObjectLookup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brinewick {

bool ObjectLookup::Matches(const eng::GameObject& o, const Key& key) const {
  return key.isTag ? o.CompareTag(key.text) : o.name() == key.text;
}

// Fills this slot for all keys in one pass, then marks the scene, so the mark and the lists
// describe the same moment.
void ObjectLookup::Rewalk(size_t at, const eng::Scene& scene) {
  for (Key& key : keys_) key.scenes[at].clear();
  for (const auto& o : scene.objects())
    for (Key& key : keys_)
      if (Matches(*o, key)) key.scenes[at].emplace_back(o.get());
  Mark(marks_[at], scene);
}

void ObjectLookup::Mark(SceneMark& mark, const eng::Scene& scene) {
  eng::GameObject* newest = scene.objects().empty() ? nullptr : scene.objects().back().get();
  mark = {&scene, scene.objectCount(), newest, newest, newest ? newest->InstanceId() : 0};
}

// Size alone would miss one object removed and another added; the newest object's identity shows
// that case.
bool ObjectLookup::Unchanged(const SceneMark& mark, const eng::Scene& scene) {
  const auto& objects = scene.objects();
  if (objects.size() != mark.count) return false;
  if (objects.empty()) return true;
  // A new object at the old address has a new id.
  const eng::GameObject* newest = objects.back().get();
  return newest == mark.newestSeen && newest->InstanceId() == mark.newestId;
}

void ObjectLookup::Catch(size_t at, const eng::Scene& scene) {
  SceneMark& mark = marks_[at];
  if (Unchanged(mark, scene)) return;
  const auto& objects = scene.objects();
  // Where the object that was newest is now; what follows it came in since.
  size_t from = 0;
  if (mark.count > 0) {
    eng::GameObject* old = mark.newest.Get();
    // The old newest can sit no later than its old place. With A B C marked, then A gone and D
    // added, the search starts at j = 3 and stops on C at j = 2, so only D, at index 2, is new.
    size_t j = old && old->scene() == &scene ? std::min(mark.count, objects.size()) : 0;
    while (j > 0 && objects[j - 1].get() != old) --j;
    if (j == 0) {
      Rewalk(at, scene);
      return;
    }
    from = j;
  }
  for (Key& key : keys_) {
    List& list = key.scenes[at];
    // Dead handles and objects now in another scene go first; the rest keep their scene order.
    std::erase_if(list, [&](const eng::Ref<eng::GameObject>& r) {
      const eng::GameObject* o = r.Get();
      return !o || o->scene() != &scene;
    });
    for (size_t i = from; i < objects.size(); ++i) {
      eng::GameObject* o = objects[i].get();
      if (!Matches(*o, key)) continue;
      std::erase(list, eng::Ref<eng::GameObject>(o));  // moved out and back in: it is last now
      list.emplace_back(o);
    }
  }
  Mark(mark, scene);
}

// The scenes in the order the engine searches them.
void ObjectLookup::Sync() {
  eng::SceneManager& scenes = engine_.scenes();
  size_t at = 0;
  auto sync = [&](const eng::Scene& scene) {
    if (at == marks_.size()) {
      // A fresh mark has a null scene, so the test below sends it to Rewalk.
      marks_.emplace_back();
      for (Key& key : keys_) key.scenes.emplace_back();
    }
    if (marks_[at].scene != &scene) Rewalk(at, scene);
    else Catch(at, scene);
    ++at;
  };
  for (const auto& scene : scenes.loadedScenes()) sync(*scene);
  sync(scenes.dontDestroyOnLoadScene());
  marks_.resize(at);
  for (Key& key : keys_) key.scenes.resize(at);
}

const ObjectLookup::Key& ObjectLookup::Objects(std::string_view text, bool isTag) {
  Sync();
  for (size_t i = 0; i < keys_.size(); ++i) {
    // Starts just after the last match, so keys asked for in a steady order are found at once; the
    // remainder wraps nextKey_ when it equals the size.
    size_t k = (nextKey_ + i) % keys_.size();
    if (keys_[k].isTag == isTag && keys_[k].text == text) {
      nextKey_ = k + 1;
      return keys_[k];
    }
  }
  keys_.push_back({std::string(text), isTag, std::vector<List>(marks_.size())});
  eng::SceneManager& scenes = engine_.scenes();
  size_t at = 0;
  // The new key's lists are empty, and Catch would not fill them for an unchanged scene, so each
  // scene is walked now.
  for (const auto& scene : scenes.loadedScenes()) Rewalk(at++, *scene);
  Rewalk(at, scenes.dontDestroyOnLoadScene());
  return keys_.back();
}

// Calls take on each object that still carries the text and is not being destroyed, in
// scene order, until it returns true.
template <class Take>
void ObjectLookup::Visit(std::string_view text, bool isTag, Take&& take) {
  // The reference points into keys_, so take must not start another query: adding a key could move
  // the vector's storage.
  const Key& key = Objects(text, isTag);
  for (const List& list : key.scenes)
    for (const eng::Ref<eng::GameObject>& ref : list) {
      eng::GameObject* o = ref.Get();
      // Matching again drops an object renamed since it was listed.
      if (o && Matches(*o, key) && !o->IsDestroyPending() && take(*o)) return;
    }
}

eng::GameObject* ObjectLookup::Find(std::string_view name) {
  eng::GameObject* found = nullptr;
  // The assignment yields a non-null pointer, so the first active object ends the walk.
  Visit(name, false, [&](eng::GameObject& o) { return o.activeInHierarchy() && (found = &o); });
  return found;
}

eng::GameObject* ObjectLookup::FindAny(std::string_view name) {
  eng::GameObject* found = nullptr;
  Visit(name, false, [&](eng::GameObject& o) { return (found = &o) != nullptr; });
  return found;
}

eng::GameObject* ObjectLookup::FindWithTag(std::string_view tag) {
  eng::GameObject* found = nullptr;
  Visit(tag, true, [&](eng::GameObject& o) { return o.activeInHierarchy() && (found = &o); });
  return found;
}

void ObjectLookup::FindAllWithTag(std::string_view tag, std::vector<eng::GameObject*>& out) {
  out.clear();
  Visit(tag, true, [&](eng::GameObject& o) {
    if (o.activeInHierarchy()) out.push_back(&o);
    return false;
  });
}

}  // namespace brinewick
