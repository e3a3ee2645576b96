#pragma once
// The boot scene's loader: loads the game scene in the background and lets it replace
// the boot scene once it is loaded, the ad service is ready and no splash is showing.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
struct AsyncOperation;
}
class StatePersister;

class NextSceneLoader : public eng::Component {
 public:
  float timeToCheckSplashAndLoad = 0.1f;
  std::string sceneToLoad = "Game";
  // The wait for the ad service has a limit, so a player without ads still gets in.
  float maxWaitForAds = 10;

  bool readyForStart() const { return _readyForStart; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Routine LoadSceneWaiter();

  std::shared_ptr<eng::AsyncOperation> _sceneLoading;
  bool _readyForStart = false;
  eng::Ref<StatePersister> _sp;
};
