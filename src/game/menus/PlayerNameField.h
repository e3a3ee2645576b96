#pragma once
// The player's name on the settings panel: shown on its row; a press starts typing it
// (the keyboard's text, Backspace to take a character off, Enter to keep it, Escape to
// leave it as it was); closing the panel while typing keeps what was typed. The boards
// take 1 to 24 characters: a character that would make it longer is not taken, and an
// empty name is not kept.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class UiImage;
class UiText;
}  // namespace eng

class PlayerNameField : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<eng::UiText> _valueText;
  eng::Ref<eng::UiText> _hintText;
  eng::Ref<eng::UiImage> _rowImage;

  void Pressed();  // the row's press
  bool editing() const { return _editing; }
  const std::string& typed() const { return _typed; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Begin();
  void Keep();
  void Leave();
  void Type(const std::string& text);
  void Show();

  bool _editing = false;
  std::string _typed;
  float _blink = 0;
};
