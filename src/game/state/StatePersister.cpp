#include "game/state/StatePersister.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singletons.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/MyDebug.h"
#include "game/state/APLNotifications.h"
#include "game/state/GameCenterManager.h"
#include "game/state/TimeManager.h"
#include "services/DeviceClock.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"
#include "services/RemoteValues.h"

bool StatePersister::canContinueLoad = false;

namespace {
// The boot gate belongs to one application run.
const bool kGateReset = [] {
  eng::SingletonRegistry::Add([] { StatePersister::canContinueLoad = false; });
  return true;
}();

svc::RemoteConfig* Remote() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p && p->remote ? p->remote.get() : nullptr;
}
}  // namespace

svc::PrefsStore& StatePersister::Store() { return *svc::Platform::Current().prefs; }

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
void StatePersister::SetSoundEnabled(bool v) { Store().SetBool(kSoundEnabledPrefsKey, v); }
bool StatePersister::MusicEnabled() const { return GetBoolKey(kMusicEnabledPrefsKey, true); }
void StatePersister::SetMusicEnabled(bool v) { Store().SetBool(kMusicEnabledPrefsKey, v); }
int StatePersister::TotalCoins() const { return GetIntKey(kTotalScorePrefsKey, 0); }
void StatePersister::SetTotalCoins(int v) {
  Store().SetInt(kTotalScorePrefsKey, v);
  eng::Trace::Emit("coins").Add("total", v);  // every change of the total, whoever makes it
}
int StatePersister::BestScore() const { return GetIntKey(kBestScorePrefsKey, 0); }
void StatePersister::SetBestScore(int v) {
  Store().SetInt(kBestScorePrefsKey, v);
  ReportScoreToLeaderboard(v);
  SaveSettings();
}
int StatePersister::CurrentCharIndex() const { return GetIntKey(kCurrentCharIndexPrefsKey, 0); }
void StatePersister::SetCurrentCharIndex(int v) {
  Store().SetInt(kCurrentCharIndexPrefsKey, v);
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
void StatePersister::SetAllCharsUnlocked(bool v) {
  Store().SetBool(kAllCharsUnlockedPrefsKey, v);
  if (v) OpenAllChars();
  SaveSettings();
}
bool StatePersister::NotificationsAsked() const { return GetBoolKey(kNotificationsAskedPrefsKey, false); }
void StatePersister::SetNotificationsAsked(bool v) { Store().SetBool(kNotificationsAskedPrefsKey, v); }
bool StatePersister::TapticEnabled() const { return GetBoolKey(kVibroEnabledPrefsKey, false); }
void StatePersister::SetTapticEnabled(bool v) { Store().SetBool(kVibroEnabledPrefsKey, v); }
bool StatePersister::KlichnikShowedForCoins() const { return GetBoolKey(kKlichnikShowedForCoinsPrefsKey, false); }
void StatePersister::SetKlichnikShowedForCoins(bool v) { Store().SetBool(kKlichnikShowedForCoinsPrefsKey, v); }
bool StatePersister::MustShowKlichnikForChar() const { return GetBoolKey(kMustShowKlichnikForCharPrefsKey, false); }
void StatePersister::SetMustShowKlichnikForChar(bool v) { Store().SetBool(kMustShowKlichnikForCharPrefsKey, v); }
int StatePersister::VideosShowedToday() const { return GetIntKey(kVideosShowedTodayPrefsKey, 0); }
void StatePersister::SetVideosShowedToday(int v) { Store().SetInt(kVideosShowedTodayPrefsKey, v); }
int StatePersister::LastDayVideoShowed() const {
  return GetIntKey(kLastDayVideoShowedPrefsKey, svc::DeviceClock::LocalDayOfMonth());
}
void StatePersister::SetLastDayVideoShowed(int v) { Store().SetInt(kLastDayVideoShowedPrefsKey, v); }
int StatePersister::GamesPlayed() const { return GetIntKey(kGamesPlayedPrefsKey, 0); }
void StatePersister::SetGamesPlayed(int v) { Store().SetInt(kGamesPlayedPrefsKey, v); }
bool StatePersister::WasFirstStart() const { return GetBoolKey(kWasFirstStartPrefsKey, false); }
void StatePersister::SetWasFirstStart(bool v) { Store().SetBool(kWasFirstStartPrefsKey, v); }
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
  Store().Save();
}

