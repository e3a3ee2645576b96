#pragma once
// The game's singleton base: one live T per session reachable through Instance, created
// on first use when the scenes hold none. Once the instance is destroyed the type is
// closed and Instance returns null for the rest of the run. Logs what it does.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/SingletonSlot.h"

template <class T>
class Singleton : public eng::Component {
  using Slot = SingletonSlot<T>;

 public:
  static T* Instance() {
    eng::Engine& engine = eng::Engine::Current();
    Slot& slot = Slot::Of(engine);
    if (slot.applicationIsQuitting) {
      eng::Log::Warning("[Singleton] Instance '" + TypeNameOf<T>() +
                        "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> guard(slot.lock);
    if (T* live = slot.instance.Get()) return live;
    std::vector<T*> found = engine.FindObjectsOfType<T>();
    slot.instance = found.empty() ? nullptr : found.front();
    if (found.size() >= 2) {
      eng::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
          "Reopenning the scene might fix it.");
      return slot.instance.Get();
    }
    if (!slot.instance) {
      T* created = slot.CreateSurvivor(engine);
      eng::Log::Info("[Singleton] An instance of " + TypeNameOf<T>() + " is needed in the scene, so '" +
                     created->gameObject().name() + "' was created with DontDestroyOnLoad.");
      return created;
    }
    eng::Log::Info("[Singleton] Using instance already created: " + slot.instance->gameObject().name());
    return slot.instance.Get();
  }

  static bool IsQuitting() { return Slot::Of(eng::Engine::Current()).applicationIsQuitting; }

 protected:
  // Derived classes that need their own destroy step override this, not OnDestroy.
  virtual void OnSingletonDestroy() {}

 private:
  void OnDestroy() final {
    Slot::Of(gameObject().engine()).applicationIsQuitting = true;
    OnSingletonDestroy();
  }
};
