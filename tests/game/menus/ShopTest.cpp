/*
 * Tests the character shop from the menu button to the next run: its tiles, the single action
 * offered for the inspected character, buying, unlocking by videos, badges and paging. Three ideas
 * are kept apart throughout: the character inspected, the characters owned and the one in use.
 * Pressing a tile changes only the first, while the action buttons change the others and save at
 * once. The fixture's helpers open and close the panel, set up coins or a won character, and swipe
 * the pages with an injected finger. Page checks wait until the scrolling has come to rest,
 * because the position is still changing before that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/FrontEndTestKit.h"
#include "engine/core/Log.h"
#include "game/menus/ShopUnit.h"
#include "game/menus/SkinsShopController.h"
#include "game/presentation/HappyHop.h"
#include "services/PrefsStore.h"

namespace {

using State = Constants::GameState;

// Roster indexes of the default roster the tests lean on.
constexpr int kPip = 0;         // open from the start, the first current character
constexpr int kMarlo = 1;       // 50 coins
constexpr int kJuniper = 2;     // 50 coins
constexpr int kBasil = 3;       // 500 coins
constexpr int kWren = 5;        // 20 videos
constexpr int kOlo = 8;         // from the chest
constexpr int kBrisket = 9;     // from the chest
constexpr int kKelpie = 11;     // always open
constexpr int kSurprise = 12;   // the random character, 50 coins

// The action area shows one of these at a time. Listing all six lets Actions compare the whole
// area, so a leftover second button fails a test as surely as a missing one.
const std::vector<std::string> kActions{"ShopBuyButton",      "ShopVideoButton",     "ShopSelectButton",
                                        "ShopSelectedButton", "ShopNoVideosButton", "ShopFromChestButton"};

struct ShopTest : front_end_test::FrontEndFixture {
  // Looked up through the menu on each call and not stored, so that the helper does not hold on to
  // a controller from before a relaunch.
  SkinsShopController& shop() { return *ui()._skinsShopNode->GetComponent<SkinsShopController>(); }
  ShopUnit& Tile(int index) { return *shop().UnitFor(index); }
  eng::UiScrollView& Scroll() { return *shop()._scrollRect; }

  void OpenShop() {
    Press("SkinsButton");
    ASSERT_TRUE(Shown("ShopPanel"));
  }
  void CloseShop() {
    Press("ShopCloseButton");
    ASSERT_FALSE(Shown("ShopPanel"));
  }
  // The action buttons and markers on show; exactly one is expected.
  std::vector<std::string> Actions() {
    std::vector<std::string> out;
    for (const std::string& name : kActions)
      if (Shown(name)) out.push_back(name);
    return out;
  }
  // Saved at once so that memory and disk agree at the start; a later check of the stored coins
  // then shows what the shop itself wrote.
  void SetCoins(int coins) {
    sp().SetTotalCoins(coins);
    sp().SaveSettings();
  }
  // The latest trace line of that event, empty when there is none.
  std::string Last(const char* word) {
    std::vector<std::string> lines = Events(word);
    return lines.empty() ? std::string() : lines.back();
  }
  // Reads the store and not the value in memory, to tell a saved balance from one that is only
  // displayed.
  int StoredCoins() { return session->platform().prefs->GetInt("TotalScore"); }
  // As the chest's claim leaves things.
  void WinChestChar(int index) {
    sp().OpenChar(sp().chars[size_t(index)].name);
    sp().SetMustShowKlichnikForChar(true);
    sp().SaveSettings();
    // The menu's badge is worked out on request, so the flag set above does not show until this
    // call.
    ui().UpdateSkinsNotif();
  }
  // With three pages the position runs from 0 to 1, so the pages rest at 0, 0.5 and 1.
  float ViewX() { return Scroll().horizontalNormalizedPosition(); }
  // Both conditions are needed: a snap may still be pulling a page whose own speed is zero, and a
  // page may still be gliding when no snap is running.
  bool WaitForRest() {
    return WaitFor([&] { return !shop().snapping() && Scroll().velocity().x == 0; }, 3);
  }
  // A finger on the pages moving `dx` pixels in steps of `step` a frame, then lifted.
  void Swipe(float dx, float step) {
    // The finger goes down in the middle of the pages, which leaves room for a drag in either
    // direction.
    eng::Vec2 at = Object("ShopScroll")->GetComponent<eng::RectTransform>()->screenCenter();
    engine().input().InjectDown(at);
    Frames(1);
    float dir = dx < 0 ? -1.0f : 1.0f;
    for (float moved = 0; moved < std::fabs(dx); moved += step) {
      // The last step is shortened so the finger travels exactly the distance asked for: 150
      // pixels in steps of 30 take five frames, and in steps of 1 they take 150.
      at.x += dir * std::min(step, std::fabs(dx) - moved);
      engine().input().InjectMove(at);
      Frames(1);
    }
    // There is no resting frame before the lift, so the speed of the drag is still there when the
    // finger leaves. That speed is what separates a slow drag from a fast swipe.
    engine().input().InjectUp(at);
    Frames(1);
  }
};

// ---- tiles and the inspected character -------------------------------------------

TEST_F(ShopTest, TilesHoldTheRandomCharacterFirstThenTheRosterInOrder) {
  Boot();
  OpenShop();
  EXPECT_EQ(Last("panel-open"), "panel-open name=shop");
  // Indexes are expected tile by tile. The random character, 12, comes before 0 on the first page
  // although it is last in the roster, and the rest follow in roster order: 6, 3 and 4 tiles, 13
  // in all.
  const std::vector<std::vector<int>> pages{{kSurprise, 0, 1, 2, 3, 4}, {5, 6, 7}, {8, 9, 10, 11}};
  const std::vector<eng::Ref<ShopUnit>>* blocks[] = {&shop()._charUnitsBlock0, &shop()._charUnitsBlock1,
                                                     &shop()._charUnitsBlock2};
  for (size_t p = 0; p < pages.size(); ++p) {
    ASSERT_EQ(blocks[p]->size(), pages[p].size());
    for (size_t i = 0; i < pages[p].size(); ++i) {
      ShopUnit& unit = *(*blocks[p])[i];
      EXPECT_EQ(unit.globalIndex, pages[p][i]);
      EXPECT_EQ(unit.shopGroup, int(p));
      EXPECT_EQ(unit.gameObject().name(), "ShopTile" + std::to_string(pages[p][i])) << "scripts press it by name";
    }
  }
  // The current character is inspected: owned, in colour, in use.
  EXPECT_EQ(Text("ShopCharName"), "PIP");
  auto* big = Object("ShopBigIcon")->GetComponent<eng::UiImage>();
  EXPECT_EQ(big->overrideSprite, "char_pip_big");
  // No material means the picture is drawn in its own colours; a locked character gets the
  // grayscale shader instead, as checked further down.
  EXPECT_EQ(big->material(), nullptr);
  EXPECT_EQ(Actions(), std::vector<std::string>{"ShopSelectedButton"});
  EXPECT_TRUE(Tile(kPip).Current() && Tile(kPip).Selected() && Tile(kPip).Opened());

  // A locked character: black and white, bought for its price.
  Press("ShopTile" + std::to_string(kBasil));
  EXPECT_EQ(Text("ShopCharName"), "BASIL");
  EXPECT_EQ(big->overrideSprite, "char_basil_big");
  ASSERT_NE(big->material(), nullptr);
  EXPECT_EQ(big->material()->shader(), "grayscale");
  EXPECT_EQ(Actions(), std::vector<std::string>{"ShopBuyButton"});
  EXPECT_EQ(Text("ShopPriceText"), "500");
  // Inspecting moves the Selected mark from one tile to the other and does not unlock anything.
  EXPECT_TRUE(Tile(kBasil).Selected());
  EXPECT_FALSE(Tile(kPip).Selected());
  EXPECT_FALSE(Tile(kBasil).Opened());

  CloseShop();
  EXPECT_EQ(Last("panel-close"), "panel-close name=shop");
}

// ---- buying, videos, selecting ----------------------------------------------------

TEST_F(ShopTest, BuyingTakesExactlyThePriceAndOneCoinShortOpensTheCoinsPanel) {
  Boot();
  struct Case {
    int character;
    int coins;
    bool bought;
  };
  // The two cases stand on either side of a price of 50: with 50 coins the purchase goes through
  // and leaves 0, with 49 it is refused. They share one boot, so the second starts with Marlo
  // owned and in use.
  for (Case c : {Case{kMarlo, 50, true}, Case{kJuniper, 49, false}}) {
    SCOPED_TRACE(c.coins);
    SetCoins(c.coins);
    // Taken anew for each case, because the first purchase changes the character in use and the
    // refused one must leave it as it then stands.
    int current = sp().CurrentCharIndex();
    const std::string name = sp().chars[size_t(c.character)].name;
    OpenShop();
    Press("ShopTile" + std::to_string(c.character));
    EXPECT_EQ(Text("ShopPriceText"), "50");
    // The tag is found before the purchase and the same object is checked again afterwards, to see
    // it hidden.
    eng::GameObject* tag = Object("ShopTile" + std::to_string(c.character))->FindChild("PriceTag");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->activeSelf()) << "the tile shows its price";
    EXPECT_EQ(tag->FindChild("PriceText")->GetComponent<eng::UiText>()->text(), "50");
    EXPECT_EQ(Text("ShopBalanceText"), std::to_string(c.coins)) << "the balance is in view";
    const size_t fanfares = Events("sound node=victory").size();
    auto* hop = Object("ShopBigIcon")->GetComponent<HappyHop>();
    // The resting height has to be read before the purchase, since the hop starts with it and
    // moves the icon.
    const float restY = hop->transform().localPosition().y;
    Press("ShopBuyButton");
    if (c.bought) {
      EXPECT_EQ(Last("burst"), "burst name=ShopPurchaseBurst");
      EXPECT_EQ(Events("sound node=victory").size(), fanfares + 1);
      EXPECT_TRUE(hop->hopping()) << "the new character jumps for joy";
      // The tile brings its price tag up to date on the next frame, not within the press.
      Frames(1);
      EXPECT_FALSE(tag->activeSelf()) << "an owned character has no price";
      EXPECT_EQ(sp().TotalCoins(), 0);
      EXPECT_EQ(StoredCoins(), 0) << "saved before it is shown";
      EXPECT_EQ(Last("coins"), "coins total=0");
      EXPECT_TRUE(sp().IfCharOpened(name));
      EXPECT_EQ(sp().CurrentCharIndex(), c.character) << "a bought character is put in use";
      EXPECT_EQ(Actions(), std::vector<std::string>{"ShopSelectedButton"});
      EXPECT_EQ(Object("SkinIcon")->GetComponent<eng::UiImage>()->sprite, "char_marlo_small");
      // The coins label and the hop both take time, so their final state is read after a little
      // more than a second.
      Seconds(1.1);
      EXPECT_EQ(Text("CoinsText"), "0");
      EXPECT_FALSE(hop->hopping());
      EXPECT_FLOAT_EQ(hop->transform().localPosition().y, restY) << "back where it stood";
      EXPECT_EQ(Text("ShopBalanceText"), "0");
    } else {
      EXPECT_TRUE(Shown("CoinsPanel"));
      // The refusal costs nothing: the 49 coins are still in the store, and the buy button stays
      // on offer behind the coins panel.
      EXPECT_EQ(StoredCoins(), 49);
      EXPECT_FALSE(sp().IfCharOpened(name));
      EXPECT_EQ(sp().CurrentCharIndex(), current);
      EXPECT_EQ(Actions(), std::vector<std::string>{"ShopBuyButton"});
      // The coins panel lies over the shop, so its close button takes the tap.
      Press("CoinsCloseButton");
      EXPECT_FALSE(Shown("CoinsPanel"));
      EXPECT_TRUE(Shown("ShopPanel"));
    }
    CloseShop();
  }
}

TEST_F(ShopTest, TheTwentiethVideoUnlocksAndEachEarlierOneCountsDown) {
  Boot();
  OpenShop();
  Press("ShopTile" + std::to_string(kWren));
  // The text shows the videos still to watch before this one is started: 21 - 1 = 20 on the first
  // pass and 21 - 20 = 1 on the last.
  for (int watched = 1; watched <= 20; ++watched) {
    SCOPED_TRACE(watched);
    ASSERT_TRUE(WaitFor([&] { return Shown("ShopVideoButton"); }, 3)) << "the button returns once a video loads";
    EXPECT_EQ(Text("ShopVideosLeftText"), std::to_string(21 - watched));
    EXPECT_FALSE(sp().IfCharOpened("Wren"));
    Press("ShopVideoButton");
    // The trace counts the ends since boot, so waiting for exactly this number keeps each pass
    // from going on with an earlier video's end.
    ASSERT_TRUE(WaitFor([&] { return Count("video-end") == size_t(watched); }, 3));
  }
  EXPECT_TRUE(sp().IfCharOpened("Wren"));
  EXPECT_EQ(Actions(), std::vector<std::string>{"ShopSelectButton"});
  EXPECT_EQ(sp().CurrentCharIndex(), kPip) << "an unlocked character is not put in use by itself";
  EXPECT_EQ(Last("video-start"), "video-start from=shop");
  // The shop's videos are not counted toward the daily allowance (they once were).
  EXPECT_EQ(sp().VideosShowedToday(), 0);
}

TEST_F(ShopTest, ALowAllowanceStillLetsTheShopsVideosAndTheChestThrough) {
  // The allowance is two and the loop watches three, so the third pass is the one that would be
  // refused if the shop's videos were counted.
  SetRemote(R"({"MaxVideosPerDay": 2})");
  Boot();
  OpenShop();
  Press("ShopTile" + std::to_string(kWren));
  for (int watched = 1; watched <= 3; ++watched) {
    SCOPED_TRACE(watched);
    ASSERT_TRUE(WaitFor([&] { return Shown("ShopVideoButton"); }, 3)) << "still offered after the allowance's count";
    Press("ShopVideoButton");
    ASSERT_TRUE(WaitFor([&] { return Count("video-end") == size_t(watched); }, 3));
  }
  EXPECT_EQ(sp().VideosShowedToday(), 0);
  EXPECT_TRUE(sp().CanShowVideoToday()) << "the after-run chest keeps its videos";
}

TEST_F(ShopTest, TheSelectedCharacterPlaysTheNextRun) {
  Boot();
  // Juniper is opened directly and not bought, because a purchase would also put her in use and
  // leave nothing to select.
  sp().OpenChar("Juniper");
  sp().SaveSettings();
  OpenShop();
  Press("ShopTile" + std::to_string(kJuniper));
  EXPECT_EQ(Actions(), std::vector<std::string>{"ShopSelectButton"});
  Press("ShopSelectButton");
  EXPECT_EQ(Actions(), std::vector<std::string>{"ShopSelectedButton"});
  // Read from the store straight after the press, so the choice must be saved without waiting for
  // the shop to close.
  EXPECT_EQ(session->platform().prefs->GetInt("CurrentCharIndex"), kJuniper);
  EXPECT_TRUE(Tile(kJuniper).Current());
  EXPECT_FALSE(Tile(kPip).Current());
  EXPECT_EQ(Object("SkinIcon")->GetComponent<eng::UiImage>()->sprite, "char_juniper_small");
  CloseShop();
  Press("PlayButton");
  // The run's own trace line names the character's index, which proves that the run used it and
  // not only that the menu shows it.
  EXPECT_EQ(Last("run-start"), "run-start n=1 char=" + std::to_string(kJuniper));
}

// ---- presses that must change nothing ---------------------------------------------

TEST_F(ShopTest, HiddenActionsAndAClosedShopIgnoreTheirPresses) {
  Boot();
  SetCoins(500);  // enough to buy anything, were a press let through
  struct Case {
    int inspect;
    bool closeFirst;
    const char* target;
    const char* logLine;
  };
  // The first three cases press an action that does not fit the inspected character; the last uses
  // a fitting one after the shop has closed. Each refusal has its own log line, so the test also
  // tells which check stopped the press.
  for (Case c : {Case{kPip, false, "ShopBuyButton", "Shop: Buy pressed for Pip, who is not for sale, ignored"},
                 Case{kMarlo, false, "ShopSelectButton", "Shop: Select pressed for Marlo, who is not owned, ignored"},
                 Case{kMarlo, false, "ShopVideoButton",
                      "Shop: Video pressed for Marlo, who is not unlocked by videos, ignored"},
                 Case{kMarlo, true, "ShopBuyButton", "Shop: Buy pressed while the shop is closed, ignored"}}) {
    SCOPED_TRACE(c.logLine);
    // The shop stays open from one case to the next and closes only where a case asks for it, so
    // it is opened just when needed.
    if (!Shown("ShopPanel")) OpenShop();
    Press("ShopTile" + std::to_string(c.inspect));
    if (c.closeFirst) CloseShop();
    ASSERT_FALSE(Shown(c.target)) << "only the fitting action is on show";
    // Ownership is noted for the whole roster, not just the inspected character, so a press that
    // unlocked somebody else would be caught too.
    std::vector<bool> owned;
    for (const CharInfo& ch : sp().chars) owned.push_back(sp().IfCharOpened(ch.name));
    size_t videos = Count("video-start");
    eng::LogCapture log;
    // Click gets through to a hidden button where a player's tap would not, so the handler's own
    // check is what is tested.
    Click(c.target);
    Frames(2);
    EXPECT_TRUE(log.Contains(c.logLine));
    EXPECT_EQ(StoredCoins(), 500);
    EXPECT_EQ(sp().CurrentCharIndex(), kPip);
    for (size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(sp().IfCharOpened(sp().chars[i].name), owned[i]) << i;
    EXPECT_EQ(Count("video-start"), videos);
  }
}

TEST_F(ShopTest, TheVideoButtonIsDisabledWhileItsVideoPlays) {
  Boot();
  OpenShop();
  Press("ShopTile" + std::to_string(kWren));
  ASSERT_TRUE(WaitFor([&] { return Shown("ShopVideoButton"); }, 3));
  Press("ShopVideoButton");
  EXPECT_FALSE(Object("ShopVideoButton")->GetComponent<eng::UiButton>()->interactable());
  Click("ShopVideoButton");
  Frames(1);
  EXPECT_EQ(Count("video-start"), 1u);
  ASSERT_TRUE(WaitFor([&] { return Count("video-end") == 1; }, 3));
  ASSERT_TRUE(WaitFor([&] { return Shown("ShopVideoButton"); }, 3));
  // One video takes 20 down to 19. If the second click had counted, or the end had been handled
  // twice, this would read 18.
  EXPECT_EQ(Text("ShopVideosLeftText"), "19") << "one video counted once";
  EXPECT_TRUE(Object("ShopVideoButton")->GetComponent<eng::UiButton>()->interactable());
}

TEST_F(ShopTest, TheShopOpensOnlyFromTheMenu) {
  Boot();
  eng::LogCapture log;
  Press("PlayButton");
  // The menu has only begun to leave, so its button can still be reached; the run being on is what
  // must refuse the press.
  Click("SkinsButton");
  Frames(1);
  EXPECT_FALSE(Shown("ShopPanel"));
  EXPECT_TRUE(log.Contains("Shop: Not opened, a run is on"));

  gm().Die();
  // Half a second after the death the game is no longer running, but the menu is not back either.
  // A different check refuses here, the one for the button being shown, as its log line says.
  Seconds(0.5);
  ASSERT_EQ(sp().gameState, State::GameDead);
  Click("SkinsButton");
  Frames(1);
  EXPECT_FALSE(Shown("ShopPanel")) << "not while the run is ending";
  EXPECT_TRUE(log.Contains("Shop: Not opened, the characters button is not shown"));

  // The play button becoming usable again marks the menu's return, and only then may the shop
  // open.
  ASSERT_TRUE(WaitFor([&] { return !ui().playButtonDisabled(); }, 3));
  OpenShop();
  // One opening in the whole test shows that neither refused click opened the panel, even briefly.
  EXPECT_EQ(Count("panel-open"), 1u);
}

// ---- badges -----------------------------------------------------------------------

TEST_F(ShopTest, TheAffordableBadgeIsFollowedOnce) {
  Boot();
  // Fifty coins are enough for Marlo, Juniper and the random character but not for Basil at 500,
  // and Pip is already owned. That gives three badged tiles and two without.
  SetCoins(50);
  ui().UpdateSkinsNotif();
  EXPECT_TRUE(Shown("SkinBadge"));
  OpenShop();
  // Opening the shop while the menu's badge is on show uses it up, yet the tiles keep their own
  // badges for this visit so the player can see what it was about.
  EXPECT_TRUE(sp().KlichnikShowedForCoins());
  EXPECT_FALSE(Shown("SkinBadge"));
  struct Case {
    int tile;
    bool badge;
  };
  for (Case c : {Case{kSurprise, true}, Case{kPip, false}, Case{kMarlo, true}, Case{kJuniper, true},
                 Case{kBasil, false}})
    EXPECT_EQ(Tile(c.tile).KlichnikShown(), c.badge) << c.tile;

  CloseShop();
  // The coins have not changed and the characters are still affordable, so only the used-up flag
  // keeps the badge away.
  ui().UpdateSkinsNotif();
  EXPECT_FALSE(Shown("SkinBadge"));
  OpenShop();
  for (int tile : {kSurprise, kMarlo, kJuniper}) EXPECT_FALSE(Tile(tile).KlichnikShown()) << tile;
}

TEST_F(ShopTest, AnAffordableBadgeNeverShownIsNotUsedUp) {
  Boot();
  SetCoins(50);  // affordable now, but the button has not shown its badge yet
  ASSERT_FALSE(Shown("SkinBadge"));
  // Opening the shop must use up only a badge that was on show. If it went by the coins alone, the
  // player would lose a hint that had not been seen.
  OpenShop();
  EXPECT_FALSE(sp().KlichnikShowedForCoins());
  EXPECT_FALSE(Tile(kMarlo).KlichnikShown());
  CloseShop();
  ui().UpdateSkinsNotif();
  EXPECT_TRUE(Shown("SkinBadge")) << "still to be shown";
  OpenShop();
  EXPECT_TRUE(sp().KlichnikShowedForCoins()) << "used up once seen and followed";
}

TEST_F(ShopTest, AWonChestCharacterIsBadgedUntilItsTileIsPressedOrTheShopCloses) {
  Boot();
  WinChestChar(kOlo);
  EXPECT_TRUE(Shown("SkinBadge"));
  OpenShop();
  EXPECT_TRUE(Tile(kOlo).KlichnikShown());
  EXPECT_FALSE(Tile(kBrisket).KlichnikShown()) << "still in the chest";
  EXPECT_FALSE(Tile(kKelpie).KlichnikShown()) << "owned, but never won";
  // The chest characters are on the last page, so that page is brought in before the tile is
  // pressed.
  shop().MoveToGroupIndex(2, true);
  Frames(1);
  Press("ShopTile" + std::to_string(kOlo));
  EXPECT_FALSE(Tile(kOlo).KlichnikShown());
  // The tap is remembered for each character, while the menu's badge has one flag for them all.
  // That is why the tile's badge goes at once and the menu's goes when the shop closes.
  EXPECT_TRUE(sp().IfChestCharTapped(kOlo));
  EXPECT_TRUE(Shown("SkinBadge")) << "the button's badge waits for the shop to close";
  CloseShop();
  EXPECT_FALSE(sp().MustShowKlichnikForChar());
  EXPECT_FALSE(Shown("SkinBadge"));

  // Won and never looked at: closing the shop counts as having seen it.
  WinChestChar(kBrisket);
  // Only the newly won character is badged on this visit, because the earlier one was tapped and
  // that is remembered between openings.
  OpenShop();
  EXPECT_TRUE(Tile(kBrisket).KlichnikShown());
  EXPECT_FALSE(Tile(kOlo).KlichnikShown());
  CloseShop();
  EXPECT_TRUE(sp().IfChestCharTapped(kBrisket));
  EXPECT_FALSE(Shown("SkinBadge"));
  OpenShop();
  EXPECT_FALSE(Tile(kBrisket).KlichnikShown());
}

// ---- pages --------------------------------------------------------------------------

TEST_F(ShopTest, AReleaseSettlesOnAPageAndAFastSwipeTurnsOne) {
  Boot();
  OpenShop();
  struct Case {
    int from;
    float dx;    // pixels; negative moves the pages left, towards page 2
    float step;  // pixels per frame: 1 is slow, 30 and more fast
    int to;
  };
  // A slow drag of 150 pixels falls back to page 1, while the same distance at 30 pixels a frame
  // turns to a neighbour. The long fast drag from page 0 still stops at page 1, so a swipe turns
  // one page at most. The last two push past either end and must stay where they are.
  for (Case c : {Case{1, -150, 1, 1}, Case{1, -150, 30, 2}, Case{1, 150, 30, 0}, Case{0, -500, 50, 1},
                 Case{2, -150, 30, 2}, Case{0, 300, 30, 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.dx) + " at " + std::to_string(c.step));
    shop().MoveToGroupIndex(c.from, true);
    Frames(1);
    // Checked before the swipe, so a wrong starting page is not mistaken for a wrong result.
    ASSERT_EQ(shop().currentGroupIndex(), c.from);
    Swipe(c.dx, c.step);
    ASSERT_TRUE(WaitForRest());
    Frames(1);
    EXPECT_EQ(shop().currentGroupIndex(), c.to);
    EXPECT_NEAR(ViewX(), float(c.to) * 0.5f, 1e-3f);
  }
}

TEST_F(ShopTest, ATileOnTheNextPageScrollsItInWithAnOvershoot) {
  Boot();
  OpenShop();
  ASSERT_EQ(shop().currentGroupIndex(), 0);
  Press("ShopTile" + std::to_string(kWren));  // its column peeks in at the screen's edge
  EXPECT_EQ(Text("ShopCharName"), "WREN");
  float furthest = 0;
  // The position is sampled on each frame because the overshoot is brief; the loop is long enough
  // to cover the whole one-second snap.
  for (int frame = 0; frame < 61; ++frame) {
    furthest = std::max(furthest, ViewX());
    Frames(1);
  }
  // The margin is wider than rounding could explain, so the page really has gone beyond its
  // resting place at 0.5.
  EXPECT_GT(furthest, 0.5f + 1e-3f) << "back-out easing passes the page before settling";
  EXPECT_FALSE(shop().snapping()) << "the snap lasts a second";
  EXPECT_NEAR(ViewX(), 0.5f, 1e-4f);
  EXPECT_EQ(shop().currentGroupIndex(), 1);
}

}  // namespace

namespace {

// The pages at rest show whole cards only, one dot lit for the page on view, and an arrow
// on each side that has a page; the arrows turn one page, and the shop opens on the first.
TEST_F(ShopTest, ArrowsTurnAPageTheDotsFollowAndNoCardIsCut) {
  Boot();
  OpenShop();
  eng::Rect view = Object("ShopScroll")->GetComponent<eng::RectTransform>()->screenRect();
  // A card must lie fully in the view or fully out of it. Half a pixel is allowed at the inner
  // edges, so rounding of the screen position does not count as a cut.
  auto wholeOrNone = [&](int page) {
    for (int p = 0; p < SkinsShopController::_numberOfGroups; ++p)
      for (const eng::Ref<ShopUnit>& unit : p == 0 ? shop()._charUnitsBlock0
                                                   : (p == 1 ? shop()._charUnitsBlock1 : shop()._charUnitsBlock2)) {
        eng::Rect r = unit->gameObject().GetComponent<eng::RectTransform>()->screenRect();
        const bool inside = r.x >= view.x - 0.5f && r.x + r.width <= view.x + view.width + 0.5f;
        const bool outside = r.x >= view.x + view.width || r.x + r.width <= view.x;
        EXPECT_TRUE(inside || outside) << unit->gameObject().name() << " is cut by the view's edge on page " << page;
      }
  };
  struct Step {
    const char* press;  // empty: none
    int page;
  };
  // The walk goes to the last page and back, so each arrow is used from both pages it serves, and
  // both ends are visited to see their arrow hidden.
  const Step steps[] = {{"", 0}, {"ShopNextPageButton", 1}, {"ShopNextPageButton", 2},
                        {"ShopPreviousPageButton", 1}, {"ShopPreviousPageButton", 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.press) + " to " + std::to_string(s.page));
    if (*s.press) Press(s.press);
    // Cards pass through the view's edge while a page turns, so they are judged only after the
    // movement has ended.
    ASSERT_TRUE(WaitForRest());
    Frames(1);
    EXPECT_EQ(shop().currentGroupIndex(), s.page);
    EXPECT_NEAR(ViewX(), float(s.page) * 0.5f, 1e-3f);
    // A dot counts as lit at full alpha, and comparing each one with the page also catches two lit
    // at once.
    for (int d = 0; d < SkinsShopController::_numberOfGroups; ++d)
      EXPECT_EQ(shop()._pageDots[size_t(d)]->color().a >= 1, d == s.page) << "dot " << d;
    // The first page has nothing before it and the last nothing after it, so each hides one arrow
    // and the middle page shows both.
    EXPECT_EQ(Shown("ShopPreviousPageButton"), s.page > 0);
    EXPECT_EQ(Shown("ShopNextPageButton"), s.page < SkinsShopController::_numberOfGroups - 1);
    wholeOrNone(s.page);
  }
  // Left on the last page, inspecting one of its characters: the next opening is the first page.
  Press("ShopNextPageButton");
  Press("ShopNextPageButton");
  ASSERT_TRUE(WaitForRest());
  Press("ShopTile" + std::to_string(kBrisket));
  CloseShop();
  Seconds(0.5);
  OpenShop();
  Frames(1);
  // The inspected character was on the last page, so this also shows that opening does not scroll
  // to wherever the player left off.
  EXPECT_EQ(shop().currentGroupIndex(), 0);
  EXPECT_NEAR(ViewX(), 0.0f, 1e-3f);
  EXPECT_TRUE(shop()._pageDots[0]->color().a >= 1);
}

TEST_F(ShopTest, AVideoCharactersCountSaysWhatItCounts) {
  Boot();
  OpenShop();
  Press("ShopTile" + std::to_string(kWren));
  // The count belongs to the video action, which appears only once a video has loaded, so the
  // texts are read after that.
  ASSERT_TRUE(WaitFor([&] { return Shown("ShopVideoButton"); }, 3));
  EXPECT_TRUE(Shown("ShopVideosLeftCaption"));
  EXPECT_EQ(Text("ShopVideosLeftCaption"), "VIDEOS TO UNLOCK");
  EXPECT_EQ(Text("ShopVideosLeftText"), "20");
}

}  // namespace
