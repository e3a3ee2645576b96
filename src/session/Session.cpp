/*
 * Brings up an engine with its platform services and scenes, steps it, and takes it down in a
 * fixed order. Boot comes first: the engine and platform pointers that Frame and the accessors
 * dereference are null until it has run.
 */
#include "session/Session.h"

#include "session/GhostMaker.h"
#include "session/PlatformSetup.h"
#include "session/SavingOffBanner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Settings.h"
#include "game/presentation/AnalyticsActivator.h"
#include "game/presentation/SoundBankLoader.h"
#include "game/replay/RunRecorder.h"
#include "game/state/DailyChallenge.h"
#include "scenes/Scenes.h"
#include "services/DeviceClock.h"
#include "services/PrefsStore.h"
#include "services/RemoteValues.h"

namespace brinewick {

Session::Session(SessionConfig config) : config_(std::move(config)) {}

Session::~Session() {
  if (ghosts_) ghosts_->Stop();
  // Reset by hand, because members are destroyed only after this body: whatever the engine's
  // teardown sets would then come too late for the Save below.
  engine_.reset();
  // Whatever was set but not yet flushed reaches the disk on a clean exit.
  if (platform_ && platform_->prefs) platform_->prefs->Save();
}

eng::Settings& Session::settings() { return config_.settings ? *config_.settings : eng::Settings::Global(); }

bool Session::Boot() {
  engine_ = std::make_unique<eng::Engine>(config_.seed);
  eng::Engine::Scope scope(*engine_);
  engine_->SetSettings(config_.settings);
  engine_->SetTraceSinks(config_.trace);
  platform_ = MakePlatform(config_.dataDir, settings());
  platform_->AttachTo(*engine_);
  // An empty path skips the load. A failed one ends Boot before any scene is registered, with the
  // engine and platform already made.
  if (!config_.remoteConfigFile.empty() && !platform_->remote->LoadFile(config_.remoteConfigFile)) {
    eng::Log::Error("--remote-config: cannot use '" + config_.remoteConfigFile + "'");
    return false;
  }
  AnalyticsActivator::Activate();
  engine_->System<eng::Audio>().Seed(config_.seed);
  engine_->System<replay::RunRecorder>().bootSeed = config_.seed;
  LoadSoundBank(engine_->System<eng::Audio>(), settings().Get("assets.dir") + "/sounds/bank.json");
  if (config_.ghosts) {
    ghosts_ = std::make_shared<GhostMaker>(settings());
    engine_->State<replay::GhostSourceSlot>().source = ghosts_;
  }
  scenes::RegisterScenes(*engine_);
  // Loaded after the seeds, sound bank and ghost source are in place, so what the boot scene
  // creates can find them.
  engine_->scenes().LoadSceneNow(scenes::kBootScene);
  // Made now, so the board's answer about today is on its way before anyone asks.
  DailyChallenge& daily = engine_->System<DailyChallenge>();
  if (config_.daily) daily.Enter(*config_.daily);
  // Comes after the boot scene, since the banner is built in the engine's current scene.
  if (std::optional<std::string> stopped = eng::SafeFile::WritesStoppedAt(config_.dataDir))
    SavingOffBanner::Show(*engine_, *stopped);
  return true;
}

void Session::Frame(double dt) {
  eng::Engine::Scope scope(*engine_);
  // The services get the session time as it stood before this frame's step.
  platform_->Poll(engine_->time().realtimeSinceStartup, svc::DeviceClock::UnixNow());
  engine_->Step(dt);
}

}  // namespace brinewick
