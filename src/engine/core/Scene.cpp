/*
 * Owns game objects in creation order and replaces whole scenes. Objects enter a scene's list
 * through Append, which stamps their order and fills the tag and name indexes, and Release undoes
 * that when one leaves. LoadScene and LoadSceneAsync only note a request, which ProcessPending
 * later carries out through Activate; LoadSceneNow goes there directly. Activate unloads the
 * loaded scenes before it runs the builder, while the scene in ddol_ is kept apart and survives.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->transform().parent()) roots.push_back(o.get());
  return roots;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = obj.get();
  Append(std::move(obj));
  // The parent is set before the engine is told, so OnObjectCreated sees the object in its place.
  if (parent) raw->transform().SetParent(parent, false);
  engine_.OnObjectCreated(raw);
  return raw;
}

// Hands ownership to the caller without destroying the object. Order 0 marks an object that is in
// no scene, which works because nextOrder_ starts at 1; such an object, or one of another scene,
// gives nullptr.
std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  if (obj->scene_ != this || obj->sceneOrder_ == 0) return nullptr;
  std::unique_ptr<GameObject> out;
  if (tearingDown_) {
    // The list has holes during teardown, and the binary search below would dereference them, so
    // the object is found by its index instead.
    if (obj->sceneIndex_ >= objects_.size() || objects_[obj->sceneIndex_].get() != obj) return nullptr;
    out = std::move(objects_[obj->sceneIndex_]);
    ++released_;
  } else {
    // Orders only grow and new objects join at the end, so the list stays sorted. Erasing leaves
    // sceneIndex_ stale: with orders 1 to 4, releasing 2 moves object 4 to position 2 while its
    // index still says 3.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), obj->sceneOrder_,
                               [](const auto& p, uint64_t order) { return p->sceneOrder_ < order; });
    if (it == objects_.end() || it->get() != obj) return nullptr;
    out = std::move(*it);
    objects_.erase(it);
  }
  // Both indexes are keyed by the order, so they must be cleared before it is set to 0.
  byTag_.Remove(obj->tag_, obj->sceneOrder_);
  byName_.Remove(obj->name_, obj->sceneOrder_);
  obj->sceneOrder_ = 0;
  return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) { Append(std::move(obj)); }

void Scene::Append(std::unique_ptr<GameObject> obj) {
  GameObject* raw = obj.get();
  raw->scene_ = this;
  raw->sceneOrder_ = nextOrder_++;
  raw->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  byTag_.Add(raw->tag_, raw->sceneOrder_, raw);
  byName_.Add(raw->name_, raw->sceneOrder_, raw);
}

void Scene::DestroyAll() {
  tearingDown_ = true;
  // Earlier erasures have shifted the list, and Release relies on exact indexes from here on.
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
  // Whatever the destruction callbacks add joins the end and goes too.
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    // A child may stand before its parent in the list, so climb to the root and destroy the whole
    // tree from there; the holes it leaves are skipped above.
    GameObject* root = objects_[i].get();
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    engine_.DestroyImmediate(root);
  }
  objects_.clear();
  released_ = 0;
  tearingDown_ = false;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), ddol_(std::make_unique<Scene>(engine, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      // Registering a name again replaces its builder, so each name has one entry.
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) const {
  return std::any_of(builders_.begin(), builders_.end(), [&](auto& p) { return p.first == name; });
}

Scene* SceneManager::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
    return nullptr;
  }
  return Activate(std::string(name));
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
    return false;
  }
  // A later call before ProcessPending overwrites this one; the last name asked for wins.
  pendingLoad_ = std::string(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, bool allowSceneActivation) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no such scene");
    return nullptr;
  }
  pendingAsync_ = std::make_shared<AsyncOperation>();
  pendingAsync_->sceneName = std::string(name);
  pendingAsync_->allowSceneActivation = allowSceneActivation;
  asyncRequestFrame_ = engine_.time().frameCount;
  return pendingAsync_;
}

void SceneManager::UnloadAll() {
  // Roots first; DestroyImmediate takes each subtree with it.
  for (auto& scene : loaded_) {
    // Cleared first, so destruction callbacks already see isLoaded() as false.
    scene->loaded_ = false;
    scene->DestroyAll();
  }
  loaded_.clear();
  active_ = nullptr;
}

Scene* SceneManager::Activate(const std::string& name) {
  UnloadAll();
  // The iterator is used unchecked below: names pass HasScene when they are requested, and
  // builders_ never loses an entry.
  auto it = std::find_if(builders_.begin(), builders_.end(), [&](auto& p) { return p.first == name; });
  loaded_.push_back(std::make_unique<Scene>(engine_, name));
  active_ = loaded_.back().get();
  ++activations_;
  SceneBuilder builder = it->second;  // a copy: the builder may register scenes
  engine_.BeginConstruction();
  builder(*active_);
  engine_.EndConstruction();
  return active_;
}

void SceneManager::ProcessPending() {
  if (!pendingLoad_.empty()) {
    std::string name = std::move(pendingLoad_);
    // Emptied before Activate, so a LoadScene made by the builder is kept for the next call.
    pendingLoad_.clear();
    Activate(name);
  }
  if (pendingAsync_) {
    // The "load" is ready one frame after the request; activation waits to be allowed.
    if (engine_.time().frameCount > asyncRequestFrame_) pendingAsync_->progress = 0.9f;
    // A request made in frame 10 stays at 0 in that frame, reaches 0.9 in frame 11 and, if
    // allowed, activates in the same call.
    if (pendingAsync_->progress >= 0.9f && pendingAsync_->allowSceneActivation) {
      // Moved out first, so a LoadSceneAsync made by the builder is not wiped; the operation
      // reports done only after the builder has returned.
      auto op = std::move(pendingAsync_);
      pendingAsync_.reset();
      Activate(op->sceneName);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
}

}  // namespace eng