void StatePersister::SaveSettings() {
  eng::Log::Info("SM: Saving settings");
  Store().Save();
}

void StatePersister::ClearAllSave() { Store().DeleteAll(); }

// ---- daily allowance ----------------------------------------------------------

bool StatePersister::CanShowVideoToday() const {
  int today = svc::DeviceClock::LocalDayOfMonth();
  if (today != LastDayVideoShowed()) return true;
  return VideosShowedToday() < MaxVideosPerDay();
}

void StatePersister::IncreaseTodayVideosCounter() {
  int today = svc::DeviceClock::LocalDayOfMonth();
  if (LastDayVideoShowed() == today) {
    SetVideosShowedToday(VideosShowedToday() + 1);
    SetLastDayVideoShowed(today);
  } else {
    SetLastDayVideoShowed(today);
    SetVideosShowedToday(1);
  }
}

// ---- lifecycle ----------------------------------------------------------------

void StatePersister::Awake() {
  gameObject().engine().DontDestroyOnLoad(&gameObject());
  if (Toolbox* tb = Toolbox::Instance()) tb->statePersister = this;
}

void StatePersister::Start() { RunLaunchSequence(); }

void StatePersister::RunLaunchSequence() {
  if (ZT::TimeManager* tm = ZT::TimeManager::Instance()) tm->Initialize();
  OpenDefaultOpenedChars();
  SetAllCharsUnlocked(AllCharsUnlocked());
  if (initGameCenterAtStart) InitGameService();
  ClearNotifications();
  bool first = FirstStart();
  if (first) {
    MyDebug::Log("SP: First start detected");
    firstStartDontShowUI = true;
    SetFirstStart(false);
  }
  SetSessionCounter(SessionCounter() + 1);
  eng::Trace::Emit("launch").Add("session", SessionCounter()).Add("first", first);
}

void StatePersister::OnApplicationPause(bool paused) {
  if (paused)
    SetReturnNotifications();
  else
    ClearNotifications();
}

// ---- remote-keyed values --------------------------------------------------------

static int RemoteInt(std::string_view key, int def) {
  auto* r = Remote();
  return r ? r->GetInt(key, def) : def;
}
static std::string RemoteString(std::string_view key, std::string_view def) {
  auto* r = Remote();
  return r ? r->GetString(key, def) : std::string(def);
}

int StatePersister::LowPriceTier() const {
  return RemoteInt(Constants::kLowPriceTierParseKey, Constants::kLowPriceTierDefaultValue);
}
int StatePersister::HighPriceTier() const {
  return RemoteInt(Constants::kHighPriceTierParseKey, Constants::kHighPriceTierDefaultValue);
}
int StatePersister::VideosForOpenChar() const {
  return RemoteInt(Constants::kVideosForOpenCharParseKey, Constants::kVideosForOpenCharDefaultValue);
}
int StatePersister::CoinsForVideo() const {
  return RemoteInt(Constants::kCoinsForVideoParseKey, Constants::kCoinsForVideoDefaultValue);
}
int StatePersister::SessionToShowEndGameChest() const {
  return RemoteInt(Constants::kSessionToShowEndGameChestParseKey, Constants::kSessionToShowEndGameChestDefaultValue);
}
int StatePersister::MaxVideosPerDay() const {
  return RemoteInt(Constants::kMaxVideosPerDayParseKey, Constants::kMaxVideosPerDayDefaultValue);
}
int StatePersister::CoinsForRevive() const {
  return RemoteInt(Constants::kCoinsForReviveParseKey, Constants::kCoinsForReviveDefaultValue);
}
int StatePersister::TimeToGift() const {
  return RemoteInt(Constants::kTimeToGiftParseKey, Constants::kTimeToGiftDefaultValue);
}
float StatePersister::ConnectTimeout() const {
  auto* r = Remote();
  return r ? r->GetFloat(Constants::kConnectTimeoutParseKey, Constants::kConnectTimeoutDefaultValue)
           : Constants::kConnectTimeoutDefaultValue;
}
std::string StatePersister::ShareString() const {
  return RemoteString(Constants::kShareStringParseKey, Constants::kShareStringDefaultValue);
}
// The desktop build follows the Android keys.
std::string StatePersister::ShareURL() const {
  return RemoteString(Constants::kShareURLParseKeyAndroid, Constants::kShareURLDefaultValueAndroid);
}
std::string StatePersister::PrivacyURL() const {
  return RemoteString(Constants::kPrivacyURL, Constants::kPrivacyURLDefaultValue);
}
std::string StatePersister::TermsURL() const {
  return RemoteString(Constants::kTermsURL, Constants::kTermsURLDefaultValue);
}

