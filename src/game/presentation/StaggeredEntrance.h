#pragma once
// Brings a row of objects in one after the other each time its object is enabled: each
// rises a little from below into its place with an overshoot. Only the look: the objects
// stay active, full size and pressable all the while (a press squashes the scale, this
// moves only the height, by offsets, so neither it nor a layout undoes the other).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class StaggeredEntrance : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> items;  // in order of arrival
  float firstDelay = 0.05f;
  float stagger = 0.06f;
  float riseTime = 0.4f;
  float rise = 90;  // canvas units below its place where each starts

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Settle();  // stops the rises and puts everything in its place
  void Rest();
  std::vector<float> _offsets;  // what each item is below its place now
  bool _running = false;
};
