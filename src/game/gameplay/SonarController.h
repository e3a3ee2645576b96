#pragma once
// A repeating timer shown as a draining ring: every period it raises OnNeedToSonar and
// refills the ring. A frame longer than the period still fires only once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class UiImage;
}

class SonarController : public eng::Component {
 public:
  eng::Ref<eng::UiImage> sonarImage;
  float sonarPeriodTime = 5;
  eng::Event<> OnNeedToSonar;

  // Fires at once, without touching the timer.
  void NotifyNeedToSonar();
  float timeToSonar() const { return _timeToSonar; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetFill(float amount);

  float _timeToSonar = 0;
  bool _warnedPeriod = false;
};
