/*
 * Gives UIEventSystem::Dispatch a body that leaves the events unread.
 */
#include "engine/UIEventSystem.h"
namespace eng {
void UIEventSystem::Dispatch(const std::vector<PointerEvent>&) { (void)engine_; }
}  // namespace eng
