#pragma once
// What the game keeps between launches, read from and written to the encrypted
// preferences store at every use (nothing is cached), plus the run-time fields that the
// scene's components share. Lives for the whole application; runs the launch sequence
// on its first frame.
// Implementation: StatePersister.cpp (store, properties, video allowance, launch),
// StatePersisterRoster.cpp, StatePersisterRemote.cpp, StatePersisterNotifications.cpp,
// StatePersisterLeaderboards.cpp.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/gameplay/Constants.h"
#include "game/state/CharInfo.h"

namespace svc {
class PrefsStore;
}
class StartUIController;

class StatePersister : public eng::Component {
 public:
  using CharInfo = ::CharInfo;
  using CharAbility = ::CharAbility;
  using HowToGet = ::HowToGet;
  using PriceTier = ::PriceTier;

  static constexpr std::string_view kSoundEnabledPrefsKey = "SoundEnabled";
  static constexpr std::string_view kMusicEnabledPrefsKey = "MusicEnabled";
  static constexpr std::string_view kTotalScorePrefsKey = "TotalScore";
  static constexpr std::string_view kBestScorePrefsKey = "BestScore";
  static constexpr std::string_view kCurrentCharIndexPrefsKey = "CurrentCharIndex";
  static constexpr std::string_view kDoubleCoinsPrefsKey = "DoubleLettersEnabled";
  static constexpr std::string_view kNotificationsEnabledPrefsKey = "NotificationsEnabled";
  static constexpr std::string_view kAllCharsUnlockedPrefsKey = "AllCharsUnlocked";
  static constexpr std::string_view kNotificationsAskedPrefsKey = "NotificationsAsked";
  static constexpr std::string_view kVibroEnabledPrefsKey = "VibroEnabled";
  static constexpr std::string_view kGhostsEnabledPrefsKey = "GhostsEnabled";
  static constexpr std::string_view kKlichnikShowedForCoinsPrefsKey = "KlichnikShowedForCoins";
  static constexpr std::string_view kMustShowKlichnikForCharPrefsKey = "MustShowKlichnikForChar";
  static constexpr std::string_view kVideosShowedTodayPrefsKey = "VideosShowedToday";
  static constexpr std::string_view kLastDayVideoShowedPrefsKey = "LastDayVideoShowed";
  static constexpr std::string_view kGamesPlayedPrefsKey = "GamesPlayed";
  static inline const std::string kWasFirstStartPrefsKey = "WasFirstStart";
  static constexpr std::string_view kFirstStartPrefsKey = "FirstStart";
  static constexpr std::string_view kDeathsCounterPrefsKey = "DeathsCounter";
  static constexpr std::string_view kSessionCounterPrefsKey = "SessionCounter";
  static constexpr std::string_view kCoinsLeaderboardID = "COINS_LEADERBOARD";
  static constexpr std::string_view kScoreLeaderboardID = "SCORE_LEADERBOARD";

  // ---- persisted properties (getter = key absent ? default : stored value)
  bool SoundEnabled() const;
  void SetSoundEnabled(bool v);
  bool MusicEnabled() const;
  void SetMusicEnabled(bool v);
  int TotalCoins() const;
  void SetTotalCoins(int v);
  int BestScore() const;
  void SetBestScore(int v);  // reports to the score board, then saves
  // At the bite: a score above the best is saved durably first, then reported to both
  // boards, once; true when it was a new best. The end-of-run screen reads runNewBest.
  bool RecordBestScore(int score);
  bool runNewBest = false;  // the run being ended set a new best; not saved
  int bestBeforeRun = 0;    // the best that run's new best replaced (the end screen counts up to it)
  int CurrentCharIndex() const;
  void SetCurrentCharIndex(int v);
  bool DoubleCoinsEnabled() const;
  void SetDoubleCoinsEnabled(bool v);
  bool NotificationsEnabledByUser() const;
  void SetNotificationsEnabledByUser(bool v);
  bool AllCharsUnlocked() const;
  void SetAllCharsUnlocked(bool v);  // true opens every character; saves either way
  bool NotificationsAsked() const;
  void SetNotificationsAsked(bool v);
  bool TapticEnabled() const;
  void SetTapticEnabled(bool v);
  // Whether a ghost of an earlier run races the player's runs (on unless switched off).
  bool GhostsEnabled() const;
  void SetGhostsEnabled(bool v);
  bool KlichnikShowedForCoins() const;
  void SetKlichnikShowedForCoins(bool v);
  bool MustShowKlichnikForChar() const;
  void SetMustShowKlichnikForChar(bool v);
  int VideosShowedToday() const;
  void SetVideosShowedToday(int v);
  int LastDayVideoShowed() const;  // absent: today's day of the month
  void SetLastDayVideoShowed(int v);
  int GamesPlayed() const;
  void SetGamesPlayed(int v);
  bool WasFirstStart() const;
  void SetWasFirstStart(bool v);
  // Whether the player has turned by a tap once: the first-run hint stops for good then.
  static inline const std::string kTapHintDonePrefsKey = "TapHintDone";
  bool TapHintDone() const;
  void SetTapHintDone();
  bool FirstStart() const;
  void SetFirstStart(bool v);
  int DeathsCounter() const;
  void SetDeathsCounter(int v);
  int SessionCounter() const;
  void SetSessionCounter(int v);  // saves the store directly, without the log line

