// The leaderboard service: signing in at launch and reporting the best score. Without a
// registered manager both are skipped, so the game runs with no service at all.
#include <string>

#include "engine/core/Log.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/MyDebug.h"
#include "game/state/GameCenterManager.h"
#include "game/state/StatePersister.h"
#include "services/PrefsStore.h"

// The platform is initialised even when the player is already signed in; only the sign-in request
// is skipped then. The outcome arrives through the callback, which does nothing but log it.
void StatePersister::InitGameService() {
  Toolbox* tb = Toolbox::Instance();
  GameCenterManager* gcm = tb ? tb->gameCenterManager.Get() : nullptr;
  if (!gcm) {
    eng::Log::Warning("SP: no leaderboard manager registered; sign-in skipped");
    return;
  }
  gcm->InitPlatform();
  if (gcm->IsAuthenticated()) return;
  // The callback keeps this handle instead of the raw pointer and tests it before asking for the
  // username, so an empty handle logs an empty name.
  eng::Ref<GameCenterManager> ref(gcm);
  gcm->Authenticate([ref](bool success, const std::string& error) {
    if (success) {
      MyDebug::Log("GC: Sign-In Successfully");
      MyDebug::Log("GC: Local User Details : " + (ref ? ref->Username().value_or("") : std::string()));
    } else {
      MyDebug::Log("GC: Sign-In Failed with error " + error);
    }
  });
}

bool StatePersister::RecordBestScore(int score) {
  // A tie is no new best: with 50 recorded, a score of 50 returns false and 51 goes on.
  if (score <= BestScore()) return false;
  // Read before SetInt replaces the record, or the old best would be lost.
  bestBeforeRun = BestScore();
  Store().SetInt(kBestScorePrefsKey, score);
  SaveSettings();
  runNewBest = true;
  ReportScoreToLeaderboard(score);
  Toolbox* tb = Toolbox::Instance();
  if (GameCenterManager* gcm = tb ? tb->gameCenterManager.Get() : nullptr)
    gcm->ReportScore(std::string(kCoinsLeaderboardID), score);
  return true;
}

void StatePersister::ReportScoreToLeaderboard(int scoreToReport) {
  Toolbox* tb = Toolbox::Instance();
  GameCenterManager* gcm = tb ? tb->gameCenterManager.Get() : nullptr;
  if (gcm) gcm->ReportScore(std::string(kScoreLeaderboardID), scoreToReport);
}
