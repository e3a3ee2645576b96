#pragma once
// Thin device bridges. Only the display scale factor reaches the platform; the rest
// answer with fixed results on the desktop.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace ZT {

class ZTDeviceInfo {
 public:
  // The display's scale factor, asked of the platform's display bridge.
  static float screenScaleFactor();
  static void OpenAppSettings() {}
};

class ZTNativeReviewRequest {
 public:
  static bool RequestReview() { return false; }
};

class ZTSavesCatcher {
 public:
  static std::optional<std::string> GetSaves() { return std::nullopt; }
  static void ResetSaves() {}
};

class ZTScreenSafeArea {
 public:
  // The whole screen, in units of the screen size.
  static eng::Rect GetScreenSafeRect() { return {0, 0, 1, 1}; }
};

}  // namespace ZT
