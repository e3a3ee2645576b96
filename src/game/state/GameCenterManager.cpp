/*
 * Links the scene to the current platform's leaderboard service and keeps the player's display
 * name. Awake registers the component in the Toolbox and starts the sign-in, whose result is only
 * logged. Nothing here keeps a pointer to the service: each call looks it up again, so a missing
 * platform or service ends in false, an empty result or no action. Reporting and showing a board
 * also need a finished sign-in.
 */
#include "game/state/GameCenterManager.h"

#include "engine/core/Log.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/MyDebug.h"
#include "engine/core/Settings.h"
#include "services/BoardClient.h"
#include "services/LeaderboardService.h"
#include "services/LocalPlayerName.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"
#include "signing/RunSignature.h"

static svc::LeaderboardService* Service() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->leaderboards.get() : nullptr;
}

void GameCenterManager::Awake() {
  if (Toolbox* tb = Toolbox::Instance()) tb->gameCenterManager = this;
  InitPlatform();
}

bool GameCenterManager::IsAuthenticated() const {
  auto* s = Service();
  return s && s->IsAuthenticated();
}

std::optional<std::string> GameCenterManager::Username() const {
  // IsAuthenticated is true only when a service exists, so Service() needs no null check after it.
  if (!IsAuthenticated()) return std::nullopt;
  return Service()->UserName();
}

std::string GameCenterManager::PlayerName() const {
  // An empty sign-in name counts as none and falls through to the local name.
  if (std::optional<std::string> signedIn = Username(); signedIn && !signedIn->empty()) return *signedIn;
  svc::Platform* p = svc::Platform::CurrentOrNull();
  if (!p || !p->prefs) return svc::LocalPlayerName("");
  return svc::PlayerNameFor(eng::Settings::Current().Get("player.name"), *p->prefs);
}

bool GameCenterManager::SetPlayerName(const std::string& name) {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  // Checked before the first write, so a refused name leaves the preferences and both boards as
  // they were.
  if (!p || !svc::IsValidDisplayName(name)) return false;
  if (p->prefs) {
    p->prefs->SetString(svc::kPlayerNamePrefsKey, name);
    p->prefs->Save();
  }
  if (p->leaderboards) p->leaderboards->SetPlayerName(name);
  if (p->board) p->board->SetDisplayName(name);
  MyDebug::Log("GCM: The player is now called " + name);
  return true;
}

void GameCenterManager::InitPlatform() {
  MyDebug::Log("GCM: Init platform");
  svc::LeaderboardService* s = Service();
  if (!s) return;
  s->SetDebugLog(false);
  s->Activate();
  // The callback captures nothing, so it does not depend on this component still existing when the
  // answer comes.
  s->Authenticate([](bool ok, const std::string&) {
    eng::Log::Info(std::string("[GameCenterManager] available: ") + (ok ? "True" : "False"));
  });
}

void GameCenterManager::Authenticate(std::function<void(bool, const std::string&)> callback) {
  svc::LeaderboardService* s = Service();
  if (!s) {
    // With no service the callback runs before this method returns, so callers must be ready for
    // it by then.
    if (callback) callback(false, "no leaderboard service");
    return;
  }
  s->Authenticate(std::move(callback));
}

void GameCenterManager::ReportScore(const std::string& leaderboardName, int64_t score) {
  if (!IsAuthenticated()) return;
  const Leaderboard* board = nullptr;
  // The first entry with the name wins if the list holds duplicates.
  for (const Leaderboard& lb : _leaderboards)
    if (lb.name == leaderboardName) {
      board = &lb;
      break;
    }
  // The desktop uses the Android identifiers.
  if (!board || board->androidID.empty()) return;
  MyDebug::Log("GCM: Reporting to LB with ID: " + board->androidID);
  // The name is captured by copy because the caller's string may be gone when the service answers.
  Service()->ReportScore(board->androidID, score, [leaderboardName](bool ok) {
    MyDebug::Log((ok ? "GCM: Score reported to " : "GCM: Score NOT reported to ") + leaderboardName);
  });
}

void GameCenterManager::ShowLeaderboard() {
  if (IsAuthenticated()) Service()->ShowLeaderboard();
}
