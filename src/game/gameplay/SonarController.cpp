/*
 * Counts a period down by frame time, shows the remainder as the image's fill and raises the event
 * at zero; enabling the component starts a full period again.
 */
#include "game/gameplay/SonarController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"

void SonarController::Awake() { RegisterOperation("NotifyNeedToSonar", [this] { NotifyNeedToSonar(); }); }

void SonarController::OnEnable() {
  _timeToSonar = sonarPeriodTime;
  SetFill(1);
}

void SonarController::Update() {
  // Written as a negation so NaN is caught too; it also guards the division below. The warning is
  // logged once, not each frame.
  if (!(sonarPeriodTime > 0)) {
    if (!_warnedPeriod) eng::Log::Warning("Sonar: a period of " + std::to_string(sonarPeriodTime) + " s never fires");
    _warnedPeriod = true;
    return;
  }
  _timeToSonar -= gameObject().engine().time().deltaTime;
  // With a period of 5 and 1.25 s left, the fill is 0.25.
  SetFill(_timeToSonar / sonarPeriodTime);
  if (_timeToSonar <= 0) {
    _timeToSonar = sonarPeriodTime;  // the overshoot is dropped
    SetFill(1);
    // Raised after the refill, so a listener that reads timeToSonar sees a full period.
    OnNeedToSonar.Invoke();
  }
}

void SonarController::NotifyNeedToSonar() { OnNeedToSonar.Invoke(); }

void SonarController::SetFill(float amount) {
  if (eng::UiImage* img = sonarImage.Get()) img->SetFillAmount(amount);
}
