#pragma once
// Lays a row of buttons out by the ones that are showing: centred, one pitch apart, so a
// hidden button (sharing before the first run) leaves no hole. Only x moves; whatever
// else places the buttons (heights, safe areas) keeps its say.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class ButtonRow : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> buttons;  // left to right
  float pitch = 220;                               // centre to centre, canvas units

  // Also on being shown: a row shown by another's Start is drawn before its own first
  // LateUpdate.
  void OnEnable() override { Arrange(); }
  void LateUpdate() override;
  void Arrange();
};
