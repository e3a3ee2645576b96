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
//
// Steps 1, 2 and 6 also run the engine's systems (EngineSystem.h), which the modules above
// core provide: the UI routes the pointer, physics finds triggers, tweens and animators
// advance.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/Invoker.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace eng {

class Settings;
class TraceSinks;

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

  // The engine game code runs in, on this thread: the one a Scope made current, else the
  // most recently created one still alive. Each session's code reaches its own engine
  // (and through it its settings, trace and the game's singletons) only through this.
  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes an engine current on this thread while it lives; the one before comes back.
  class Scope {
   public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class Engine;
    Engine* previous_;
    Scope* outer_;
  };

  Time& time() { return time_; }
  // Sets the clocks to `clock` (a replay's, a day's start) and moves every pending due
  // time by the same jump, so an invoke, a delayed destroy or a routine's wait stays as
  // far ahead as it was: a clock set backwards stalls nothing, one set forwards fires nothing early.
  void SetClock(const Time& clock);
  Random& random() { return random_; }
  Input& input() { return input_; }
  ScreenInfo& screen() { return screen_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return routines_; }
  Invoker& invoker() { return invoker_; }
  Haptics& haptics() { return haptics_; }
  ObjectTable& objects() { return objects_; }

  // The settings this engine's code reads (Settings::Current); the process's unless a
  // session gave it its own.
  Settings& settings();
  void SetSettings(Settings* settings) { settings_ = settings; }
  // Where this engine's trace lines go (Trace::Emit): the process's sinks unless set;
  // nullptr keeps it silent.
  TraceSinks* traceSinks() const { return traceSinks_; }
  void SetTraceSinks(TraceSinks* sinks) { traceSinks_ = sinks; }

  // State of type T that belongs to this engine and is no system: the game's singleton
  // bookkeeping, its per-run tables. Made on first use, gone with the engine.
  template <class T>
  T& State() {
    static const size_t slot = NextStateSlot();
    if (slot >= states_.size()) states_.resize(slot + 1);
    if (!states_[slot]) states_[slot] = std::make_unique<StateHolder<T>>();
    return static_cast<StateHolder<T>&>(*states_[slot]).value;
  }

  // Every system made so far, in frame order.
  template <class F>
  void ForEachSystem(F&& fn) {
    for (auto& entry : systems_) fn(*entry.system);
  }
  // This engine's system of type T, made on first use (EngineSystem.h).
  template <class T>
  T& System() {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    static const size_t slot = NextSystemSlot();
    if (slot < systemsBySlot_.size() && systemsBySlot_[slot]) return static_cast<T&>(*systemsBySlot_[slot]);
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) made = std::make_unique<T>(*this);
    else made = std::make_unique<T>();
    T& system = *made;
    int order = 0;
    if constexpr (requires { T::kFrameOrder; }) order = T::kFrameOrder;
    AddSystem(slot, std::move(made), order);
    return system;
  }

  void Step(double realDt);
  // The fixed-step accumulator's carry between frames: with the clocks in Time it is all
  // of the frame timing, which a replay restores bit for bit.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void SetFixedAccumulator(double carry) { fixedAccumulator_ = carry; }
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
  // The same into out (cleared first), for callers that ask every frame.
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* Find(std::string_view name) const;
  // The first object of that name, active or not (not one being destroyed).
  GameObject* FindAny(std::string_view name) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  size_t componentCount() const;

 private:
  // Calls fn on the objects under key in a scene index, scenes in order, until it
  // returns true; whether one did.
  template <class Fn>
  bool VisitIndexed(ObjectIndex Scene::*index, std::string_view key, Fn&& fn) const;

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
  void Forget(Component* c);
  static size_t NextSystemSlot();
  static size_t NextStateSlot();
  struct StateBase {
    virtual ~StateBase() = default;
  };
  template <class T>
  struct StateHolder final : StateBase {
    T value{};
  };
  void AddSystem(size_t slot, std::unique_ptr<EngineSystem> system, int order);
  template <class Hook>
  void RunSystems(Hook hook);

  ObjectTable objects_;  // first made, last gone: every object below leaves it first
  Time time_;
  Random random_;
  Input input_;
  ScreenInfo screen_;
  Haptics haptics_;
  RoutineScheduler routines_;
  Invoker invoker_;
  std::unique_ptr<SceneManager> scenes_;
  struct SystemEntry {
    std::unique_ptr<EngineSystem> system;
    int order;
  };
  std::vector<SystemEntry> systems_;          // by frame order
  std::vector<EngineSystem*> systemsBySlot_;  // by type

  std::vector<Component*> behaviours_;  // creation order; nullptr once destroyed
  size_t deadBehaviours_ = 0;
  CallList updaters_;      // frame step 4
  CallList lateUpdaters_;  // frame step 7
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
  Settings* settings_ = nullptr;
  TraceSinks* traceSinks_;
  std::vector<std::unique_ptr<StateBase>> states_;  // by type (State<T>)
};

// Shorthands for game code, all on Engine::Current().
inline void Destroy(Object* target, float delay = 0) { Engine::Current().Destroy(target, delay); }
inline void DontDestroyOnLoad(GameObject* obj) { Engine::Current().DontDestroyOnLoad(obj); }

}  // namespace eng
