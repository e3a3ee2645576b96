/*
 * Shows a hint while a run is on, until a tap turn is stored as done: Update compares the
 * persisted flag and the game state with _shown and switches the visuals on a change, while the
 * character's tap event sets that flag through TurnedByTap.
 */
#include "game/menus/TapHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

StatePersister* TapHint::sp() const {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->statePersister.Get() : nullptr;
}

void TapHint::Awake() {
  if (CharController* c = _character.Get()) _listener = c->OnTapTurn.Add([this] { TurnedByTap(); }, this);
  // Update acts only on changes and _shown starts false, so the hint must start hidden to match.
  if (eng::GameObject* h = _hint.Get()) h->SetActive(false);
}

void TapHint::OnDestroy() {
  if (CharController* c = _character.Get()) c->OnTapTurn.Remove(_listener);
}

void TapHint::TurnedByTap() {
  StatePersister* s = sp();
  if (!s || s->TapHintDone()) return;
  s->SetTapHintDone();
  s->SaveSettings();
  eng::Trace::Emit("tap-hint").Add("done", true);
}

void TapHint::Update() {
  StatePersister* s = sp();
  const bool show = s && !s->TapHintDone() && s->gameState == Constants::GameState::GameRunning;
  if (show == _shown) return;
  _shown = show;
  if (eng::GameObject* h = _hint.Get()) h->SetActive(show);
  if (show) eng::Trace::Emit("tap-hint").Add("shown", true);
}
