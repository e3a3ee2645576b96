#pragma once
// Rumble. Supported while the backend has a device that can rumble; headless it records.
#include <vector>

namespace eng {

enum class HapticKind { Warning, Light };

class Haptics {
 public:
  bool supported = false;
  void Pulse(HapticKind kind);
  const std::vector<HapticKind>& pulses() const { return pulses_; }

 private:
  std::vector<HapticKind> pulses_;
};

}  // namespace eng
