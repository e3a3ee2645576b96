/*
 * Groups names and numbers as static members, so they are read without an instance. Plain numbers
 * and strings are constexpr and complete here, while the phrase arrays and the lists get their
 * values in Constants.cpp. The compiler cannot check tags and animator names against the scene, so
 * a string changed here has to be changed there too.
 */
#pragma once
// The game's fixed vocabulary: run states, character actions, limits, the tags and
// animator names the scene and the code share, the reminder phrases, and the remote
// keys with their built-in defaults. Names compare exactly (case matters).
#include <array>
#include <string_view>
#include <vector>

struct Constants {
  enum class GameState : int32_t { GameRunning = 0, GameStartScreen = 1, GameDead = 2, GamePaused = 3 };
  // The number is sent to the animator as it is, and its sign matches the character's direction: 1
  // runs up, -1 runs down.
  enum class CharAction : int32_t { RunDown = -1, Idle = 0, RunUp = 1 };

  static constexpr int kMaxDeaths = 1;
  static constexpr int kNumberOfLanesInSegment = 10;

  static constexpr std::string_view kSharkTag = "Shark";
  // The same string as kSharkTag, so an object that passes one check passes the other.
  static constexpr std::string_view kEnemyTag = "Shark";
  static constexpr std::string_view kCoinTag = "Coin";
  // The animator integer that receives the index of the character being played.
  static constexpr std::string_view kCharNumber = "CharNumber";
  static constexpr std::string_view kCharAction = "CharAction";
  // Fired by the gate according to its own side, not the character's direction.
  static constexpr std::string_view kGatesTouchUpAction = "TouchUp";
  static constexpr std::string_view kGatesTouchDownAction = "TouchDown";
  // Up, Down and Catch are fired as triggers, while Double is a bool that is set before Up so the
  // coin appears with the right look.
  static constexpr std::string_view kCoinUpAction = "Up";
  static constexpr std::string_view kCoinDownAction = "Down";
  static constexpr std::string_view kCoinCatchedAction = "Catch";
  static constexpr std::string_view kCoinDoubleAction = "Double";

  // Reminder texts; the second chest phrase uses U+2019, not an ASCII apostrophe.
  static const std::array<std::string_view, 2> kChestPhrases;
  static const std::array<std::string_view, 3> kReturnPhrases;

  // The free gift's timer name in the trusted-time service.
  static constexpr std::string_view kTMLocalFreeGiftKey = "LocalFreeGiftKey";

  // Remote keys and their built-in defaults.
  static constexpr std::string_view kLowPriceTierParseKey = "LowPriceTier";
  static constexpr int kLowPriceTierDefaultValue = 50;
  static constexpr std::string_view kHighPriceTierParseKey = "HighPriceTier";
  static constexpr int kHighPriceTierDefaultValue = 500;
  static constexpr std::string_view kVideosForOpenCharParseKey = "VideosForOpenChar";
  static constexpr int kVideosForOpenCharDefaultValue = 20;
  static constexpr std::string_view kCoinsForVideoParseKey = "CoinsForVideo";
  static constexpr int kCoinsForVideoDefaultValue = 50;
  static constexpr std::string_view kSessionToShowEndGameChestParseKey = "SessionToShowEndGameChest";
  static constexpr int kSessionToShowEndGameChestDefaultValue = 3;
  static constexpr std::string_view kMaxVideosPerDayParseKey = "MaxVideosPerDay";
  static constexpr int kMaxVideosPerDayDefaultValue = 30000;
  static constexpr std::string_view kCoinsForReviveParseKey = "CoinsForRevive";
  static constexpr int kCoinsForReviveDefaultValue = 100;
  static constexpr std::string_view kTimeToGiftParseKey = "TimeToGift";
  static constexpr int kTimeToGiftDefaultValue = 14400;
  static constexpr std::string_view kGiftValuesParseKey = "GiftValues";
  // Only declared here, because a vector that holds heap memory cannot be a constexpr member.
  static const std::vector<int> kGiftValuesDefaultValue;
  static constexpr std::string_view kNotificationHoursParseKey = "NotificationHours";
  static const std::vector<int> kNotificationHoursDefaultValue;
  static constexpr std::string_view kShareStringParseKey = "ShareString";
  // The score belongs where {0} stands, so a replacement text without {0} has no place to show it.
  static constexpr std::string_view kShareStringDefaultValue =
      "I've got {0} score in Brinewick, can you beat it? #brinewick";
  // Each platform has its own key and default, so changing one leaves the other as it is.
  static constexpr std::string_view kShareURLParseKeyAndroid = "ShareURLAndroid";
  static constexpr std::string_view kShareURLParseKeyIOS = "ShareURLIOS";
  static constexpr std::string_view kShareURLDefaultValueAndroid = "";
  static constexpr std::string_view kShareURLDefaultValueIOS = "";
  // A key like the ones above, although its name lacks the ParseKey ending; the address is the
  // default value on the next line.
  static constexpr std::string_view kPrivacyURL = "PrivacyURL";
  static constexpr std::string_view kPrivacyURLDefaultValue = "https://brinewick.example.org/privacy";
  static constexpr std::string_view kTermsURL = "TermsURL";
  static constexpr std::string_view kTermsURLDefaultValue = "https://brinewick.example.org/terms";
  static constexpr std::string_view kConnectTimeoutParseKey = "ConnectTimeout";
  static constexpr float kConnectTimeoutDefaultValue = 8.0f;
};
