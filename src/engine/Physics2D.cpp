#include "engine/Physics2D.h"
namespace eng {
void Physics2D::FixedStep() { (void)engine_; }
}  // namespace eng
