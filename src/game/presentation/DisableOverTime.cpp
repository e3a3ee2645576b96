/*
 * Sums frame times since the last enable and hides the object past DisableTime.
 */
#include "game/presentation/DisableOverTime.h"

#include "engine/core/Engine.h"

void DisableOverTime::OnEnable() { _timer = 0; }

void DisableOverTime::Update() {
  _timer += gameObject().engine().time().deltaTime;
  if (_timer > DisableTime) gameObject().SetActive(false);
}
