/*
 * Keeps an object's name, tag and active state in step with its scene, its parent and its
 * components. Changes to the active flag or the parent end in RefreshActive, which tells the
 * engine to activate or deactivate components and then goes down through the children. Callbacks
 * can change the object during these walks, so the loops recheck its state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Components go first, while their object is still whole.
  while (!components_.empty()) components_.pop_back();
}

Engine& GameObject::engine() const { return scene_->engine(); }

// The scene indexes its objects by name and tag for the lookups.
void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // The index is keyed by name, so the entry must go while name_ still holds the old one. A
  // sceneOrder_ of 0 means no scene lists the object.
  if (sceneOrder_) scene_->byName_.Remove(name_, sceneOrder_);
  name_ = std::move(name);
  if (sceneOrder_) scene_->byName_.Add(name_, sceneOrder_, this);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  if (sceneOrder_) scene_->byTag_.Remove(tag_, sceneOrder_);
  tag_ = std::move(tag);
  if (sceneOrder_) scene_->byTag_.Add(tag_, sceneOrder_, this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  const GameObject* parent = transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
  // Under an inactive parent SetActive(true) changes only activeSelf_; the object comes on when
  // the parent's own refresh reaches it.
  bool should = constructed_ && activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (should == activeInHierarchy_) return;
  // Set before any callback, so that callbacks and the children's refresh see the new state.
  activeInHierarchy_ = should;
  Engine& e = engine();
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    if (should) {
      if (!activeInHierarchy_) break;  // an Awake switched us off again
      e.ActivateComponent(c);
    } else {
      e.DeactivateComponent(c);
    }
  }
  // A callback switched the object back, and that nested refresh has already dealt with the
  // children.
  if (activeInHierarchy_ != should) return;
  // A copy, because callbacks may change the child list during the walk.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids) child->gameObject().RefreshActive();
}

void GameObject::OnParentChanged() {
  Transform* p = transform_.parent();
  // The scene changes before the refresh, so activation callbacks already run in the parent's
  // scene.
  if (p && p->gameObject().scene_ != scene_) engine().MoveToScene(this, p->gameObject().scene_);
  RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The component knows its object and is in the list before the engine registers or activates it.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine& e = engine();
  e.Register(raw);
  if (activeInHierarchy_) e.ActivateComponent(raw);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->gameObject() : nullptr;
}

bool GameObject::SendMessage(std::string_view operation) {
  bool any = false;
  // Taken before the calls: afterwards the handle can be resolved without touching a member of an
  // object that may be gone.
  HandleId self = Handle();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyPending_ && c->HasOperation(operation)) {
      any = true;
      c->CallOperation(operation);
      // The operation may have destroyed this very object at once.
      if (Object::Resolve(self) != this) return true;
    }
  }
  if (!any)
    Log::Warning("SendMessage " + std::string(operation) + " has no receiver on '" + name_ + "'");
  return any;
}

}  // namespace eng
