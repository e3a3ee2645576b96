#include "game/presentation/DeviceBridges.h"

#include "engine/core/Engine.h"

namespace ZT {
namespace {

// The platform side of the bridge, made once on first use and kept.
struct DisplayBridge {
  float screenScaleFactor() const {
    eng::Engine* e = eng::Engine::CurrentOrNull();
    return e ? e->screen().scaleFactor : 1.0f;
  }
};

const DisplayBridge& deviceInfo() {
  static const DisplayBridge bridge;
  return bridge;
}

}  // namespace

float ZTDeviceInfo::screenScaleFactor() { return deviceInfo().screenScaleFactor(); }

}  // namespace ZT
