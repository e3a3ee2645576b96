/*
 * Exposes the two animation handlers as named operations in Awake and turns each call into a
 * message for the configured object. Both the target and the text are checked at the moment of
 * sending.
 */
#include "game/presentation/UIMessageHelper.h"

namespace {

void Send(const eng::Ref<eng::GameObject>& target, const std::string& message) {
  if (eng::GameObject* obj = target.Get(); obj && !message.empty()) obj->SendMessage(message);
}

}  // namespace

void UIMessageHelper::Awake() {
  RegisterOperation("OnAnimationStarted", [this] { OnAnimationStarted(); });
  RegisterOperation("OnAnimationComplete", [this] { OnAnimationComplete(); });
}

void UIMessageHelper::OnAnimationStarted() { Send(onAnimationStartedGameobject, onAnimationStartedMessage); }

void UIMessageHelper::OnAnimationComplete() { Send(onAnimationCompleteGameobject, onAnimationCompleteMessage); }

void UIMessageHelper::AnotherMessage(int messageIndex) {
  // An index outside the list is ignored, so with two messages only 0 and 1 send.
  if (messageIndex < 0 || messageIndex >= int(anotherMessages.size())) return;
  Send(anotherMessageTarget, anotherMessages[size_t(messageIndex)]);
}
