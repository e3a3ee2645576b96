// The preferences behind the persisted properties, the daily video allowance and the
// launch sequence.
#include "game/state/StatePersister.h"

#include "engine/core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/MyDebug.h"
#include "game/state/TimeManager.h"
#include "services/DeviceClock.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"

namespace {
// The boot gate belongs to one application run: its engine's.
struct BootGate {
  // Starts closed for each engine, so loading waits until SetCanContinueLoad(true) is called in
  // that run.
  bool open = false;
};
}  // namespace

bool StatePersister::CanContinueLoad() { return eng::Engine::Current().State<BootGate>().open; }
void StatePersister::SetCanContinueLoad(bool open) { eng::Engine::Current().State<BootGate>().open = open; }

// Dereferences the platform's store without a fallback, so the platform and its preferences must
// exist before any property is read or set.
svc::PrefsStore& StatePersister::Store() { return *svc::Platform::Current().prefs; }

// The HasKey test keeps a stored false apart from a missing key: sound that was switched off stays
// off although its default is true.
bool StatePersister::GetBoolKey(std::string_view key, bool def) const {
  svc::PrefsStore& s = Store();
  return s.HasKey(key) ? s.GetBool(key) : def;
}

int StatePersister::GetIntKey(std::string_view key, int def) const {
  svc::PrefsStore& s = Store();
  return s.HasKey(key) ? s.GetInt(key) : def;
}

// ---- persisted properties -----------------------------------------------------

