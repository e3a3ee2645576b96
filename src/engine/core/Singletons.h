#pragma once
// Per-type singleton bookkeeping lives in statics; each new Engine (one application
// run) resets it so a process can host several runs, as tests do. An engine made while
// another lives (a replay watched inside the game) stashes the outer one's bookkeeping
// and puts it back when it goes.
#include <functional>
#include <vector>

namespace eng {

class SingletonRegistry {
 public:
  using Restore = std::function<void()>;
  // reset: back to "none yet"; save (optional): captures the current state and returns
  // what puts it back.
  static void Add(std::function<void()> reset, std::function<Restore()> save = {}) {
    Entries().push_back({std::move(reset), std::move(save)});
  }
  static void ResetAll() {
    for (auto& e : Entries()) e.reset();
  }
  static std::vector<Restore> SaveAll() {
    std::vector<Restore> restores;
    for (auto& e : Entries())
      if (e.save) restores.push_back(e.save());
    return restores;
  }
  // Types first used meanwhile go back to "none yet"; the others to what they were.
  static void RestoreAll(const std::vector<Restore>& restores) {
    ResetAll();
    for (auto& r : restores) r();
  }

 private:
  struct Entry {
    std::function<void()> reset;
    std::function<Restore()> save;
  };
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }
};

}  // namespace eng
