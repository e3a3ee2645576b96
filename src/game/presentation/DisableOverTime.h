#pragma once
// Deactivates its object once it has been enabled for more than DisableTime seconds;
// each enable starts the count again.
#include "engine/core/Component.h"

class DisableOverTime : public eng::Component {
 public:
  float DisableTime = 0;

  float timer() const { return _timer; }

  void OnEnable() override;
  void Update() override;

 private:
  float _timer = 0;
};
