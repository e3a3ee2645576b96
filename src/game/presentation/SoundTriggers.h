#pragma once
// Tiny components that let scene data (animation events, button bindings) reach the
// sound facade without code.
#include <string>

#include "engine/core/Component.h"

class PlayLogoSound : public eng::Component {
 public:
  void Awake() override;
  void PlaySoundNow();
};

class PlayScoresSound : public eng::Component {
 public:
  void Awake() override;
  void PlaySoundNow();
};

class PlaySound : public eng::Component {
 public:
  std::string _soundNode;
  void Awake() override;
  void PlayNow();
};
