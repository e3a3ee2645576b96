/*
 * Keeps one process-wide pointer to the current platform; each installed platform remembers the
 * one it displaced, so nested installs unwind like a stack. Poll passes the frame's times to
 * whichever services are present, in a fixed order.
 */
#include "services/Platform.h"

#include <cassert>

#include "services/AdProvider.h"
#include "services/AnalyticsService.h"
#include "services/BoardClient.h"
#include "services/BoardReader.h"
#include "services/LeaderboardService.h"
#include "services/NotificationService.h"
#include "services/PrefsStore.h"
#include "services/RemoteValues.h"

namespace svc {
namespace {
Platform* g_current = nullptr;
}

Platform::Platform() = default;

Platform::~Platform() {
  // A platform that was never installed must leave the pointer alone.
  if (installed_ && g_current == this) g_current = previous_;
}

Platform& Platform::Current() {
  assert(g_current && "no platform installed");
  return *g_current;
}

Platform* Platform::CurrentOrNull() { return g_current; }

void Platform::Install() {
  // A second call would make previous_ point at this same object.
  if (installed_) return;
  previous_ = g_current;
  g_current = this;
  installed_ = true;
}

void Platform::Poll(double sessionSeconds, int64_t unixSeconds) {
  if (remote) remote->Poll();
  if (ads) ads->Poll(sessionSeconds);
  if (leaderboards) leaderboards->Poll();
  if (notifications) notifications->Poll(unixSeconds);
  if (board) board->Poll(sessionSeconds);
  if (boardReader) boardReader->Poll();
}

}  // namespace svc
