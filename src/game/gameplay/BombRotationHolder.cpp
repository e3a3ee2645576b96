/*
 * Sets the object's rotation back to zero late in each frame, cancelling any parent's turn.
 */
#include "game/gameplay/BombRotationHolder.h"

#include "engine/core/Transform.h"

void BombRotationHolder::LateUpdate() { transform().SetEulerAngles({0, 0, 0}); }
