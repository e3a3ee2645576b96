#pragma once
// What the desktop window draws over the game: the keyboard focus ring, "PAUSED" over a
// frozen run, the 3-2-1 of the resume countdown, and the "Quit?" popup.
//
// Rules:
// - Real UI objects in canvases of their own above every other (so screenshots and the
//   render list show them), kept across scene loads, hidden until asked for.
// - The ring's canvas has no scaler: its units are screen pixels, so the ring can be
//   laid straight round a button's screen rect; text sizes follow the window's height.
//   "Quit?" is one of the game's popups (QuitDialog), scaled as the menus are.
// - Nothing of it takes the pointer except the popup.
// - Everything is in the game's one display face.
#include <optional>

#include "desktop/FocusRing.h"
#include "desktop/QuitDialog.h"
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
  ~DesktopOverlay();  // its objects go with it: a window opened again makes its own
  DesktopOverlay(const DesktopOverlay&) = delete;
  DesktopOverlay& operator=(const DesktopOverlay&) = delete;

  // Round this screen rect (pixels, origin bottom-left) of a button whose corners are
  // cornerShare of its shorter side; nullopt hides it.
  void ShowRing(std::optional<eng::Rect> screenRect, float cornerShare = 0.5f);
  void ShowPaused(bool on);
  // 3, 2, 1; 0 hides. progress: how far into this number's time (0..1), for its pop.
  void ShowCountdown(int number, float progress = 1);
  void ShowQuitPrompt(bool on);
  // QUIT or STAY clicked since the last call (None when neither).
  QuitAnswer TakeQuitAnswer();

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
  std::optional<FocusRing> ring_;
  std::optional<QuitDialog> quit_;
  eng::Ref<eng::GameObject> paused_;
  eng::Ref<eng::UiText> pausedText_;
  eng::Ref<eng::GameObject> countdown_;
  eng::Ref<eng::UiText> countdownText_;
  int countdownNumber_ = 0;
};

}  // namespace brinewick
