/*
 * Runs whole game sessions through the fixture and checks what the saved state holds during a
 * launch and after the next one. A test calls Launch and then Frames(1) before reading, changes
 * state through sp() or directly in the preferences store, and launches again where a rule takes
 * effect at start. The store carries over between launches within a test, so a second Launch plays
 * a returning player. Remote documents are loaded in mid-session to show that limits follow them
 * without a new launch.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/state/StatePersister.h"
#include "services/PrefsStore.h"
#include "services/RemoteValues.h"
#include "support/SessionFixture.h"

namespace {

using testing_support::SessionFixture;

struct StatePersisterTest : SessionFixture {
  svc::PrefsStore& store() { return *session->platform().prefs; }
  // ASSERT_TRUE needs a void function and leaves only this helper, so after a failed load the
  // calling test is marked failed but runs on.
  void Remote(const std::string& json) { ASSERT_TRUE(session->platform().remote->LoadDocument(json)); }
  // Gives -1 for an unknown name. That is no valid index, so check it before using the result to
  // reach a character.
  int IndexOf(const std::string& name) {
    for (size_t i = 0; i < sp().chars.size(); ++i)
      if (sp().chars[i].name == name) return int(i);
    return -1;
  }
};

TEST_F(StatePersisterTest, FirstAndSecondLaunch) {
  eng::LogCapture log;
  Launch();
  Frames(1);
  EXPECT_EQ(log.Count("SP: First start detected"), 1);
  EXPECT_TRUE(sp().firstStartDontShowUI);
  // The default is true, so false can only come from a stored value; a key that was never written
  // would fail here.
  EXPECT_FALSE(store().GetBool("FirstStart", true));
  EXPECT_EQ(store().GetInt("SessionCounter"), 1);
  EXPECT_TRUE(sp().SoundEnabled());
  EXPECT_TRUE(sp().MusicEnabled());
  EXPECT_TRUE(sp().NotificationsEnabledByUser());
  EXPECT_FALSE(sp().TapticEnabled());
  EXPECT_FALSE(sp().DoubleCoinsEnabled());
  EXPECT_EQ(sp().TotalCoins(), 0);
  EXPECT_EQ(sp().BestScore(), 0);
  EXPECT_EQ(sp().CurrentCharIndex(), 0);
  EXPECT_TRUE(sp().IfCharOpened(sp().chars[0].name));

  // Emptied so that the counts below cover the second launch alone.
  log.Clear();
  Launch();
  Frames(1);
  EXPECT_EQ(log.Count("SP: First start detected"), 0);
  EXPECT_FALSE(sp().firstStartDontShowUI);
  EXPECT_EQ(store().GetInt("SessionCounter"), 2);
  // The launch saves once through AllCharsUnlocked; the counter saves without the line.
  EXPECT_EQ(log.Count("SM: Saving settings"), 1);
}

TEST_F(StatePersisterTest, ClearAllSaveMakesTheNextLaunchAFreshInstall) {
  Launch();
  Frames(1);
  sp().SetTotalCoins(40);
  sp().ClearAllSave();
  eng::LogCapture log;
  Launch();
  Frames(1);
  // The capture was created after the clearing, so this line can only come from the new launch. A
  // session counter of 1 instead of 2 shows that the counter was erased as well as the coins.
  EXPECT_EQ(log.Count("SP: First start detected"), 1);
  EXPECT_EQ(sp().TotalCoins(), 0);
  EXPECT_EQ(store().GetInt("SessionCounter"), 1);
}

TEST_F(StatePersisterTest, DailyVideoAllowanceFollowsTheCalendarDay) {
  Launch();
  Frames(1);
  // With a limit of 2, the first video leaves one more for the day and the second brings the
  // counter to 2, which closes the allowance.
  Remote(R"({"MaxVideosPerDay": 2})");
  EXPECT_TRUE(sp().CanShowVideoToday());
  sp().IncreaseTodayVideosCounter();
  EXPECT_EQ(sp().VideosShowedToday(), 1);
  EXPECT_EQ(sp().LastDayVideoShowed(), svc::DeviceClock::LocalDayOfMonth());
  sp().IncreaseTodayVideosCounter();
  EXPECT_FALSE(sp().CanShowVideoToday());

  svc::DeviceClock::SetOffsetSeconds(86400);  // the next calendar day
  EXPECT_TRUE(sp().CanShowVideoToday());
  // The count belongs to the stored day. On a new day it starts over, so this video makes it 1 and
  // not 3.
  sp().IncreaseTodayVideosCounter();
  EXPECT_EQ(sp().VideosShowedToday(), 1);
}

TEST_F(StatePersisterTest, BestScoreIsStoredEvenWhenLower) {
  Launch();
  Frames(1);
  sp().SetBestScore(30);
  eng::LogCapture log;
  // The setter does not compare with the stored score: 30 followed by 10 leaves 10. Keeping the
  // maximum is therefore up to its caller.
  sp().SetBestScore(10);
  EXPECT_EQ(sp().BestScore(), 10);
  EXPECT_EQ(log.Count("SM: Saving settings"), 1);
}

TEST_F(StatePersisterTest, AllCharsUnlockedOpensEveryoneAndTheirAbilities) {
  Launch();
  Frames(1);
  store().SetBool("AllCharsUnlocked", true);
  store().Save();
  // The flag was written behind the running session's back; this launch is what turns it into
  // opened characters and their abilities.
  Launch();
  Frames(1);
  for (const CharInfo& c : sp().chars) EXPECT_TRUE(sp().IfCharOpened(c.name)) << c.name;
  EXPECT_TRUE(sp().DoubleCoinsEnabled());
  EXPECT_TRUE(sp().GetChestClosedCharIndexes().empty());
}

TEST_F(StatePersisterTest, UnlockByVideoCountsDownAndFollowsTheRemoteBound) {
  Launch();
  Frames(1);
  int wren = IndexOf("Wren");
  ASSERT_GE(wren, 0);
  EXPECT_EQ(sp().GetVideosForCharIndex(wren), 20);
  EXPECT_FALSE(sp().VideoViewedForChar(wren));
  EXPECT_EQ(store().GetInt("WrenVideos"), 19);
  // The first video took the count from 20 to 19 and these 18 take it to 1, so the next call is
  // the one that reaches 0 and returns true.
  for (int i = 0; i < 18; ++i) EXPECT_FALSE(sp().VideoViewedForChar(wren));
  EXPECT_TRUE(sp().VideoViewedForChar(wren)) << "the twentieth video opens it";
  EXPECT_EQ(store().GetInt("WrenVideos"), 0);
  EXPECT_TRUE(sp().IfCharOpened("Wren"));

  int tansy = IndexOf("Tansy");
  store().SetInt("TansyVideos", 12);
  Remote(R"({"VideosForOpenChar": 5})");
  // The lower of the stored count and the remote bound wins: 12 stored against a bound of 5 gives
  // 5. The viewing below then counts down from 5 and stores 4, not 11.
  EXPECT_EQ(sp().GetVideosForCharIndex(tansy), 5);
  sp().VideoViewedForChar(tansy);
  EXPECT_EQ(store().GetInt("TansyVideos"), 4);
  Remote(R"({"VideosForOpenChar": 30})");
  store().SetInt("TansyVideos", 12);
  // A bound above the stored count changes nothing, so 12 stays 12 under a bound of 30.
  EXPECT_EQ(sp().GetVideosForCharIndex(tansy), 12);
}

TEST_F(StatePersisterTest, OwnershipRules) {
  Launch();
  Frames(1);
  EXPECT_FALSE(sp().IfCharOpened("Nobody"));
  EXPECT_TRUE(sp().IfCharOpened("Kelpie")) << "always-open needs no record";
  EXPECT_FALSE(store().HasKey("Kelpie"));
  EXPECT_FALSE(sp().IfCharOpened("Marlo"));

  std::vector<int> chest = sp().GetChestClosedCharIndexes();
  // Fatal, because chest[0] is read further down and an empty list would make that access invalid.
  ASSERT_GE(chest.size(), 3u);
  for (int i : chest) sp().OpenChar(sp().chars[size_t(i)].name);
  EXPECT_TRUE(sp().GetChestClosedCharIndexes().empty());

  // Opened and tapped are separate records: the character was opened in the loop above and still
  // counts as untapped.
  EXPECT_FALSE(sp().IfChestCharTapped(chest[0]));
  sp().TapChestChar(chest[0]);
  EXPECT_TRUE(sp().IfChestCharTapped(chest[0]));
}

TEST_F(StatePersisterTest, RandomCharacterComesFromOwnedNonRandomEntries) {
  Launch();
  Frames(1);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(sp().GetRandomCharNumber());
  // An unowned character or a random entry would add a further index and break the equality. With
  // two evenly drawn candidates, 200 draws make it practically impossible to miss one.
  EXPECT_EQ(seen, (std::set<int>{0, IndexOf("Kelpie")}));
}

TEST_F(StatePersisterTest, DoubleCoinsBoughtDuringALaunchWaitsForTheNext) {
  Launch();
  Frames(1);
  sp().OpenChar("Goldie");
  // OpenChar records the ownership, but the ability is not worked out again until the next launch
  // or until a character is chosen.
  EXPECT_FALSE(sp().DoubleCoinsEnabled());
  Launch();
  Frames(1);
  EXPECT_TRUE(sp().DoubleCoinsEnabled());
}

// Choosing the character (as buying one does) applies the abilities at once.
TEST_F(StatePersisterTest, DoubleCoinsBoughtAndChosenDuringALaunchCountsInThatLaunch) {
  Launch();
  Frames(1);
  sp().OpenChar("Goldie");
  sp().SetCurrentCharIndex(IndexOf("Goldie"));
  EXPECT_TRUE(sp().DoubleCoinsEnabled());
}

TEST_F(StatePersisterTest, RemoteValuesAndTheirSafeReadings) {
  Launch();
  Frames(1);
  EXPECT_EQ(sp().GiftValues(), Constants::kGiftValuesDefaultValue);
  EXPECT_EQ(sp().NotificationHours(), (std::vector<int>{24, 48, 72, 168}));
  EXPECT_EQ(sp().ShareString(), "I've got {0} score in Brinewick, can you beat it? #brinewick");

  // The hours arrive here as a list written inside a string and in the cases below as a plain
  // list; both forms are read.
  Remote(R"({"NotificationHours": "[12, 36]", "GiftValues": [-1, 10, 20], "SessionToShowEndGameChest": 1})");
  EXPECT_EQ(sp().NotificationHours(), (std::vector<int>{12, 36}));
  EXPECT_EQ(sp().GiftValues(), (std::vector<int>{-1, 10, 20}));
  EXPECT_EQ(sp().SessionToShowEndGameChest(), 1);

  eng::LogCapture log;
  struct Case {
    const char* doc;
    std::vector<int> gifts;
    std::vector<int> hours;
  } cases[] = {
      {R"({"GiftValues": [10, 20]})", Constants::kGiftValuesDefaultValue, {24, 48, 72, 168}},  // no char slot
      {R"({"GiftValues": [-1]})", Constants::kGiftValuesDefaultValue, {24, 48, 72, 168}},      // no coins
      {R"({"GiftValues": "not json"})", Constants::kGiftValuesDefaultValue, {24, 48, 72, 168}},
      {R"({"NotificationHours": [5, -3, 7]})", Constants::kGiftValuesDefaultValue, {5, 7}},  // negative dropped
      {R"({"NotificationHours": []})", Constants::kGiftValuesDefaultValue, {}},
  };
  for (const Case& c : cases) {
    // Each document replaces the one before it entirely. That is why the first case expects the
    // default hours again and not the 12 and 36 loaded above.
    Remote(c.doc);
    EXPECT_EQ(sp().GiftValues(), c.gifts) << c.doc;
    EXPECT_EQ(sp().NotificationHours(), c.hours) << c.doc;
  }
  // Four of the five documents hold something unusable, hence at least four lines. The empty hours
  // list is a valid value and is kept as empty, not swapped for the defaults.
  EXPECT_GE(log.Lines().size(), 4u);
}

}  // namespace
