#pragma once
// Relays animation events to other objects as named messages (every component there
// with an operation of that name runs it). An empty message or a missing target sends
// nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class UIMessageHelper : public eng::Component {
 public:
  std::string onAnimationCompleteMessage;
  eng::Ref<eng::GameObject> onAnimationCompleteGameobject;
  std::string onAnimationStartedMessage;
  eng::Ref<eng::GameObject> onAnimationStartedGameobject;
  std::vector<std::string> anotherMessages;
  eng::Ref<eng::GameObject> anotherMessageTarget;

  void OnAnimationStarted();
  void OnAnimationComplete();
  void AnotherMessage(int messageIndex);

  void Awake() override;
};
