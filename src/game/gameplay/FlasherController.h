#pragma once
// A full-screen white flash: enabling it shows white at _peakAlpha (opaque unless the scene
// softens it), which fades out after a moment; then the flasher switches its own object
// off, so activating it replays it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class UiImage;
}

class FlasherController : public eng::Component {
 public:
  eng::Ref<eng::UiImage> _image;
  float _fadeDelay = 0.1f;
  float _fadeTime = 0.6f;
  float _peakAlpha = 1;

  void OnEnable() override;
  void OnDisable() override;
};
