#include "game/gameplay/BombRotationHolder.h"

#include "engine/Transform.h"

void BombRotationHolder::LateUpdate() { transform().SetEulerAngles({0, 0, 0}); }
