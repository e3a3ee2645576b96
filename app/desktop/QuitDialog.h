#pragma once
// "Quit?" as one of the game's own popups: the dimmed screen, the panel popping open, a
// title, a line saying nothing is lost, and two buttons, QUIT and STAY.
//
// Rules:
// - Real buttons in a canvas scaled as the game's menus are (1080x1920, any shape), above
//   every panel, so the mouse, the focus ring and a script's press all reach them.
// - A click on QUIT or STAY, or on the dimmed screen around the panel (stay), is kept as
//   the answer until the desktop controls take it.
// - QUIT is the main button: Enter or A with nothing focused presses it.
#include <memory>

#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace brinewick {

enum class QuitAnswer { None, Quit, Stay };

class QuitDialog {
 public:
  explicit QuitDialog(eng::Engine& engine);
  ~QuitDialog();  // its objects go with it
  QuitDialog(const QuitDialog&) = delete;
  QuitDialog& operator=(const QuitDialog&) = delete;

  void Show(bool on);
  bool shown() const;
  // The answer clicked since the last call, then None.
  QuitAnswer TakeAnswer();

  static constexpr const char* kQuitButton = "QuitButton";
  static constexpr const char* kStayButton = "StayButton";

 private:
  eng::Ref<eng::GameObject> canvas_;
  eng::Ref<eng::GameObject> root_;
  std::shared_ptr<QuitAnswer> answer_ = std::make_shared<QuitAnswer>(QuitAnswer::None);
};

}  // namespace brinewick
