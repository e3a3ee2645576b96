/*
 * Edits the player's name in place on its row. A press starts editing with a copy of the boards'
 * current name in _typed; Update feeds each frame's keyboard text through Type, which ends in Keep
 * or Leave. Only Keep hands the name to the boards, while Show redraws the row from whichever of
 * the two names applies.
 */
#include "game/menus/PlayerNameField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/MyDebug.h"
#include "game/state/GameCenterManager.h"
#include "signing/RunSignature.h"

namespace {

GameCenterManager* Boards() {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->gameCenterManager.Get() : nullptr;
}

// The length of the UTF-8 sequence a lead byte starts.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >> 5 == 0x6) return 2;
  if (lead >> 4 == 0xE) return 3;
  // A stray continuation byte also lands here, so the caller limits the result to the bytes that
  // remain.
  return 4;
}

void EraseLast(std::string& text) {
  // Steps back over a whole character: for the two bytes C3 A9 the loop passes A9, then the last
  // decrement takes in C3. Empty text stays empty.
  size_t at = text.size();
  while (at > 0 && (static_cast<unsigned char>(text[at - 1]) & 0xC0) == 0x80) --at;  // continuation bytes
  if (at > 0) --at;
  text.erase(at);
}

}  // namespace

void PlayerNameField::Awake() { RegisterOperation("PlayerNamePressed", [this] { Pressed(); }); }

void PlayerNameField::OnEnable() {
  _editing = false;
  Show();
}

void PlayerNameField::OnDisable() {
  // Keep also turns the engine's text input off, which would otherwise stay wanted with the panel
  // gone.
  if (_editing) Keep();
}

void PlayerNameField::Pressed() {
  if (_editing) Keep();
  else Begin();
}

void PlayerNameField::Begin() {
  GameCenterManager* boards = Boards();
  _typed = boards ? boards->PlayerName() : std::string();
  _editing = true;
  _blink = 0;
  gameObject().engine().input().SetTextWanted(true);
  Show();
}

void PlayerNameField::Keep() {
  _editing = false;
  gameObject().engine().input().SetTextWanted(false);
  GameCenterManager* boards = Boards();
  // An empty or unchanged name skips the boards, yet editing has ended all the same and the row
  // shows the boards' name again.
  if (boards && !_typed.empty() && _typed != boards->PlayerName()) {
    if (boards->SetPlayerName(_typed)) eng::Trace::Emit("player-name").Add("name", _typed);
    else MyDebug::Log("UI: The name is not one the boards take, kept the old one");
  }
  Show();
}

void PlayerNameField::Leave() {
  _editing = false;
  gameObject().engine().input().SetTextWanted(false);
  Show();
}

void PlayerNameField::Type(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == eng::Input::kErase) {
      EraseLast(_typed);
      ++i;
    } else if (c == eng::Input::kDone) {
      Keep();
      // Editing is over, so whatever follows the Enter in the same text is dropped.
      return;
    } else if (c == eng::Input::kCancel) {
      Leave();
      return;
    } else {
      // Takes a whole UTF-8 character at a time, so the name is never checked or stored with half
      // of one; the limit keeps a sequence cut short at the end inside the text.
      const size_t n = std::min(SequenceLength(static_cast<unsigned char>(c)), text.size() - i);
      const std::string longer = _typed + text.substr(i, n);
      if (svc::IsValidDisplayName(longer)) _typed = longer;  // else too long, or a control
      i += n;
    }
  }
}

void PlayerNameField::Update() {
  if (!_editing) return;
  eng::Engine& engine = gameObject().engine();
  if (const std::string& text = engine.input().text(); !text.empty()) Type(text);
  _blink += engine.time().unscaledDeltaTime;
  // Type may have just ended the editing, and then Keep or Leave has already redrawn the row.
  if (_editing) Show();
}

void PlayerNameField::Show() {
  GameCenterManager* boards = Boards();
  // The caret shows for the first 0.55 of each second, counted from the press in unscaled time, so
  // a changed time scale doesn't affect it.
  const bool caret = _editing && std::fmod(_blink, 1.0f) < 0.55f;
  if (eng::UiText* value = _valueText.Get())
    value->SetText(_editing ? _typed + (caret ? "_" : " ") : (boards ? boards->PlayerName() : std::string()));
  if (eng::UiText* hint = _hintText.Get()) hint->SetText(_editing ? "TYPE YOUR NAME, THEN ENTER" : "YOUR NAME ON THE BOARDS");
  if (eng::UiImage* row = _rowImage.Get()) row->SetColor(_editing ? eng::Color::Hex(0xFFE9A0) : eng::Color::White());
}
