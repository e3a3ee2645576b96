#pragma once
// Service holder: the scene-wide services register here at their creation so every
// component finds them without a scene reference.
#include "engine/core/Ref.h"
#include "game/gameplay/Singleton.h"

class StatePersister;
class SoundManager;
class GameCenterManager;

class Toolbox : public Singleton<Toolbox> {
 public:
  eng::Ref<StatePersister> statePersister;
  eng::Ref<SoundManager> soundManager;
  eng::Ref<GameCenterManager> gameCenterManager;
};
