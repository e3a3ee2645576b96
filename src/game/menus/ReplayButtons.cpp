/*
 * Finds a replay, either the recorder's last run or the best one on disk, and passes it to
 * RunRecorder by RequestWatch. The two watch methods check their source before tracing, and
 * everything that fails ends in Refuse, so a press results in either a request or a refusal.
 */
#include "game/menus/ReplayButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/menus/ToastMessage.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "services/Platform.h"

void ReplayButtons::Awake() {
  RegisterOperation("WatchLastRun", [this] { WatchLastRun(); });
  RegisterOperation("WatchBestRun", [this] { WatchBestRun(); });
}

void ReplayButtons::WatchLastRun() {
  replay::RunRecorder& recorder = gameObject().engine().System<replay::RunRecorder>();
  if (!recorder.lastRun()) return Refuse("no run finished in this launch");
  eng::Trace::Emit("replay-watch").Add("source", "last");
  recorder.RequestWatch(*recorder.lastRun());
}

void ReplayButtons::WatchBestRun() {
  svc::Platform* platform = svc::Platform::CurrentOrNull();
  if (!platform) return Refuse("no data folder");
  std::string error;
  // LoadReplay reports failure by an empty result and puts the reason in error, which Refuse then
  // logs.
  std::optional<replay::Replay> best = replay::LoadReplay(replay::BestReplayPath(platform->dataDir), error);
  if (!best) return Refuse(error);
  eng::Trace::Emit("replay-watch").Add("source", "best");
  gameObject().engine().System<replay::RunRecorder>().RequestWatch(std::move(*best));
}

// The reason goes to the log only; the player sees the fixed text, and nothing if no toast is set.
void ReplayButtons::Refuse(const std::string& why) {
  eng::Log::Warning("Replay: cannot play: " + why);
  eng::Trace::Emit("replay-refused");
  if (ToastMessage* toast = _toast.Get()) toast->Show(kCannotPlay);
}
