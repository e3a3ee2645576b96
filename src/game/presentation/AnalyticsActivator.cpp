/*
 * Starts analytics with the configured key and tells it whether this install has run before,
 * judged by a stored first-start key.
 */
#include "game/presentation/AnalyticsActivator.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/state/StatePersister.h"
#include "services/AnalyticsService.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"

// Without a platform or a preferences store the launch counts as the first.
bool AnalyticsActivator::IsFirstLaunch() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return !(p && p->prefs && p->prefs->HasKey(StatePersister::kWasFirstStartPrefsKey));
}

void AnalyticsActivator::Activate() {
  const eng::Settings& s = eng::Settings::Current();
  std::string key = s.IsDefined("analytics.api-key") ? s.Get("analytics.api-key") : std::string();
  // True once the first-start key exists, so a returning player is not reported as new.
  bool firstActivationAsUpdate = !IsFirstLaunch();
  svc::Platform* p = svc::Platform::CurrentOrNull();
  if (p && p->analytics) p->analytics->Activate(key, firstActivationAsUpdate);
  eng::Log::Info("Analytics: activating the analytics SDK");
}
