#pragma once
// A short line of text that shows for a moment and fades out ("Copied to clipboard").
// Showing it again restarts it, so quick repeats never stack.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class ToastMessage : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<eng::UiText> _text;
  eng::Ref<eng::UiImage> _background;  // optional
  float holdTime = 1.2f;
  float fadeTime = 0.5f;

  void Show(const std::string& text);
  bool showing() const { return gameObject().activeSelf(); }

 void Awake() override;

 private:
  void Hide();
  // The scene's alphas, which every showing starts from.
  float _textAlpha = 1;
  float _backgroundAlpha = 1;
};
