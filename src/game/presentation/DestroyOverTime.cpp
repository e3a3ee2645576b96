/*
 * Schedules its object's destruction by operation name, so the registered and invoked names must
 * match.
 */
#include "game/presentation/DestroyOverTime.h"

#include "engine/core/Engine.h"

void DestroyOverTime::Awake() { RegisterOperation("Dest", [this] { Dest(); }); }

void DestroyOverTime::Start() { Invoke("Dest", time); }

void DestroyOverTime::Dest() { eng::Destroy(&gameObject()); }
