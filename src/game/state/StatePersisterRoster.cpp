// The roster rules of StatePersister: ownership records, abilities, video unlocks and
// the chest's candidates. Ownership only ever grows.
#include "engine/core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/StatePersister.h"
#include "services/PrefsStore.h"

// The guard the index-based methods run before touching chars. The size is cast to int so that a
// negative index is compared as a signed number.
bool StatePersister::IsRosterIndex(int charIndex) const { return charIndex >= 0 && charIndex < int(chars.size()); }

// The bare name is the preference key, so the other per-character records add a suffix such as
// "Videos" or "Tapped" to stay apart from it. Abilities are not refreshed here.
void StatePersister::OpenChar(std::string_view charName) { Store().SetBool(charName, true); }

// A stored true wins, even for a name outside the roster. A stored false does not close an
// AlwaysOpen character, since the roster is consulted next; an unknown name ends as false.
bool StatePersister::IfCharOpened(std::string_view charName) const {
  svc::PrefsStore& s = Store();
  if (s.HasKey(charName) && s.GetBool(charName)) return true;
  for (const CharInfo& c : chars)
    if (c.name == charName) return c.howToGet == HowToGet::AlwaysOpen;
  return false;
}

// Only characters with no record yet are written. Abilities are checked after the loop because a
// character opened in it may carry one.
void StatePersister::OpenDefaultOpenedChars() {
  for (const CharInfo& c : chars)
    if (c.openedFromStart && !Store().HasKey(c.name)) OpenChar(c.name);
  CheckForAbilities();
}

void StatePersister::OpenAllChars() {
  for (const CharInfo& c : chars) OpenChar(c.name);
  CheckForAbilities();
}

// This only switches double coins on, so running it repeatedly does no harm.
void StatePersister::CheckForAbilities() {
  for (const CharInfo& c : chars)
    if (c.ability == CharAbility::DoubleCoins && IfCharOpened(c.name)) SetDoubleCoinsEnabled(true);
}

int StatePersister::GetRandomCharNumber() { return GetRandomCharNumber(gameObject().engine().random()); }

// Characters with the RandomChar ability are left out, so the pick always names a concrete
// character. The generator is a parameter so that a caller can supply its own sequence.
int StatePersister::GetRandomCharNumber(eng::Random& random) {
  std::vector<int> candidates;
  for (size_t i = 0; i < chars.size(); ++i)
    if (chars[i].ability != CharAbility::RandomChar && IfCharOpened(chars[i].name)) candidates.push_back(int(i));
  if (candidates.empty()) {
    eng::Log::Warning("SP: no owned character to pick at random; playing the first one");
    return 0;
  }
  // The upper bound has to be exclusive, as the size itself is no valid index.
  return candidates[size_t(random.Range(0, int(candidates.size())))];
}

int StatePersister::GetVideosForCharIndex(int charIndex) const {
  if (!IsRosterIndex(charIndex)) {
    eng::Log::Warning("SP: no character at index " + std::to_string(charIndex));
    return 0;
  }
  std::string key = chars[size_t(charIndex)].name + "Videos";
  int full = VideosForOpenChar();
  if (!Store().HasKey(key)) return full;
  // The cap matters when the remote count drops after a record was stored: 5 left with a new total
  // of 3 gives 3.
  return std::min(Store().GetInt(key), full);
}

// Returns true when this view opens the character. With a total of 3 and no record, successive
// calls store 2, 1 and 0, and the third one opens it.
bool StatePersister::VideoViewedForChar(int charIndex) {
  if (!IsRosterIndex(charIndex)) {
    eng::Log::Warning("SP: no character at index " + std::to_string(charIndex));
    return false;
  }
  const CharInfo& c = chars[size_t(charIndex)];
  int left = eng::SaturatingSub(GetVideosForCharIndex(charIndex), 1);
  Store().SetInt(c.name + "Videos", left);
  if (left <= 0) {
    OpenChar(c.name);
    return true;
  }
  return false;
}

std::vector<int> StatePersister::GetChestClosedCharIndexes() const {
  std::vector<int> out;
  for (size_t i = 0; i < chars.size(); ++i)
    if (chars[i].howToGet == HowToGet::FromChest && !IfCharOpened(chars[i].name)) out.push_back(int(i));
  return out;
}

// Unlike TapChestChar, a bad index is answered without a warning.
bool StatePersister::IfChestCharTapped(int charIndex) const {
  if (!IsRosterIndex(charIndex)) return false;
  std::string key = chars[size_t(charIndex)].name + "Tapped";
  return Store().HasKey(key) && Store().GetBool(key);
}

void StatePersister::TapChestChar(int charIndex) {
  if (!IsRosterIndex(charIndex)) {
    eng::Log::Warning("SP: no character at index " + std::to_string(charIndex));
    return;
  }
  Store().SetBool(chars[size_t(charIndex)].name + "Tapped", true);
}

// An index outside the roster gives 0, so check the index before treating 0 as a price. Any tier
// other than LowPrice gets the high price.
int StatePersister::PriceOf(int charIndex) const {
  if (!IsRosterIndex(charIndex)) return 0;
  return chars[size_t(charIndex)].priceTier == PriceTier::LowPrice ? LowPriceTier() : HighPriceTier();
}
