/*
 * Runs an engine's life from construction to teardown: it registers components, activates and
 * destroys objects, and steps the frame. New components get an order number and a slot in
 * `behaviours_`; activation wakes them, enables them and queues their Start by handle. `Destroy`
 * only marks and queues; the memory goes when `Step` reaches `ProcessDestroyQueue`, and `Compact`
 * then closes the gaps left in the lists. Queues hold handles rather than pointers, since game
 * callbacks may free a target before its turn. The thread-local state decides which engine
 * `Current` returns.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"

namespace eng {
namespace {
// Per thread: sessions on several threads each see their own engine. The engines made
// on this thread and still alive, in order; the innermost Scope and what it overrides.
thread_local std::vector<Engine*> t_made;
thread_local Engine* t_scoped = nullptr;
// Head of the chain of live Scopes, linked through `outer_`, which a dying engine walks to remove
// itself from what they would restore.
thread_local Engine::Scope* t_innermost = nullptr;
}

Engine::Engine(uint32_t seed)
    : random_(seed), scenes_(std::make_unique<SceneManager>(*this)), traceSinks_(&Trace::Process()) {
  t_made.push_back(this);
  behaviours_.reserve(1024);
  updaters_.Reserve(1024);
  lateUpdaters_.Reserve(1024);
  startQueue_.reserve(256);
  startScratch_.reserve(256);
}

// The states go last inside the Scope, so OnDisable and OnDestroy handlers can still use
// `State<T>()`, and the states' own destructors still find this engine as the current one.
Engine::~Engine() {
  {
    // Quitting: everything gets OnDisable/OnDestroy, survivors included, in this engine.
    Scope scope(*this);
    scenes_->UnloadAll();
    scenes_->dontDestroyOnLoadScene().DestroyAll();
    routines_.Clear();
    invoker_.Clear();
    states_.clear();
  }
  // Nothing on this thread may go back to this engine.
  std::erase(t_made, this);
  // An engine may die while a Scope still names it. With the pointers nulled, `CurrentOrNull`
  // falls back to the newest engine left on this thread.
  if (t_scoped == this) t_scoped = nullptr;
  for (Scope* s = t_innermost; s; s = s->outer_)
    if (s->previous_ == this) s->previous_ = nullptr;
}

// With engines A and then B made on this thread, the result is B; inside a Scope on A it is A, and
// B again once that Scope ends.
Engine* Engine::CurrentOrNull() {
  if (t_scoped) return t_scoped;
  return t_made.empty() ? nullptr : t_made.back();
}

Engine& Engine::Current() {
  Engine* e = CurrentOrNull();
  assert(e && "no engine running");
  return *e;
}

Engine::Scope::Scope(Engine& engine) : previous_(t_scoped), outer_(t_innermost) {
  t_scoped = &engine;
  t_innermost = this;
}

Engine::Scope::~Scope() {
  t_scoped = previous_;
  t_innermost = outer_;
}

Settings& Engine::settings() { return settings_ ? *settings_ : Settings::Global(); }

// ---- registration and lifecycle -------------------------------------------

void Engine::Register(Component* c) {
  // The order number is the component's key in both call lists and is not reused.
  // `behaviourIndex_` lets `Forget` clear the slot without a search, so whatever moves entries of
  // `behaviours_` must rewrite it, as `Compact` does.
  c->order_ = nextOrder_++;
  c->behaviourIndex_ = behaviours_.size();
  behaviours_.push_back(c);
}

void Engine::OnObjectCreated(GameObject* obj) {
  // Inside a construction bracket the object only waits in `constructed_`; outside one it is
  // activated at once.
  if (constructionDepth_ > 0) {
    constructed_.push_back(obj);
  } else {
    obj->constructed_ = true;
    obj->RefreshActive();
  }
}

// Awake runs once, even for a component that is not enabled. The flag is set before the call so
// that a nested activation cannot run it twice.
void Engine::ActivateComponent(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed or deactivated its own object, so the state is read again before
  // enabling.
  if (c->destroyPending_ || !c->gameObject_->activeInHierarchy_) return;
  if (c->enabled_ && !c->enabledActive_) EnableComponent(c);
}

void Engine::EnableComponent(Component* c) {
  if (c->enabledActive_) return;
  // Set before OnEnable, so enabling again from inside the handler returns early and the component
  // is listed once.
  c->enabledActive_ = true;
  if (!c->baseUpdate_) updaters_.Add(c->order_, c);
  if (!c->baseLateUpdate_) lateUpdaters_.Add(c->order_, c);
  c->OnEnable();
  QueueStart(c);
}

void Engine::DisableComponent(Component* c) {
  if (!c->enabledActive_) return;
  c->enabledActive_ = false;
  updaters_.Remove(c->order_);
  lateUpdaters_.Remove(c->order_);
  c->OnDisable();
}

// Disabling alone leaves routines running; deactivation stops them too. Timed invocations survive
// both and are cancelled only on destruction.
void Engine::DeactivateComponent(Component* c) {
  DisableComponent(c);
  routines_.StopAll(c);
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c->Handle());
}

void Engine::RunStarts() {
  // Starts may create objects whose Start runs in this same pass.
  while (!startQueue_.empty()) {
    startScratch_.clear();
    // Swapping lets Start handlers push to `startQueue_` while this batch is walked, and both
    // vectors keep their capacity for later frames.
    startScratch_.swap(startQueue_);
    for (HandleId h : startScratch_) {
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (!c) continue;
      // Cleared before the checks: a component disabled before its Start is skipped here, and its
      // next enable must be able to queue it again.
      c->startQueued_ = false;
      if (c->started_ || c->destroyPending_ || !c->enabledActive_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::EndConstruction() {
  assert(constructionDepth_ > 0);
  // Only the outermost bracket activates: closing an inner one takes the depth from 2 to 1 and
  // returns.
  if (--constructionDepth_ > 0) return;
  std::vector<GameObject*> built;
  // Awake and OnEnable may open brackets of their own, which fill `constructed_` again, so this
  // batch is taken out first.
  built.swap(constructed_);
  std::vector<HandleId> handles;
  handles.reserve(built.size());
  for (GameObject* o : built) {
    o->constructed_ = true;
    // Handles, because one object's Awake may destroy another of the batch before its turn.
    handles.push_back(o->Handle());
  }
  // Top-down: parents were created before their children.
  for (HandleId h : handles)
    if (auto* o = static_cast<GameObject*>(Object::Resolve(h)); o && !o->destroyPending_) o->RefreshActive();
}

// ---- objects ----------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  // A child goes to its parent's scene, a root to the active scene, and with neither available to
  // the scene that survives loads.
  Scene* scene = parent ? parent->gameObject().scene() : scenes_->activeScene();
  if (!scene) scene = &scenes_->dontDestroyOnLoadScene();
  return scene->CreateObject(std::move(name), parent);
}

void Engine::MarkDestroyPending(GameObject* obj) {
  obj->destroyPending_ = true;
  // The whole subtree is marked at once, so lookups and the update loops skip it for the rest of
  // the frame although its memory is still there.
  for (auto& c : obj->components_) c->destroyPending_ = true;
  for (Transform* child : obj->transform_.children()) MarkDestroyPending(&child->gameObject());
}

void Engine::Destroy(Object* target, float delay) {
  if (!target) return;
  if (delay > 0) {
    // The target is not marked yet and stays fully live until it is due: at time 10 a delay of 2.5
    // stores 12.5, and the first destroy pass at or after that time takes it.
    delayedDestroy_.push_back({target->Handle(), time_.time + delay});
    return;
  }
  if (auto* obj = dynamic_cast<GameObject*>(target)) {
    if (obj->destroyPending_) return;
    MarkDestroyPending(obj);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  }
  destroyQueue_.push_back(target->Handle());
}

static void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
  out.push_back(obj);
  for (Transform* child : obj->transform().children()) CollectSubtree(&child->gameObject(), out);
}

// Works in passes over the whole subtree: disable everything, call OnDestroy, unlink from the
// parent, then free. An OnDestroy handler can therefore still reach the other objects of the tree.
void Engine::DestroyNow(GameObject* obj) {
  std::vector<GameObject*> tree;
  CollectSubtree(obj, tree);
  for (GameObject* o : tree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      c->destroyPending_ = true;
      DisableComponent(c.get());
      routines_.StopAll(c.get());
      invoker_.CancelAll(c.get());
    }
    o->activeInHierarchy_ = false;
  }
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_) c->OnDestroy();
  if (Transform* p = obj->transform_.parent()) std::erase(p->children_, &obj->transform_);
  obj->transform_.parent_ = nullptr;
  // Children first, so no object outlives its parent's memory.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    // Has to come before the release, since it reads the component's index and order.
    for (auto& c : o->components_) Forget(c.get());
    std::unique_ptr<GameObject> owned = o->scene_->Release(o);
    owned.reset();
  }
}

void Engine::DestroyComponentNow(Component* c) {
  c->destroyPending_ = true;
  DisableComponent(c);
  routines_.StopAll(c);
  invoker_.CancelAll(c);
  if (c->awoken_) c->OnDestroy();
  // Reads fields of the component, so it must precede the erase below, which frees it.
  Forget(c);
  auto& list = c->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// The component's memory goes now: off every list the frame walks.
void Engine::Forget(Component* c) {
  // The slot is nulled, not erased, so the other components' indices and any loop over
  // `behaviours_` in progress stay valid until `Compact`.
  behaviours_[c->behaviourIndex_] = nullptr;
  ++deadBehaviours_;
  updaters_.Remove(c->order_);
  lateUpdaters_.Remove(c->order_);
}

void Engine::SetClock(const Time& clock) {
  const double scaled = clock.time - time_.time;
  const double real = clock.realtimeSinceStartup - time_.realtimeSinceStartup;
  const int64_t frames = clock.frameCount - time_.frameCount;
  time_ = clock;
  invoker_.Shift(scaled);
  for (DelayedDestroy& d : delayedDestroy_) d.at += scaled;
  routines_.Shift(scaled, real, frames);
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (obj) DestroyNow(obj);
}

void Engine::ProcessDestroyQueue() {
  if (!delayedDestroy_.empty()) {
    for (auto& d : delayedDestroy_)
      if (d.at <= time_.time)
        if (Object* o = Object::Resolve(d.target)) {
          // Without a delay this goes to `destroyQueue_`, which is drained below, so a due target
          // goes in this same pass.
          Destroy(o);
          d.at = -1e300;  // handled
        }
    std::erase_if(delayedDestroy_, [&](auto& d) { return d.at == -1e300 || !Object::Resolve(d.target); });
  }
  // OnDestroy handlers may queue further destroys; the loop goes on until none are left.
  while (!destroyQueue_.empty()) {
    destroyScratch_.clear();
    destroyScratch_.swap(destroyQueue_);
    for (HandleId h : destroyScratch_) {
      Object* o = Object::Resolve(h);
      if (!o) continue;  // went with a parent
      if (auto* obj = dynamic_cast<GameObject*>(o))
        DestroyNow(obj);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

void Engine::Compact() {
  // The predicates pick the components whose base flag is set, the same ones `EnableComponent`
  // does not add.
  updaters_.Compact([](Component* c) { return c->baseUpdate_; });
  lateUpdaters_.Compact([](Component* c) { return c->baseLateUpdate_; });
  if (deadBehaviours_ == 0) return;
  std::erase(behaviours_, nullptr);
  // Erasing shifted the entries, so each index is written again; `Forget` would otherwise clear
  // another component's slot.
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
  deadBehaviours_ = 0;
}

void Engine::MoveToScene(GameObject* obj, Scene* scene) {
  std::vector<GameObject*> tree;
  CollectSubtree(obj, tree);
  for (GameObject* o : tree) {
    if (o->scene_ == scene) continue;
    std::unique_ptr<GameObject> owned = o->scene_->Release(o);
    if (owned) scene->Adopt(std::move(owned));
  }
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // The whole tree moves, even when a child was passed, so parent and children stay in one scene.
  GameObject* root = &obj->transform().root()->gameObject();
  MoveToScene(root, &scenes_->dontDestroyOnLoadScene());
}

// ---- templates --------------------------------------------------------------

void Engine::RegisterTemplate(Template t) {
  for (auto& existing : templates_)
    if (existing.name == t.name) {
      existing = std::move(t);
      return;
    }
  templates_.push_back(std::move(t));
}

// The pointer leads into `templates_`: a later `RegisterTemplate` may move or replace what it
// points to.
const Template* Engine::FindTemplate(std::string_view name) const {
  for (auto& t : templates_)
    if (t.name == name) return &t;
  return nullptr;
}

GameObject* Engine::Instantiate(const Template& t, Vec3 position, Transform* parent) {
  if (!t.build) {
    Log::Error("Instantiate: template '" + t.name + "' is empty");
    return nullptr;
  }
  // The bracket holds back Awake until the builder has run and the position is set. If the caller
  // has a bracket open too, the returned object has not woken yet.
  BeginConstruction();
  GameObject* obj = CreateObject(t.name, parent);
  t.build(*obj);
  obj->transform().SetLocalPosition(position);
  EndConstruction();
  return obj;
}

GameObject* Engine::Instantiate(std::string_view templateName, Vec3 position, Transform* parent) {
  const Template* t = FindTemplate(templateName);
  if (!t) {
    Log::Error("Instantiate: no template named '" + std::string(templateName) + "'");
    return nullptr;
  }
  return Instantiate(*t, position, parent);
}

// ---- lookups ----------------------------------------------------------------

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  for (auto& scene : scenes_->loadedScenes())
    for (auto& o : scene->objects_)
      if (o) fn(*o);
  for (auto& o : scenes_->dontDestroyOnLoadScene().objects_)
    if (o) fn(*o);
}

// The bot and the press harness search every frame: each scene's index by tag or name
// hands over just the matching objects, in scene order, and the walk stops at the first
// match.
template <class Fn>
bool Engine::VisitIndexed(ObjectIndex Scene::*index, std::string_view key, Fn&& fn) const {
  for (auto& scene : scenes_->loadedScenes())
    if (((*scene).*index).Visit(key, fn)) return true;
  return (scenes_->dontDestroyOnLoadScene().*index).Visit(key, fn);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  VisitIndexed(&Scene::byTag_, tag, [&](GameObject& o) {
    if (o.IsDestroyPending() || !o.activeInHierarchy()) return false;
    found = &o;
    return true;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  VisitIndexed(&Scene::byTag_, tag, [&](GameObject& o) {
    if (!o.IsDestroyPending() && o.activeInHierarchy()) out.push_back(&o);
    // Returning false keeps the walk going, so matches from every scene are collected.
    return false;
  });
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  VisitIndexed(&Scene::byName_, name, [&](GameObject& o) {
    if (o.IsDestroyPending() || !o.activeInHierarchy()) return false;
    found = &o;
    return true;
  });
  return found;
}

GameObject* Engine::FindAny(std::string_view name) const {
  GameObject* found = nullptr;
  VisitIndexed(&Scene::byName_, name, [&](GameObject& o) {
    if (o.IsDestroyPending()) return false;
    found = &o;
    return true;
  });
  return found;
}

size_t Engine::componentCount() const { return behaviours_.size() - deadBehaviours_; }

// ---- systems ------------------------------------------------------------------

size_t Engine::NextSystemSlot() {
  // Slot numbers are shared by the process, one per system type, and engines on several threads
  // may ask at once, hence the atomic. An engine's own table can have null gaps for types it never
  // made.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

size_t Engine::NextStateSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

void Engine::AddSystem(size_t slot, std::unique_ptr<EngineSystem> system, int order) {
  if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
  systemsBySlot_[slot] = system.get();
  // Finds the place after the last entry of equal order, so ties keep the order they were made in:
  // adding 0 to orders 0 and 10 gives 0, 0, 10.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const SystemEntry& e) { return o < e.order; });
  systems_.insert(at, SystemEntry{std::move(system), order});
}

template <class Hook>
void Engine::RunSystems(Hook hook) {
  // Goes by index because a hook may insert a system and reallocate the list. If A at index 0
  // makes B with a lower order, the list becomes B, A; `i` moves to 1, so A does not run twice and
  // B waits for the next hook.
  for (size_t i = 0; i < systems_.size(); ++i) {
    EngineSystem* running = systems_[i].system.get();
    hook(*running);
    // A system made meanwhile shifted the list: go on after the one that ran.
    if (systems_[i].system.get() != running)
      for (size_t j = 0; j < systems_.size(); ++j)
        if (systems_[j].system.get() == running) i = j;
  }
}

// ---- the frame ----------------------------------------------------------------

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // The count is fixed first: components made by a handler are not told, and the index survives
  // the list growing. Disabled components are told as well.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && !c->destroyPending_ && c->awoken_ && c->gameObject_->activeInHierarchy()) c->OnApplicationPause(paused);
  }
}

void Engine::Step(double realDt) {
  // Returns before the clock advances, so no engine time passes while paused.
  if (paused_) return;
  time_.Advance(realDt);

  // 1 input
  const std::vector<PointerEvent>& events = input_.BeginFrame();
  RunSystems([&](EngineSystem& s) { s.OnInput(events); });

  // 2 fixed steps (at most enough for one capped frame)
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // The remainder carries over: with a step of 0.02, a carry of 0.01 and a frame of 0.035 make
  // 0.045, which runs two steps and leaves 0.005.
  while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < 32) {
    RunSystems([](EngineSystem& s) { s.OnFixedStep(); });
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
  }

  // 3 Start
  RunStarts();

  // 4 Update: components created during the loop wait for their Start next frame
  updaters_.Walk(nextOrder_, [this](Component* c) {
    // The flags are checked at the moment of the call, because an earlier Update in this walk may
    // have disabled or destroyed this component.
    if (!c->started_ || !c->enabledActive_ || c->destroyPending_) return;
    if (c->baseUpdate_) return updaters_.MarkStale();
    c->Update();
  });

  // 5 routines
  routines_.Resume(time_);

  // 6 timed invocations, tweens, animators
  invoker_.Update(time_.time);
  RunSystems([this](EngineSystem& s) { s.OnAnimate(time_); });

  // 7 LateUpdate
  lateUpdaters_.Walk(nextOrder_, [this](Component* c) {
    if (!c->started_ || !c->enabledActive_ || c->destroyPending_) return;
    if (c->baseLateUpdate_) return lateUpdaters_.MarkStale();
    c->LateUpdate();
  });

  // 8 destruction and scene activation
  ProcessDestroyQueue();
  scenes_->ProcessPending();
  // Scene activation can queue destroys of its own; this second pass removes them before the frame
  // is drawn.
  ProcessDestroyQueue();
  Compact();

  // 9 render
  if (onRender) onRender();
}

}  // namespace eng
