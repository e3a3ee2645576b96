#pragma once
// A scene owns its objects. Scenes are built by builder functions (src/scenes).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectIndex.h"

namespace eng {

class Engine;
class GameObject;
class Transform;

class Scene {
 public:
  Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  bool isLoaded() const { return loaded_; }
  size_t objectCount() const { return objects_.size() - released_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // In creation order. While the scene is being torn down, gone objects leave nullptr.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // A new object in this scene, optionally under a parent (which must be in this scene).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

 private:
  friend class Engine;
  friend class SceneManager;
  friend class GameObject;
  std::unique_ptr<GameObject> Release(GameObject* obj);
  void Adopt(std::unique_ptr<GameObject> obj);
  void Append(std::unique_ptr<GameObject> obj);
  // Destroys every object, roots in list order (each takes its subtree along).
  void DestroyAll();

  Engine& engine_;
  std::string name_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;  // sorted by sceneOrder_
  uint64_t nextOrder_ = 1;
  ObjectIndex byTag_;
  ObjectIndex byName_;
  // While tearing down, released objects leave holes instead of shifting the list.
  bool tearingDown_ = false;
  size_t released_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

// What LoadSceneAsync hands back: progress stops at 0.9 while activation is held.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;

  // Builds the scene now, replacing the loaded ones (used for the first scene).
  Scene* LoadSceneNow(std::string_view name);
  // Replaces the loaded scenes at the end of this frame. False (and a log line) when unknown.
  bool LoadScene(std::string_view name);
  // Loads in the background; activation waits for allowSceneActivation. nullptr when unknown.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, bool allowSceneActivation = true);

  Scene* activeScene() const { return active_; }
  // Scenes activated so far: tells a new scene from the old one, whose address it may reuse.
  uint64_t activations() const { return activations_; }
  Scene& dontDestroyOnLoadScene() { return *ddol_; }
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return loaded_; }

  // Frame step 8: pending loads and activations.
  void ProcessPending();
  void UnloadAll();

 private:
  Scene* Activate(const std::string& name);

  Engine& engine_;
  std::vector<std::pair<std::string, SceneBuilder>> builders_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> ddol_;
  Scene* active_ = nullptr;
  std::string pendingLoad_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  int64_t asyncRequestFrame_ = 0;
  uint64_t activations_ = 0;
};

}  // namespace eng
