/*
 * Keeps game objects in the scene that owns them and swaps scenes by name. Each load, immediate or
 * queued, ends in Activate, which tears down the loaded scenes before it runs the registered
 * builder on a new one. LoadScene and LoadSceneAsync only record a request, and ProcessPending
 * carries it out later. The scene made in the SceneManager constructor stays out of the list
 * UnloadAll walks.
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
    if (!o->transform().parent()) roots.push_back(o.get());
  return roots;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) raw->transform().SetParent(parent, false);
  // Told last, so the engine sees the object already owned by the scene and under its parent.
  engine_.OnObjectCreated(raw);
  return raw;
}

// Gives up ownership without destroying; null when the object is not in this scene. Only this one
// entry moves: children have entries of their own in the flat list.
std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  objects_.erase(it);
  return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
  obj->scene_ = this;
  objects_.push_back(std::move(obj));
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), ddol_(std::make_unique<Scene>(engine, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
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
  // A request made in frame 10 becomes ready in the first ProcessPending that sees frame 11 or
  // later.
  asyncRequestFrame_ = engine_.time().frameCount;
  return pendingAsync_;
}

void SceneManager::UnloadAll() {
  // Roots first; DestroyImmediate takes each subtree with it.
  for (auto& scene : loaded_) {
    scene->loaded_ = false;
    // Starts from the front each time, because DestroyImmediate shrinks this list by a whole
    // subtree and would invalidate an iterator. The loop ends only because each call takes objects
    // out.
    while (!scene->objects_.empty()) {
      GameObject* root = scene->objects_.front().get();
      while (root->transform().parent()) root = &root->transform().parent()->gameObject();
      engine_.DestroyImmediate(root);
    }
  }
  loaded_.clear();
  active_ = nullptr;
}

// The name must be registered, as the lookup result is used unchecked; the public loads test
// HasScene first, and builders are never removed.
Scene* SceneManager::Activate(const std::string& name) {
  UnloadAll();
  auto it = std::find_if(builders_.begin(), builders_.end(), [&](auto& p) { return p.first == name; });
  loaded_.push_back(std::make_unique<Scene>(engine_, name));
  active_ = loaded_.back().get();
  SceneBuilder builder = it->second;  // a copy: the builder may register scenes
  engine_.BeginConstruction();
  builder(*active_);
  engine_.EndConstruction();
  return active_;
}

void SceneManager::ProcessPending() {
  if (!pendingLoad_.empty()) {
    // Emptied before Activate, so a LoadScene called by the builder is kept for the next
    // ProcessPending.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    Activate(name);
  }
  if (pendingAsync_) {
    // The "load" is ready one frame after the request; activation waits to be allowed.
    if (engine_.time().frameCount > asyncRequestFrame_) pendingAsync_->progress = 0.9f;
    if (pendingAsync_->progress >= 0.9f && pendingAsync_->allowSceneActivation) {
      // Taken out first for the same reason: a builder may request another async load. The
      // caller's shared operation reads done only after the builder has returned.
      auto op = std::move(pendingAsync_);
      pendingAsync_.reset();
      Activate(op->sceneName);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
}

}  // namespace eng
