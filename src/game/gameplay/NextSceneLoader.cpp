/*
 * Starts a background scene load, then a routine polls its progress up to 0.9 and waits for the ad
 * service or a time limit. The routine only raises _readyForStart; Update sees that flag and
 * allows the activation.
 */
#include "game/gameplay/NextSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/StatePersister.h"

void NextSceneLoader::Awake() {
  eng::Engine& e = gameObject().engine();
  e.targetFrameRate = 60;
  e.input().SetMultiTouchEnabled(false);
}

void NextSceneLoader::Start() {
  if (Toolbox* tb = Toolbox::Instance()) _sp = tb->statePersister;
  _sceneLoading = gameObject().engine().scenes().LoadSceneAsync(sceneToLoad, false);
  if (!_sceneLoading) return;  // logged by the scene manager
  StartRoutine(LoadSceneWaiter(), "LoadSceneWaiter");
}

eng::Routine NextSceneLoader::LoadSceneWaiter() {
  while (_sceneLoading->progress < 0.9f) co_await eng::seconds(timeToCheckSplashAndLoad);
  // Taken after the load wait, so a slow load uses up none of maxWaitForAds.
  double since = gameObject().engine().time().realtimeSinceStartup;
  co_await eng::until([this, since] {
    return StatePersister::CanContinueLoad() ||
           gameObject().engine().time().realtimeSinceStartup - since >= maxWaitForAds;
  });
  // The wait ends on readiness or timeout; asking again tells which.
  if (!StatePersister::CanContinueLoad())
    eng::Log::Warning("boot: the ad service did not start in time; going on without videos");
  _readyForStart = true;
}

void NextSceneLoader::Update() {
  // No engine splash screen on the desktop: ready is enough.
  if (_readyForStart && _sceneLoading && !_sceneLoading->allowSceneActivation) {
    // Also makes the condition above false, so the trace is emitted once.
    _sceneLoading->allowSceneActivation = true;
    eng::Trace::Emit("scene").Add("name", sceneToLoad);
  }
}