  void SaveSettings();
  void ClearAllSave();

  // ---- daily rewarded-video allowance (device calendar day)
  bool CanShowVideoToday() const;
  void IncreaseTodayVideosCounter();

  // ---- roster
  void OpenChar(std::string_view charName);
  bool IfCharOpened(std::string_view charName) const;
  void OpenDefaultOpenedChars();
  void OpenAllChars();
  void CheckForAbilities();
  int GetRandomCharNumber();
  // The same pick drawn from `random` (a daily run's own, so the run's generator is the day's alone).
  int GetRandomCharNumber(eng::Random& random);
  int GetVideosForCharIndex(int charIndex) const;
  bool VideoViewedForChar(int charIndex);
  std::vector<int> GetChestClosedCharIndexes() const;
  bool IfChestCharTapped(int charIndex) const;
  void TapChestChar(int charIndex);
  int PriceOf(int charIndex) const;  // coins of a ForCoins character by its tier
  bool IsRosterIndex(int charIndex) const;

  // ---- remote-keyed values (read at every use)
  int LowPriceTier() const;
  int HighPriceTier() const;
  int VideosForOpenChar() const;
  int CoinsForVideo() const;
  int SessionToShowEndGameChest() const;
  int MaxVideosPerDay() const;
  int CoinsForRevive() const;
  int TimeToGift() const;
  float ConnectTimeout() const;
  std::string ShareString() const;
  std::string ShareURL() const;
  std::string PrivacyURL() const;
  std::string TermsURL() const;
  std::vector<int> GiftValues() const;
  std::vector<int> NotificationHours() const;

  // ---- notifications
  void ScheduleLocalNotification(std::string_view text, double timeInSecondsLeft);
  void SetReturnNotifications();
  void SetChestNotification(int timeLeft);
  void AskForNotifications();
  void ClearNotifications();
  bool NotificationEnabledInSystem() const;

  // ---- leaderboards
  void InitGameService();
  void ReportScoreToLeaderboard(int scoreToReport);

  // ---- run-time fields shared by the scene
  eng::Ref<StartUIController> uiController;
  Constants::GameState gameState = Constants::GameState::GameStartScreen;
  int sessionInDay = 0;
  int currentCharType = 0;
  bool firstStartDontShowUI = false;
  bool initGameCenterAtStart = true;
  std::vector<eng::Color> waterColors;
  std::vector<eng::Color> waveColors;
  // The palette entry a front end has already shown as the pool (the window's launch
  // splash): the first colour change lands on it, so the start screen keeps that hue.
  // -1: none; the change keeps its random pick.
  int shownWaterIndex = -1;
  // Whether the boot scene may hand over to the game scene (the ads have answered).
  static bool CanContinueLoad();
  static void SetCanContinueLoad(bool open);
  std::vector<CharInfo> chars;
  bool canContinueShowEndGameScreen = true;
  bool canContinueAfterRevive = false;
  bool reviveSuccessful = false;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  // The store behind the properties (the platform's preferences store).
  static svc::PrefsStore& Store();

 private:
  bool _coinsUnsaved = false;
  bool GetBoolKey(std::string_view key, bool def) const;
  int GetIntKey(std::string_view key, int def) const;
  std::vector<int> IntArray(std::string_view key, const std::vector<int>& def) const;
  void RunLaunchSequence();
};
