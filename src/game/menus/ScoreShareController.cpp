/*
 * Builds a message from the remote text, the score, a link and a picture, and hands it to
 * ShareService. ShareButtonPressed first rules out a hidden button and a running game, then
 * prepares the picture and fills in the text. A missing picture does not stop the share.
 * Separately, LateUpdate keeps the button's visibility in step with the end screen.
 */
#include "game/menus/ScoreShareController.h"

#include <vector>

#include "engine/core/Trace.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/Toolbox.h"
#include "game/menus/ToastMessage.h"
#include "game/presentation/MyDebug.h"
#include "game/state/StatePersister.h"
#include "services/Clipboard.h"
#include "services/JpegEncoder.h"
#include "services/Platform.h"
#include "services/ShareService.h"

namespace {

constexpr std::string_view kPlaceholder = "{0}";

std::string DataDir() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->dataDir : std::string();
}

// One trace line, whatever line breaks the operator's text holds.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

void ScoreShareController::Awake() { RegisterOperation("ShareButtonPressed", [this] { ShareButtonPressed(); }); }

void ScoreShareController::LateUpdate() {
  eng::GameObject* button = _shareButton.Get();
  eng::GameObject* endGame = _endGameNode.Get();
  if (!button || !endGame) return;
  bool shown = endGame->activeSelf();
  // Compared first, so SetActive is called only on a real change and not every frame.
  if (button->activeSelf() != shown) button->SetActive(shown);
}

std::string ScoreShareController::ShareText(const std::string& format, int score) {
  const std::string number = std::to_string(score);
  std::string text;
  size_t from = 0;
  // The search runs over the format, resuming after the last placeholder, so inserted text is
  // never searched again. "{0}! Beat {0}" with 12 gives "12! Beat 12".
  for (size_t at = format.find(kPlaceholder); at != std::string::npos; at = format.find(kPlaceholder, from)) {
    text.append(format, from, at - from);
    text += number;
    from = at + kPlaceholder.size();
  }
  // Adds what follows the last placeholder, or the whole format when there was none.
  text.append(format, from, std::string::npos);
  return text;
}

std::string ScoreShareController::PreparePicture(svc::ShareService& service) {
  std::string path = service.PicturePath();
  if (path.empty()) {
    MyDebug::Log("UIM: No data folder, sharing without the picture");
    return {};
  }
  // An existing picture is reused, so a changed image or jpegQuality has no effect while the old
  // file is there.
  if (!service.HasPicture()) {
    MyDebug::Log("UIM: Image file not found, writing new one");
    std::vector<uint8_t> bytes = svc::JpegEncoder::Encode(_imageToShare, jpegQuality);
    MyDebug::Log("UIM: Encoded to " + std::to_string(bytes.size()) + " bytes");
    // A failed write gives an empty path, and the share goes on with text and link.
    if (!service.WritePicture(bytes)) return {};
    MyDebug::Log("UIM: file closed");
  }
  MyDebug::Log("UIM: image path " + path);
  return path;
}

void ScoreShareController::ShareButtonPressed() {
  // Only a button that exists and is hidden blocks the press; with no button set the share
  // proceeds.
  if (eng::GameObject* button = _shareButton.Get(); button && !button->activeInHierarchy()) {
    MyDebug::Log("UIM: Share pressed while the button is hidden, ignored");
    return;
  }
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  if (!sp) return;
  if (sp->gameState == Constants::GameState::GameRunning) {
    MyDebug::Log("UIM: Share pressed during a run, ignored");
    return;
  }

  svc::ShareService service(DataDir(), svc::Clipboard::Current());
  svc::ShareMessage message;
  message.filePath = PreparePicture(service);
  std::string format = sp->ShareString();
  // The fallback is for an empty text only; one without a placeholder is the operator's choice and
  // is kept.
  if (format.empty()) {
    MyDebug::Log("UIM: Share text is empty, using the built-in one");
    format = std::string(Constants::kShareStringDefaultValue);
  }
  if (format.find(kPlaceholder) == std::string::npos)
    MyDebug::Log("UIM: Share text has no {0}, sent without the score");
  MainGameManager* gm = _mainGameManager.Get();
  message.body = ShareText(format, gm ? gm->currentScore : 0);
  message.link = sp->ShareURL();
  // The trace and the toast follow a successful share only, so the player is not told of a copy
  // that failed.
  if (!service.Share(message)) return;
  eng::Trace::Emit("share").Add("text", OneLine(message.body));
  if (ToastMessage* toast = _toast.Get()) toast->Show(copiedText);
}
