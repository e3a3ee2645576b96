#pragma once
// What the desktop window draws over the game: the keyboard focus ring, "PAUSED" over a
// frozen run, the 3-2-1 of the resume countdown, and the small "Quit?" confirmation.
//
// Rules:
// - Real UI objects in a canvas of its own above every other (so screenshots and the
//   render list show them), kept across scene loads, hidden until asked for.
// - The canvas has no scaler: its units are screen pixels, so the ring can be laid
//   straight over a button's screen rect; text sizes follow the window's height.
// - Nothing of it takes the pointer except the confirmation's backdrop (a click there
//   answers "stay", and must not press what is under it).
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
class RectTransform;
class UiText;
}  // namespace eng

namespace brinewick {

class DesktopOverlay {
 public:
  explicit DesktopOverlay(eng::Engine& engine);

  // Around this screen rect (pixels, origin bottom-left); nullopt hides it.
  void ShowRing(std::optional<eng::Rect> screenRect);
  void ShowPaused(bool on);
  // 3, 2, 1; 0 hides.
  void ShowCountdown(int number);
  void ShowQuitPrompt(bool on);

  bool ringShown();
  bool pausedShown();
  int countdownShown();
  bool quitPromptShown();

 private:
  void Build();
  bool Alive();
  void FitText(eng::UiText* text, float heightShare);

  eng::Engine& engine_;
  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::GameObject> ring_;
  eng::Ref<eng::GameObject> bars_[4];
  eng::Ref<eng::GameObject> paused_;
  eng::Ref<eng::UiText> pausedText_;
  eng::Ref<eng::GameObject> countdown_;
  eng::Ref<eng::UiText> countdownText_;
  eng::Ref<eng::GameObject> quit_;
  eng::Ref<eng::GameObject> quitBox_;
  eng::Ref<eng::UiText> quitText_;
  eng::Ref<eng::UiText> quitHint_;
  int countdownNumber_ = 0;
};

}  // namespace brinewick