bool StatePersister::SoundEnabled() const { return GetBoolKey(kSoundEnabledPrefsKey, true); }
// Changes the store without saving it, as do the other setters that don't call SaveSettings or
// Save; the next save writes all such changes together.
void StatePersister::SetSoundEnabled(bool v) { Store().SetBool(kSoundEnabledPrefsKey, v); }
bool StatePersister::MusicEnabled() const { return GetBoolKey(kMusicEnabledPrefsKey, true); }
void StatePersister::SetMusicEnabled(bool v) { Store().SetBool(kMusicEnabledPrefsKey, v); }
int StatePersister::TotalCoins() const { return GetIntKey(kTotalScorePrefsKey, 0); }
void StatePersister::SetTotalCoins(int v) {
  Store().SetInt(kTotalScorePrefsKey, v);
  _coinsUnsaved = true;  // traced by the save that makes it durable
}
int StatePersister::BestScore() const { return GetIntKey(kBestScorePrefsKey, 0); }
// Does not compare with the old best: whatever is passed replaces it, even a lower score.
void StatePersister::SetBestScore(int v) {
  Store().SetInt(kBestScorePrefsKey, v);
  ReportScoreToLeaderboard(v);
  SaveSettings();
}
int StatePersister::CurrentCharIndex() const { return GetIntKey(kCurrentCharIndexPrefsKey, 0); }
void StatePersister::SetCurrentCharIndex(int v) {
  Store().SetInt(kCurrentCharIndexPrefsKey, v);
  // A character bought or chosen in this launch brings its ability now, not after a restart.
  CheckForAbilities();
  SaveSettings();
}
bool StatePersister::DoubleCoinsEnabled() const { return GetBoolKey(kDoubleCoinsPrefsKey, false); }
void StatePersister::SetDoubleCoinsEnabled(bool v) {
  Store().SetBool(kDoubleCoinsPrefsKey, v);
  SaveSettings();
}
bool StatePersister::NotificationsEnabledByUser() const { return GetBoolKey(kNotificationsEnabledPrefsKey, true); }
void StatePersister::SetNotificationsEnabledByUser(bool v) {
  Store().SetBool(kNotificationsEnabledPrefsKey, v);
  SaveSettings();
}
bool StatePersister::AllCharsUnlocked() const { return GetBoolKey(kAllCharsUnlockedPrefsKey, false); }
// Passing false only stores the flag; it does not close characters that were opened before.
void StatePersister::SetAllCharsUnlocked(bool v) {
  Store().SetBool(kAllCharsUnlockedPrefsKey, v);
  if (v) OpenAllChars();
  SaveSettings();
}
bool StatePersister::NotificationsAsked() const { return GetBoolKey(kNotificationsAskedPrefsKey, false); }
void StatePersister::SetNotificationsAsked(bool v) { Store().SetBool(kNotificationsAskedPrefsKey, v); }
bool StatePersister::TapticEnabled() const { return GetBoolKey(kVibroEnabledPrefsKey, false); }
void StatePersister::SetTapticEnabled(bool v) { Store().SetBool(kVibroEnabledPrefsKey, v); }
bool StatePersister::GhostsEnabled() const { return GetBoolKey(kGhostsEnabledPrefsKey, true); }
void StatePersister::SetGhostsEnabled(bool v) { Store().SetBool(kGhostsEnabledPrefsKey, v); }
bool StatePersister::KlichnikShowedForCoins() const { return GetBoolKey(kKlichnikShowedForCoinsPrefsKey, false); }
void StatePersister::SetKlichnikShowedForCoins(bool v) { Store().SetBool(kKlichnikShowedForCoinsPrefsKey, v); }
bool StatePersister::MustShowKlichnikForChar() const { return GetBoolKey(kMustShowKlichnikForCharPrefsKey, false); }
void StatePersister::SetMustShowKlichnikForChar(bool v) { Store().SetBool(kMustShowKlichnikForCharPrefsKey, v); }
int StatePersister::VideosShowedToday() const { return GetIntKey(kVideosShowedTodayPrefsKey, 0); }
void StatePersister::SetVideosShowedToday(int v) { Store().SetInt(kVideosShowedTodayPrefsKey, v); }
// With no stored day the answer is today, so a new player's allowance goes by the counter, which
// starts at 0.
int StatePersister::LastDayVideoShowed() const {
  return GetIntKey(kLastDayVideoShowedPrefsKey, svc::DeviceClock::LocalDayOfMonth());
}
void StatePersister::SetLastDayVideoShowed(int v) { Store().SetInt(kLastDayVideoShowedPrefsKey, v); }
int StatePersister::GamesPlayed() const { return GetIntKey(kGamesPlayedPrefsKey, 0); }
void StatePersister::SetGamesPlayed(int v) { Store().SetInt(kGamesPlayedPrefsKey, v); }
bool StatePersister::WasFirstStart() const { return GetBoolKey(kWasFirstStartPrefsKey, false); }
void StatePersister::SetWasFirstStart(bool v) { Store().SetBool(kWasFirstStartPrefsKey, v); }
bool StatePersister::TapHintDone() const { return GetBoolKey(kTapHintDonePrefsKey, false); }
// Goes one way only: no setter here turns the hint back on, though ClearAllSave drops the key with
// the rest.
void StatePersister::SetTapHintDone() { Store().SetBool(kTapHintDonePrefsKey, true); }
bool StatePersister::FirstStart() const { return GetBoolKey(kFirstStartPrefsKey, true); }
void StatePersister::SetFirstStart(bool v) {
  Store().SetBool(kFirstStartPrefsKey, v);
  SaveSettings();
}
int StatePersister::DeathsCounter() const { return GetIntKey(kDeathsCounterPrefsKey, 0); }
void StatePersister::SetDeathsCounter(int v) { Store().SetInt(kDeathsCounterPrefsKey, v); }
int StatePersister::SessionCounter() const { return GetIntKey(kSessionCounterPrefsKey, 0); }
void StatePersister::SetSessionCounter(int v) {
  Store().SetInt(kSessionCounterPrefsKey, v);
  // Bypassing SaveSettings leaves _coinsUnsaved as it was, so a pending coin line is traced by the
  // next SaveSettings even if this save already wrote the total.
  Store().Save();
}

