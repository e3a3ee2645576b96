#pragma once
// Activates analytics once per start, before the first scene exists: it reads the
// preferences store directly.
class AnalyticsActivator {
 public:
  static void Activate();
  // No "WasFirstStart" in the store: every launch before the first finished run.
  static bool IsFirstLaunch();
};
