#pragma once
// The field's animator controllers and object templates, as data: gates, coins, the
// character's looks, the shark kinds and the death splash.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Template.h"
#include "game/state/CharInfo.h"

namespace scenes::field {

// bool "Visible"; triggers "TouchUp", "TouchDown".
std::shared_ptr<const eng::AnimatorController> GateAnimator();
// triggers "Up", "Down", "Catch"; bool "Double".
std::shared_ptr<const eng::AnimatorController> CoinAnimator();
// int "CharNumber" picks the look per roster index, int "CharAction" idle or run,
// trigger "Reset" back to the look's idle.
std::shared_ptr<const eng::AnimatorController> CharacterAnimator(const std::vector<CharInfo>& roster);
// The field sprite of a roster entry, e.g. "char_pip_run".
std::string CharSprite(const CharInfo& info, const std::string& action);

struct SharkKind {
  std::string name;    // template name
  std::string sprite;  // faces left
  bool bigSmoke = false;
};
// Tag "Shark", a left-facing sprite, a trigger box, a "Fall" animation that sinks and
// fades and then calls KillAfterFall, a "BubblesPart" child and, when asked, a
// "BigSmokeParticle" child.
eng::Template SharkTemplate(const SharkKind& kind, float fallTime);
// A short splash that removes itself.
eng::Template BangTemplate();

}  // namespace scenes::field
