#pragma once
// Sharing the last run's score. On the desktop the message and its link go on the
// clipboard and a toast says so; the picture is kept as a JPEG in the data folder,
// written the first time a share finds none.
//
// Rules it keeps:
// - The message is the remote ShareString with every "{0}" replaced by the score; a text
//   without the placeholder is sent as it is (the operator may not want a number in it).
// - The share button is shown exactly while the end-of-run screen is.
// - A press while the button is hidden, or once the next run is on, is logged and
//   shares nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/RgbImage.h"

namespace svc {
class ShareService;
}
class MainGameManager;
class StatePersister;
class ToastMessage;

class ScoreShareController : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<MainGameManager> _mainGameManager;  // its currentScore is what is shared
  svc::RgbImage _imageToShare;
  int jpegQuality = 90;
  eng::Ref<eng::GameObject> _shareButton;
  eng::Ref<eng::GameObject> _endGameNode;
  eng::Ref<ToastMessage> _toast;
  std::string copiedText = "Copied to clipboard";

  // ---- bound to the share button
  void ShareButtonPressed();

  // ShareString with "{0}" replaced by the score.
  static std::string ShareText(const std::string& format, int score);

  void Awake() override;
  void LateUpdate() override;

 private:
  // The picture's path once it is there; empty when it cannot be.
  std::string PreparePicture(svc::ShareService& service);
};
