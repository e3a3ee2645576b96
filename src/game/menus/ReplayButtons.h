#pragma once
// The buttons that watch a run again: the end screen's REPLAY (the run just finished) and
// the board's (the player's best, from replays/best.bwr). A press hands the replay to the
// engine's RunRecorder for the window to play; a run that cannot be played shows the
// "cannot play this replay" toast and one log line instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ToastMessage;

class ReplayButtons : public eng::Component {
 public:
  static constexpr const char* kCannotPlay = "cannot play this replay";

  // ---- scene configuration
  eng::Ref<ToastMessage> _toast;

  void WatchLastRun();
  void WatchBestRun();

  void Awake() override;

 private:
  void Refuse(const std::string& why);
};
