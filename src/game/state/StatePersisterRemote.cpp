// The values the remote config may override, each read at every use with the built-in
// value as its fallback, so a bad or missing remote value never stops the game.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "game/state/DailyChallenge.h"
#include "game/state/RemoteLookup.h"
#include "game/state/StatePersister.h"
#include "services/Platform.h"
#include "services/RemoteValues.h"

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
// The daily challenge is asked first because its value must win over the remote one. An empty
// optional means it fixes nothing, and the ordinary lookup below decides.
int StatePersister::SessionToShowEndGameChest() const {
  // A daily run's chest comes at the day's rhythm, the same for every player.
  if (std::optional<int> fixed = eng::Engine::Current().System<DailyChallenge>().RunRemote(
          Constants::kSessionToShowEndGameChestParseKey))
    return *fixed;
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
// Unlike the integer getters, this one asks the remote object itself, so it must handle the null
// that CurrentRemote() can give.
float StatePersister::ConnectTimeout() const {
  auto* r = CurrentRemote();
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

// Takes the remote list whole or not at all: one bad element discards the elements already read
// and returns def. An empty JSON array is accepted, so a caller must cope with an empty vector.
std::vector<int> StatePersister::IntArray(std::string_view key, const std::vector<int>& def) const {
  auto* r = CurrentRemote();
  // A key that is not set is the normal case and falls back without a warning, unlike a value that
  // is set but malformed.
  if (!r || !r->HasKey(key)) return def;
  std::string text = r->GetString(key);
  // With exceptions turned off by the last argument, malformed text gives a discarded value. That
  // is not an array either, so the next check covers both cases.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_array()) {
    eng::Log::Warning("SP: remote '" + std::string(key) + "' is not a JSON array; using the built-in one");
    return def;
  }
  std::vector<int> out;
  for (const auto& e : doc) {
    // A number written with a decimal point is a float to the parser, so [1, 3.0] is rejected as a
    // whole.
    if (!e.is_number_integer()) {
      eng::Log::Warning("SP: remote '" + std::string(key) + "' holds a non-integer; using the built-in one");
      return def;
    }
    out.push_back(e.get<int>());
  }
  return out;
}

// IntArray checks only the element types; this adds the rules of the table itself. {0, 50, 100}
// passes, while {0} is too short, {5, 50} lacks the slot below 1 at the front, and {0, 50, 0}
// fails in the loop.
std::vector<int> StatePersister::GiftValues() const {
  std::vector<int> v = IntArray(Constants::kGiftValuesParseKey, Constants::kGiftValuesDefaultValue);
  // The chest needs its character slot first and at least one coin amount after it.
  bool usable = v.size() >= 2 && v[0] < 1;
  // Starts at 1 because entry 0 has the opposite rule, and stops at the first bad amount. A table
  // already found unusable is not scanned.
  for (size_t i = 1; usable && i < v.size(); ++i) usable = v[i] >= 1;
  if (!usable) {
    eng::Log::Warning("SP: remote GiftValues has no character slot first or a coin amount below 1; "
                      "using the built-in table");
    return Constants::kGiftValuesDefaultValue;
  }
  return v;
}

// Bad entries are dropped one by one here instead of rejecting the list: {-1, 9, 20} becomes {9,
// 20}. If each hour is negative the result is empty, not the built-in list.
std::vector<int> StatePersister::NotificationHours() const {
  std::vector<int> v = IntArray(Constants::kNotificationHoursParseKey, Constants::kNotificationHoursDefaultValue);
  size_t before = v.size();
  std::erase_if(v, [](int h) { return h < 0; });
  if (v.size() != before) eng::Log::Warning("SP: remote NotificationHours had negative hours; they were dropped");
  return v;
}
