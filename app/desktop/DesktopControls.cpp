#include "desktop/DesktopControls.h"

#include "session/Session.h"
#include "session/UiPress.h"
#include "engine/core/Log.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

namespace brinewick {

using eng::sdl::MenuKey;

DesktopControls::DesktopControls(Session& session, std::function<bool(Session&)> onBack)
    : session_(session), onBack_(std::move(onBack)), overlay_(session.engine()), pause_(&overlay_) {}

bool DesktopControls::InRun() {
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  return sp && sp->gameState == Constants::GameState::GameRunning;
}

bool DesktopControls::Handle(const std::vector<MenuKey>& keys, bool pointerPressed) {
  for (MenuKey key : keys)
    if (HandleKey(key)) return true;
  if (pointerPressed) {
    if (overlay_.quitPromptShown()) {
      overlay_.ShowQuitPrompt(false);
      eng::Log::Info("Window: staying");
    }
    ringWanted_ = false;
    focus_.Clear();
  }
  return false;
}

bool DesktopControls::HandleKey(MenuKey key) {
  eng::Engine& engine = session_.engine();
  if (overlay_.quitPromptShown()) {
    if (key == MenuKey::Back || key == MenuKey::Accept) {
      eng::Log::Info("Window: quit, as confirmed");
      return true;
    }
    overlay_.ShowQuitPrompt(false);
    eng::Log::Info("Window: staying");
    return false;
  }
  if (pause_.state() != PauseGate::State::Running) return false;
  if (key == MenuKey::Back) {
    if (!onBack_) return true;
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
      if (CheckPress(engine, "PlayButton").ok()) Press(engine, "PlayButton");
      break;
    default: break;
  }
  return false;
}

bool DesktopControls::HoldFrames(bool wantsPause, double now) {
  bool hold = pause_.Hold(wantsPause, InRun(), now);
  PauseGate::State s = pause_.state();
  if (s == PauseGate::State::PausedRun || s == PauseGate::State::Countdown) session_.engine().input().DiscardQueued();
  return hold;
}

void DesktopControls::BeforeDraw() {
  eng::Engine& engine = session_.engine();
  bool show = ringWanted_ && !InRun() && !overlay_.quitPromptShown() && !engine.applicationPaused();
  overlay_.ShowRing(show ? focus_.ringRect(engine) : std::nullopt);
}

}  // namespace brinewick
