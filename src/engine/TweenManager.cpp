/*
 * Gives TweenManager::Update a body that changes no state.
 */
#include "engine/TweenManager.h"
namespace eng {
void TweenManager::Update(float, float) { (void)engine_; }
}  // namespace eng
