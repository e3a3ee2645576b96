/*
 * Gives AnimatorSystem::Update a body that changes no state.
 */
#include "engine/AnimatorSystem.h"
namespace eng {
void AnimatorSystem::Update(float) { (void)engine_; }
}  // namespace eng
