/*
 * Resolves which platform the calling code sees and drives its services once a frame. An engine's
 * attached platform takes precedence over the one installed on the thread, and installs form a
 * chain through previous_ that unwinds as platforms are destroyed.
 */
#include "services/Platform.h"

#include <cassert>

#include "engine/core/Engine.h"

#include "services/AdProvider.h"
#include "services/AnalyticsService.h"
#include "services/BoardClient.h"
#include "services/BoardReader.h"
#include "services/LeaderboardService.h"
#include "services/NotificationService.h"
#include "services/PrefsStore.h"
#include "services/RemoteFetcher.h"
#include "services/RemoteValues.h"

namespace svc {
namespace {
thread_local Platform* t_installed = nullptr;

struct EnginePlatform {
  Platform* platform = nullptr;
};
}  // namespace

Platform::Platform() = default;

Platform::~Platform() {
  // Only the platform on top of the chain restores its predecessor, so platforms installed on one
  // thread should be destroyed there in reverse order of installation.
  if (installed_ && t_installed == this) t_installed = previous_;
}

Platform& Platform::Current() {
  Platform* p = CurrentOrNull();
  assert(p && "no platform installed");
  return *p;
}

Platform* Platform::CurrentOrNull() {
  if (eng::Engine* engine = eng::Engine::CurrentOrNull())
    if (Platform* attached = engine->State<EnginePlatform>().platform) return attached;
  return t_installed;
}

void Platform::Install() {
  // A second install would overwrite previous_, possibly with this platform itself, and lose the
  // one to restore.
  if (installed_) return;
  previous_ = t_installed;
  t_installed = this;
  installed_ = true;
}

void Platform::AttachTo(eng::Engine& engine) { engine.State<EnginePlatform>().platform = this; }

void Platform::Poll(double sessionSeconds, int64_t unixSeconds) {
  // Services are optional, so each null one is skipped.
  if (remote) remote->Poll();
  if (ads) ads->Poll(sessionSeconds);
  if (leaderboards) leaderboards->Poll();
  if (notifications) notifications->Poll(unixSeconds);
  if (board) board->Poll(sessionSeconds);
  if (boardReader) boardReader->Poll();
}

}  // namespace svc