void StatePersister::SaveSettings() {
  eng::Log::Info("SM: Saving settings");
  // The coin line is a witness of what is on disk, so it follows the save, never leads it.
  if (Store().Save() && _coinsUnsaved) {
    // Reached only after a successful save; after a failed one the flag stays set and a later save
    // traces the total. Several changes between two saves give one line with the last value: 10
    // and then 15 is traced as 15.
    _coinsUnsaved = false;
    eng::Trace::Emit("coins").Add("total", TotalCoins());  // every change of the total, whoever makes it
  }
}

// The getters fall back to their defaults afterwards, so FirstStart answers true again. Fields
// held in memory, such as chars and gameState, are not reset.
void StatePersister::ClearAllSave() { Store().DeleteAll(); }

// ---- daily allowance ----------------------------------------------------------

bool StatePersister::CanShowVideoToday() const {
  int today = svc::DeviceClock::LocalDayOfMonth();
  // On another day the old count no longer matters, so the answer is yes without resetting it;
  // IncreaseTodayVideosCounter does that. With a limit of 5, a count of 5 stored on the 14th
  // refuses on the 14th and allows on the 15th.
  if (today != LastDayVideoShowed()) return true;
  return VideosShowedToday() < MaxVideosPerDay();
}

// Counts one shown video. On a new day the count restarts at 1, because this video is the first of
// that day. Neither branch saves, so the numbers wait for the next save.
void StatePersister::IncreaseTodayVideosCounter() {
  int today = svc::DeviceClock::LocalDayOfMonth();
  if (LastDayVideoShowed() == today) {
    SetVideosShowedToday(eng::SaturatingAdd(VideosShowedToday(), 1));
    // Needed for the very first video: with no stored day, LastDayVideoShowed answers today and
    // this branch runs. Without this write the key would stay missing, each later day would look
    // like the same one, and the count would never restart.
    SetLastDayVideoShowed(today);
  } else {
    SetLastDayVideoShowed(today);
    SetVideosShowedToday(1);
  }
}

// ---- lifecycle ----------------------------------------------------------------

void StatePersister::Awake() {
  // Keeps the object alive across scene changes, so the Toolbox pointer set below and the shared
  // run-time fields outlast the boot scene.
  gameObject().engine().DontDestroyOnLoad(&gameObject());
  if (Toolbox* tb = Toolbox::Instance()) tb->statePersister = this;
}

void StatePersister::Start() { RunLaunchSequence(); }

// Runs once from Start. Fields that steer it, such as initGameCenterAtStart, must be set before
// then.
void StatePersister::RunLaunchSequence() {
  if (ZT::TimeManager* tm = ZT::TimeManager::Instance()) tm->Initialize();
  OpenDefaultOpenedChars();
  // Looks like a no-op, but the setter does more than store the flag: when it is true,
  // OpenAllChars runs again at each launch. It also saves in both cases.
  SetAllCharsUnlocked(AllCharsUnlocked());
  if (initGameCenterAtStart) InitGameService();
  ClearNotifications();
  // Read before SetFirstStart(false) below, since the getter answers false after that; the launch
  // trace needs the earlier value too.
  bool first = FirstStart();
  if (first) {
    MyDebug::Log("SP: First start detected");
    // Held in memory only, so it is true just for this launch, while the stored FirstStart flag
    // turns false for later ones.
    firstStartDontShowUI = true;
    SetFirstStart(false);
  }
  // The first launch goes from the default 0 to 1, and the setter saves it before the trace line
  // is written. The addition saturates, so the counter stops at the largest int instead of
  // overflowing.
  SetSessionCounter(eng::SaturatingAdd(SessionCounter(), 1));
  eng::Trace::Emit("launch").Add("session", SessionCounter()).Add("first", first);
}

// Leaving the app sets the return notifications and coming back clears them. The launch sequence
// clears them as well, which covers an app that was closed while paused.
void StatePersister::OnApplicationPause(bool paused) {
  if (paused)
    SetReturnNotifications();
  else
    ClearNotifications();
}
