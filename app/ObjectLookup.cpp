#include "ObjectLookup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace brinewick {

bool ObjectLookup::Matches(const eng::GameObject& o, const Key& key) const {
  return key.isTag ? o.CompareTag(key.text) : o.name() == key.text;
}

// The scenes in the order the engine searches them, each with its size and newest object.
bool ObjectLookup::ScenesChanged() {
  eng::SceneManager& scenes = engine_.scenes();
  size_t i = 0;
  bool changed = false;
  auto mark = [&](const eng::Scene& s) {
    SceneMark m{&s, s.objectCount(), s.objects().empty() ? 0 : s.objects().back()->InstanceId()};
    if (i == marks_.size()) {
      marks_.push_back(m);
      changed = true;
    } else if (marks_[i].scene != m.scene || marks_[i].count != m.count || marks_[i].lastId != m.lastId) {
      marks_[i] = m;
      changed = true;
    }
    ++i;
  };
  for (const auto& scene : scenes.loadedScenes()) mark(*scene);
  mark(scenes.dontDestroyOnLoadScene());
  if (i != marks_.size()) {
    marks_.resize(i);
    changed = true;
  }
  return changed;
}

void ObjectLookup::Walk() {
  for (Key& key : keys_) key.objects.clear();
  auto visit = [&](const eng::Scene& s) {
    for (const auto& o : s.objects())
      for (Key& key : keys_)
        if (Matches(*o, key)) key.objects.emplace_back(o.get());
  };
  eng::SceneManager& scenes = engine_.scenes();
  for (const auto& scene : scenes.loadedScenes()) visit(*scene);
  visit(scenes.dontDestroyOnLoadScene());
  stale_ = false;
}

const ObjectLookup::Key& ObjectLookup::Objects(std::string_view text, bool isTag) {
  if (ScenesChanged()) stale_ = true;
  for (const Key& key : keys_)
    if (key.isTag == isTag && key.text == text) {
      if (stale_) Walk();
      return key;
    }
  keys_.push_back({std::string(text), isTag, {}});
  Walk();
  return keys_.back();
}

// Calls take on each cached object that still carries the text and is not being destroyed,
// in scene order, until it returns true. A dead handle (a change the marks missed) walks
// the scenes again first.
template <class Take>
void ObjectLookup::Visit(std::string_view text, bool isTag, Take&& take) {
  const Key* key = &Objects(text, isTag);
  for (const eng::Ref<eng::GameObject>& ref : key->objects)
    if (!ref) {
      stale_ = true;
      key = &Objects(text, isTag);
      break;
    }
  for (const eng::Ref<eng::GameObject>& ref : key->objects) {
    eng::GameObject& o = *ref;
    if (Matches(o, *key) && !o.IsDestroyPending() && take(o)) return;
  }
}

eng::GameObject* ObjectLookup::Find(std::string_view name) {
  eng::GameObject* found = nullptr;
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
