/*
 * Records each pulse and emits a trace event, or does nothing while unsupported.
 */
#include "engine/core/Haptics.h"

#include "engine/core/Trace.h"

namespace eng {

void Haptics::Pulse(HapticKind kind) {
  if (!supported) return;
  pulses_.push_back(kind);
  Trace::Emit("haptic").Add("kind", kind == HapticKind::Warning ? "warning" : "light");
}

}  // namespace eng
