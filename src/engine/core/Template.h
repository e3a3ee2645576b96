#pragma once
// An object template (prefab): a name and the description that builds one instance.
#include <functional>
#include <string>

namespace eng {

class GameObject;

struct Template {
  std::string name;
  std::function<void(GameObject&)> build;
  explicit operator bool() const { return bool(build); }
};

}  // namespace eng
