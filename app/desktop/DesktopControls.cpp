/*
 * Routes menu keys, pointer presses and pause requests to the focus ring, the quit prompt and the
 * pause gate. Handle takes the input and reports a choice to quit, HoldFrames says whether frames
 * must wait, and BeforeDraw brings the overlay up to date. A click on the prompt is answered by
 * its buttons in a later step, so both Handle and BeforeDraw collect that answer. The ring is
 * drawn only while ringWanted_ is set, which key moves control and pointer presses clear.
 */
#include "desktop/DesktopControls.h"

#include "desktop/FocusRing.h"
#include "desktop/MainButton.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "session/Session.h"
#include "session/UiPress.h"
#include "engine/core/Log.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

namespace brinewick {

using eng::sdl::MenuKey;

// The pause gate keeps a pointer to the overlay, so overlay_ must stay declared before pause_ in
// the class.
DesktopControls::DesktopControls(Session& session, std::function<bool(Session&)> onBack)
    : session_(session), onBack_(std::move(onBack)), overlay_(session.engine()), pause_(&overlay_) {}

// With no toolbox or state persister yet, this says no run is on, and keys are treated as menu
// keys.
bool DesktopControls::InRun() {
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  return sp && sp->gameState == Constants::GameState::GameRunning;
}

bool DesktopControls::Handle(const std::vector<MenuKey>& keys, bool pointerPressed) {
  TakeAnswer();
  // quitChosen_ is never reset, so a quit picked up in BeforeDraw is reported by the next call
  // here.
  if (quitChosen_) return true;
  for (MenuKey key : keys)
    if (HandleKey(key)) return true;
  if (pointerPressed) {
    // The buttons hear the click in the next step; a click on neither means stay.
    if (overlay_.quitPromptShown() && clickFrame_ < 0) clickFrame_ = session_.engine().time().frameCount;
    ringWanted_ = false;
    focus_.Clear();
  }
  return false;
}

// Forgetting the click matters as much as hiding the prompt: an old frame number would close the
// next prompt unasked.
void DesktopControls::Stay() {
  overlay_.ShowQuitPrompt(false);
  clickFrame_ = -1;
  ringWanted_ = false;
  focus_.Clear();
  eng::Log::Info("Window: staying");
}

void DesktopControls::TakeAnswer() {
  if (!overlay_.quitPromptShown()) {
    clickFrame_ = -1;
    return;
  }
  switch (overlay_.TakeQuitAnswer()) {
    case QuitAnswer::Quit:
      eng::Log::Info("Window: quit, as confirmed");
      quitChosen_ = true;
      return;
    case QuitAnswer::Stay: Stay(); return;
    case QuitAnswer::None: break;
  }
  // A click seen at frame 100 gets until the count passes 100 for a button to answer. If none has
  // by then, it landed elsewhere and means stay.
  if (clickFrame_ >= 0 && session_.engine().time().frameCount > clickFrame_) Stay();
}

bool DesktopControls::HandlePromptKey(MenuKey key) {
  eng::Engine& engine = session_.engine();
  switch (key) {
    case MenuKey::Back:
      eng::Log::Info("Window: quit, as confirmed");
      return true;
    case MenuKey::Accept:
      // Pressing the ringed button decides nothing yet; TakeAnswer reads the result later. With no
      // ring, or nothing to press, Accept itself quits.
      if (ringWanted_ && focus_.PressFocused(engine)) return false;  // its click answers
      eng::Log::Info("Window: quit, as confirmed");
      return true;
    case MenuKey::Left: ringWanted_ = focus_.Move(engine, MenuMove::Left); return false;
    case MenuKey::Right: ringWanted_ = focus_.Move(engine, MenuMove::Right); return false;
    case MenuKey::Next: ringWanted_ = focus_.Move(engine, MenuMove::Next); return false;
    case MenuKey::Previous: ringWanted_ = focus_.Move(engine, MenuMove::Previous); return false;
    // Up and Down land here too, so they close the prompt.
    default: Stay(); return false;
  }
}

// The order of tests matters: the prompt takes keys first, a gate that isn't running drops them,
// and Back comes before the run test so it can still close a popup during a run.
bool DesktopControls::HandleKey(MenuKey key) {
  eng::Engine& engine = session_.engine();
  if (overlay_.quitPromptShown()) return HandlePromptKey(key);
  if (pause_.state() != PauseGate::State::Running) return false;
  if (key == MenuKey::Back) {
    if (!onBack_) return true;
    // HandleBack also says true during a run with nothing to close, so the prompt does not open
    // there.
    if (onBack_(session_)) return false;
    ringWanted_ = false;
    focus_.Clear();
    overlay_.ShowQuitPrompt(true);
    eng::Log::Info("Window: asking whether to quit");
    return false;
  }
  if (InRun()) {
    // The tap keys are taps here, made by the input backend.
    ringWanted_ = false;
    focus_.Clear();
    return false;
  }
  switch (key) {
    case MenuKey::Up: ringWanted_ = focus_.Move(engine, MenuMove::Up); break;
    case MenuKey::Down: ringWanted_ = focus_.Move(engine, MenuMove::Down); break;
    case MenuKey::Left: ringWanted_ = focus_.Move(engine, MenuMove::Left); break;
    case MenuKey::Right: ringWanted_ = focus_.Move(engine, MenuMove::Right); break;
    case MenuKey::Next: ringWanted_ = focus_.Move(engine, MenuMove::Next); break;
    case MenuKey::Previous: ringWanted_ = focus_.Move(engine, MenuMove::Previous); break;
    case MenuKey::Accept:
      if (ringWanted_ && focus_.PressFocused(engine)) break;
      PressMainButton(engine);
      break;
    default: break;
  }
  return false;
}

bool DesktopControls::HoldFrames(bool wantsPause, double now) {
  // Hold may change the gate's state, so the state is read after it. Taps queued during a paused
  // run or its countdown would otherwise reach the game when frames resume.
  bool hold = pause_.Hold(wantsPause, InRun(), now);
  PauseGate::State s = pause_.state();
  if (s == PauseGate::State::PausedRun || s == PauseGate::State::Countdown) session_.engine().input().DiscardQueued();
  return hold;
}

void DesktopControls::BeforeDraw() {
  // Taken before the ring is worked out, so a prompt answered by this turn's frames is not drawn
  // once more.
  TakeAnswer();
  eng::Engine& engine = session_.engine();
  const bool prompt = overlay_.quitPromptShown();
  bool show = ringWanted_ && (prompt || !InRun()) && !engine.applicationPaused();
  // The focused button is looked up afresh for each draw; when there is none, the overlay is given
  // no rectangle.
  eng::UiButton* b = show ? focus_.focused(engine) : nullptr;
  const eng::UiImage* art = b ? b->gameObject().GetComponent<eng::UiImage>() : nullptr;
  overlay_.ShowRing(b ? focus_.ringRect(engine) : std::nullopt, CornerShareOf(art ? art->activeSprite() : ""));
}

}  // namespace brinewick
