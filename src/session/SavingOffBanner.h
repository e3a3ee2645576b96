#pragma once
// The line across the bottom of the screen while nothing is saved (the data folder could not
// be locked or written): what the player plays now is gone when the game closes, and they
// should know before they play, not after.
//
// Real UI in a canvas of its own above the game's panels, kept across scenes; it takes no
// pointer, so everything under it plays as before. The text follows the screen's height.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class UiText;
}  // namespace eng

namespace brinewick {

class SavingOffBanner : public eng::Component {
 public:
  static constexpr const char* kObjectName = "SavingOffBanner";
  // Builds it in the engine's current scene, with `reason` after "Not saving: ".
  static SavingOffBanner* Show(eng::Engine& engine, const std::string& reason);

  std::string TypeName() const override { return "SavingOffBanner"; }
  void Update() override;
  const std::string& text() const;

 private:
  eng::Ref<eng::UiText> label_;
  int fittedHeight_ = -1;
  int fittedWidth_ = -1;
};

}  // namespace brinewick
