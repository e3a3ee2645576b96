#pragma once
// The runtime: scenes, objects, the frame loop and the systems it steps.
//
// One frame (Step):
//   1 input: the primary pointer; UI pointer events go to the topmost target
//   2 fixed steps of fixedDeltaTime from an accumulator: trigger enter / stay
//   3 Start for components enabled since the last frame
//   4 Update, in creation order
//   5 routines resume
//   6 timed invocations, tweens, animators
//   7 LateUpdate
//   8 the destroy queue and pending scene activation
//   9 render (the backend's frame hook)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Invoker.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace eng {

class Physics2D;
class TweenManager;
class AnimatorSystem;
class UIEventSystem;

struct ScreenInfo {
  int width = 1080;
  int height = 1920;
  float dpi = 160;
  float scaleFactor = 1;  // physical pixels per logical pixel
};

class Engine {
 public:
  explicit Engine(uint32_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine game code runs in (the most recently created one).
  static Engine& Current();
  static Engine* CurrentOrNull();

  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  ScreenInfo& screen() { return screen_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return routines_; }
  Invoker& invoker() { return invoker_; }
  Physics2D& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }
  AnimatorSystem& animators() { return *animators_; }
  UIEventSystem& ui() { return *ui_; }
  Audio& audio() { return audio_; }
  Haptics& haptics() { return haptics_; }

  void Step(double realDt);
  // Called at frame step 9 (the backend draws here).
  std::function<void()> onRender;

  bool applicationPaused() const { return paused_; }
  // Tells every live component; a paused application does not step its frames.
  void SetApplicationPaused(bool paused);
  int targetFrameRate = -1;

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(Object* target, float delay = 0);
  void DestroyImmediate(GameObject* obj);
  void DontDestroyOnLoad(GameObject* obj);

  // Templates.
  void RegisterTemplate(Template t);
  const Template* FindTemplate(std::string_view name) const;
  GameObject* Instantiate(const Template& t, Vec3 position = {}, Transform* parent = nullptr);
  // nullptr and a log line when no template has that name.
  GameObject* Instantiate(std::string_view templateName, Vec3 position = {}, Transform* parent = nullptr);

  // Object creation in one go: Awake/OnEnable run when the outermost bracket closes,
  // after the builder has set every field.
  void BeginConstruction();
  void EndConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

  // Lookups over live objects that are active in the hierarchy.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : behaviours_)
      if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : behaviours_)
      if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  size_t componentCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Scene;

  void Register(Component* c);
  void OnObjectCreated(GameObject* obj);
  void MoveToScene(GameObject* obj, Scene* scene);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void QueueStart(Component* c);
  void RunStarts();
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void MarkDestroyPending(GameObject* obj);
  void Compact();

  Time time_;
  Random random_;
  Input input_;
  ScreenInfo screen_;
  Audio audio_;
  Haptics haptics_;
  RoutineScheduler routines_;
  Invoker invoker_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<AnimatorSystem> animators_;
  std::unique_ptr<UIEventSystem> ui_;

  std::vector<Component*> behaviours_;  // creation order; nullptr once destroyed
  size_t deadBehaviours_ = 0;
  std::vector<HandleId> startQueue_;
  std::vector<HandleId> startScratch_;
  std::vector<HandleId> destroyQueue_;
  std::vector<HandleId> destroyScratch_;
  struct DelayedDestroy {
    HandleId target;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<GameObject*> constructed_;
  std::vector<Template> templates_;
  int constructionDepth_ = 0;
  uint64_t nextOrder_ = 1;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands for game code, all on Engine::Current().
inline void Destroy(Object* target, float delay = 0) { Engine::Current().Destroy(target, delay); }
inline void DontDestroyOnLoad(GameObject* obj) { Engine::Current().DontDestroyOnLoad(obj); }

}  // namespace eng