std::vector<int> StatePersister::IntArray(std::string_view key, const std::vector<int>& def) const {
  auto* r = Remote();
  if (!r || !r->HasKey(key)) return def;
  std::string text = r->GetString(key);
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_array()) {
    eng::Log::Warning("SP: remote '" + std::string(key) + "' is not a JSON array; using the built-in one");
    return def;
  }
  std::vector<int> out;
  for (const auto& e : doc) {
    if (!e.is_number_integer()) {
      eng::Log::Warning("SP: remote '" + std::string(key) + "' holds a non-integer; using the built-in one");
      return def;
    }
    out.push_back(e.get<int>());
  }
  return out;
}

std::vector<int> StatePersister::GiftValues() const {
  std::vector<int> v = IntArray(Constants::kGiftValuesParseKey, Constants::kGiftValuesDefaultValue);
  // The chest needs its character slot first and at least one coin amount after it.
  bool usable = v.size() >= 2 && v[0] < 1;
  for (size_t i = 1; usable && i < v.size(); ++i) usable = v[i] >= 1;
  if (!usable) {
    eng::Log::Warning("SP: remote GiftValues has no character slot first or a coin amount below 1; "
                      "using the built-in table");
    return Constants::kGiftValuesDefaultValue;
  }
  return v;
}

std::vector<int> StatePersister::NotificationHours() const {
  std::vector<int> v = IntArray(Constants::kNotificationHoursParseKey, Constants::kNotificationHoursDefaultValue);
  size_t before = v.size();
  std::erase_if(v, [](int h) { return h < 0; });
  if (v.size() != before) eng::Log::Warning("SP: remote NotificationHours had negative hours; they were dropped");
  return v;
}

// ---- notifications ----------------------------------------------------------------

void StatePersister::ScheduleLocalNotification(std::string_view text, double timeInSecondsLeft) {
  if (!NotificationsEnabledByUser()) return;
  APLNotifications::ScheduleNotification(text, timeInSecondsLeft);
}

void StatePersister::SetReturnNotifications() {
  eng::Random& rng = gameObject().engine().random();
  for (int hours : NotificationHours()) {
    std::string_view phrase = Constants::kReturnPhrases[size_t(rng.Range(0, int(Constants::kReturnPhrases.size())))];
    ScheduleLocalNotification(phrase, double(hours) * 3600.0);
  }
}

void StatePersister::SetChestNotification(int timeLeft) {
  eng::Random& rng = gameObject().engine().random();
  std::string_view phrase = Constants::kChestPhrases[size_t(rng.Range(0, int(Constants::kChestPhrases.size())))];
  ScheduleLocalNotification(phrase, timeLeft);
}

void StatePersister::AskForNotifications() {
  if (NotificationsEnabledByUser()) APLNotifications::RegisterForNotifications();
}

void StatePersister::ClearNotifications() { APLNotifications::CancelAllNotifications(); }

bool StatePersister::NotificationEnabledInSystem() const { return APLNotifications::NotificationsEnabled(); }

// ---- leaderboards -------------------------------------------------------------------

void StatePersister::InitGameService() {
  Toolbox* tb = Toolbox::Instance();
  GameCenterManager* gcm = tb ? tb->gameCenterManager.Get() : nullptr;
  if (!gcm) {
    eng::Log::Warning("SP: no leaderboard manager registered; sign-in skipped");
    return;
  }
  gcm->InitPlatform();
  if (gcm->IsAuthenticated()) return;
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

void StatePersister::ReportScoreToLeaderboard(int scoreToReport) {
  Toolbox* tb = Toolbox::Instance();
  GameCenterManager* gcm = tb ? tb->gameCenterManager.Get() : nullptr;
  if (gcm) gcm->ReportScore(std::string(kScoreLeaderboardID), scoreToReport);
}
