#pragma once
// An object template (prefab): a name and the description that builds one instance.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class GameObject;

struct Template {
  // A sprite an instance shows and the largest it is drawn (world units), so a window
  // can have it ready before the first instance appears.
  struct Art {
    std::string sprite;
    float size = 0;
  };

  std::string name;
  std::function<void(GameObject&)> build;
  std::vector<Art> art = {};
  explicit operator bool() const { return bool(build); }
};

}  // namespace eng
