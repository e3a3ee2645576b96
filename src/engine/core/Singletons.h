#pragma once
// Per-type singleton bookkeeping lives in statics; each new Engine (one application
// run) resets it so a process can host several runs, as tests do.
#include <functional>
#include <vector>

namespace eng {

class SingletonRegistry {
 public:
  static void Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
  static void ResetAll() {
    for (auto& r : Resets()) r();
  }

 private:
  static std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
  }
};

}  // namespace eng
