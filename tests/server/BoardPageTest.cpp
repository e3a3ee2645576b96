// The board's page in headless Chromium (Debian's chromium): the DOM it builds and what a
// phone and a desktop see.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "BoardStore.h"
#include "DailyStore.h"
#include "server/BoardStack.h"
#include "server/DailyStack.h"
#include "server/BoardTestPlayer.h"
#include "support/TempFolder.h"

namespace {

using board_test::BoardStack;
using board_test::TestPlayer;

// Chromium's output (stdout only); the screenshot goes to `screenshot` when not empty.
std::string Chromium(const std::string& url, const std::string& profile, const std::string& extra) {
  // The virtual time budget lets Chromium run the page's timers through 4 seconds of page time
  // before it dumps or draws, so content the script fetches has a chance to be there.
  std::string cmd = "chromium --headless --disable-gpu --disable-background-networking --disable-component-update "
                    "--disable-sync --no-first-run --virtual-time-budget=4000 --user-data-dir=" + profile + " " + extra;
  if (::geteuid() == 0) cmd += " --no-sandbox";  // Chromium refuses to run as root with its sandbox
  cmd += " " + url + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

// Both are shares of all pixels, from 0 to 1, so one threshold serves both screen sizes.
struct Shares {
  double deepBlue = 0;  // water: blue above red and green, dark
  double coin = 0;      // the scores' gold
};

Shares Look(const std::string& png, int* w, int* h) {
  Shares s;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  // A missing or unreadable picture leaves the caller's width and height as they were, 0 in the
  // test, so the size checks fail.
  if (!loaded) return s;
  // After the conversion the bytes lie as red, green, blue, alpha whatever the PNG's own format,
  // which the indexing below relies on.
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  *w = image->w;
  *h = image->h;
  long blue = 0, coin = 0;
  for (int y = 0; y < image->h; ++y) {
    // Rows are stepped by pitch and not by width times 4, because SDL may pad them.
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    for (int x = 0; x < image->w; ++x) {
      const Uint8 r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
      // For example (10, 60, 120) counts: 120 is above 10 + 40, above 60 and below 200. A pale
      // (180, 210, 240) does not, being too bright.
      blue += b > r + 40 && b > g && b < 200;
      // For example (255, 200, 60) counts, while white does not, because its blue is not below
      // 120.
      coin += r > 200 && g > 150 && b < 120;
    }
  }
  s.deepBlue = double(blue) / (image->w * image->h);
  s.coin = double(coin) / (image->w * image->h);
  SDL_FreeSurface(image);
  return s;
}

TEST(BoardPage, ShowsEveryBoardsTopHundredAsTextOnAPhoneAndADesktop) {
  BoardStack stack(0);
  // No worker runs here; the verdicts are written straight into Redis, so no replays are needed to
  // fill a board.
  board::Redis redis(stack.endpoint());
  // 120 players on "score": only 100 show. The tricky name is markup that must stay text.
  for (int i = 0; i < 120; ++i) {
    TestPlayer p;
    // The markup name gets the highest score, 500, so it is sure to be among those shown.
    const std::string name = i == 0 ? "<b>Shark</b>" : "Diver " + std::to_string(i);
    // Diver i scores 500 - i and so holds rank i + 1: Diver 99 is rank 100, the last one shown,
    // and Diver 100 is rank 101.
    board::ApplyVerdict(redis, {"score", "1760000000000-" + std::to_string(i), p.Id(), name, true, "", 500 - i,
                                1760000000000 + i});
  }
  TestPlayer coins;
  board::ApplyVerdict(redis, {"coins", "1760000000000-0", coins.Id(), "Goldie", true, "", 77, 1760000000000});

  testing_support::TempFolder tmp("board-page");
  const std::string url = "http://127.0.0.1:" + std::to_string(stack.port()) + "/";
  const std::string dom = Chromium(url, (tmp.path() / "profile").string(), "--dump-dom");
  // The dump writes a text node's angle brackets as entities, while a real element would appear as
  // a plain tag. Both forms are checked, so the name must be present and must be text.
  EXPECT_NE(dom.find("&lt;b&gt;Shark&lt;/b&gt;"), std::string::npos) << dom.substr(0, 2000);
  EXPECT_EQ(dom.find("<b>Shark"), std::string::npos);
  EXPECT_NE(dom.find("Diver 99"), std::string::npos);
  EXPECT_EQ(dom.find("Diver 100<"), std::string::npos) << "rank 101 shown";
  EXPECT_NE(dom.find("Goldie"), std::string::npos);
  EXPECT_NE(dom.find("Every score replayed and verified"), std::string::npos);

  struct Size {
    int w, h;
  };
  for (Size size : {Size{390, 844}, Size{1280, 800}}) {
    const std::string png = (tmp.path() / ("page-" + std::to_string(size.w) + ".png")).string();
    Chromium(url, (tmp.path() / "profile").string(),
             "--screenshot=" + png + " --window-size=" + std::to_string(size.w) + "," + std::to_string(size.h));
    int w = 0, h = 0;
    const Shares look = Look(png, &w, &h);
    EXPECT_EQ(w, size.w);
    EXPECT_EQ(h, size.h);
    EXPECT_GT(look.deepBlue, 0.5) << size.w;  // the water fills the page
    // On the phone, 0.002 of 390 x 844 is about 658 pixels; on the desktop, 0.002 of 1280 x 800 is
    // 2048.
    EXPECT_GT(look.coin, 0.002) << size.w;    // scores are drawn
  }
}

TEST(BoardPage, FindsAPlayerByNameOrIdWithRankDateAndTheBoardsCount) {
  BoardStack stack(0);
  board::Redis redis(stack.endpoint());
  std::vector<TestPlayer> divers(5);
  for (int i = 0; i < 5; ++i)
    board::ApplyVerdict(redis, {"score", "1760000000000-" + std::to_string(i), divers[i].Id(),
                                "Diver " + std::to_string(i), true, "", 500 - i, 1760000000000 + i});
  TestPlayer coins;
  // This time is exactly midnight UTC on 2026-01-02, so a date worked out in a zone behind UTC
  // would come out a day early.
  board::ApplyVerdict(redis, {"coins", "1760000000000-0", coins.Id(), "Goldie", true, "", 77, 1767312000000});

  testing_support::TempFolder tmp("board-page-find");
  const std::string url = "http://127.0.0.1:" + std::to_string(stack.port()) + "/";
  const std::string profile = (tmp.path() / "profile").string();
  // Lower case on purpose, so the search has to ignore case to find "Diver 3"; %20 is the space.
  const std::string byName = Chromium(url + "?find=diver%203", profile, "--dump-dom");
  const size_t found = byName.find("id=\"found\"");
  ASSERT_NE(found, std::string::npos) << byName.substr(0, 2000);
  // Only the results section is searched, because the full board on the same page also names Diver
  // 2.
  const std::string results = byName.substr(found, byName.find("</section>", found) - found);
  // Diver 3 scored 497, behind 500, 499 and 498, so the rank is 4: the place on the board, not the
  // place among the results.
  EXPECT_NE(results.find("<span class=\"rank\">4</span><span class=\"name\">Diver 3</span>"), std::string::npos)
      << results;
  EXPECT_NE(results.find("2025-10-09"), std::string::npos) << "the date of the best";
  EXPECT_EQ(results.find("Diver 2"), std::string::npos);
  EXPECT_NE(byName.find("5 players"), std::string::npos);
  // The bracket after the word makes this match the singular alone; "1 players" would not do.
  EXPECT_NE(byName.find("1 player<"), std::string::npos);

  // The id belongs to a player who is only on the coins board, so the search has to reach beyond
  // the score board.
  const std::string byId = Chromium(url + "?find=" + coins.Id(), profile, "--dump-dom");
  const size_t at = byId.find("id=\"found\"");
  ASSERT_NE(at, std::string::npos);
  const std::string idResults = byId.substr(at, byId.find("</section>", at) - at);
  EXPECT_NE(idResults.find("Goldie"), std::string::npos) << idResults;
  EXPECT_NE(idResults.find("2026-01-02"), std::string::npos) << idResults;
  EXPECT_NE(Chromium(url + "?find=nobody", profile, "--dump-dom").find("Nobody by that name or id"), std::string::npos);
}

TEST(BoardPage, TheDailyTabShowsTheDaysTopWithCharactersYesterdaysWinnerAndTheTimeLeft) {
  using board_test::kDay;
  BoardStack stack(0, board_test::AtTime(12 * board_test::kHourMs));
  board::Redis redis(stack.endpoint());
  const std::string yesterday = replay::DayBefore(kDay);
  // Yesterday's seed is stored by hand, since the stack's clock starts at noon of kDay.
  redis.Command({"SET", board::SeedKey(yesterday), board::SeedHex(7)});
  ASSERT_EQ(stack.Get("/v1/daily").first, 200);
  // DayStartUnix counts seconds and verdict times are in milliseconds, hence the factor of 1000.
  const std::int64_t at = *replay::DayStartUnix(kDay) * 1000;
  TestPlayer ray, finn, wendy;
  // The last value is the character, which the page must print as "character 3".
  board::ApplyVerdict(redis, {"daily-" + kDay, "1-1", ray.Id(), "<i>Ray</i>", true, "", 40, at + 1, 3});
  board::ApplyVerdict(redis, {"daily-" + kDay, "1-2", finn.Id(), "Finn", true, "", 30, at + 2, 0});
  // Five seconds before the day's start, so the time falls inside yesterday, matching the board's
  // name.
  board::ApplyVerdict(redis, {"daily-" + yesterday, "1-0", wendy.Id(), "Wendy", true, "", 50, at - 5000, 4});

  testing_support::TempFolder tmp("board-page-daily");
  const std::string dom = Chromium("http://127.0.0.1:" + std::to_string(stack.port()) + "/?tab=daily",
                                   (tmp.path() / "profile").string(), "--dump-dom");
  // The tag is matched up to its closing bracket, so a further attribute on it, such as hidden,
  // would make the search fail.
  const size_t tab = dom.find("<main id=\"daily-tab\">");
  ASSERT_NE(tab, std::string::npos) << "the Daily tab is not the one shown";
  const std::string daily = dom.substr(tab, dom.find("</main>", tab) - tab);
  EXPECT_NE(daily.find("Daily challenge " + kDay), std::string::npos) << daily;
  EXPECT_NE(daily.find("<span class=\"name\">&lt;i&gt;Ray&lt;/i&gt;</span><span class=\"character\">character 3</span>"),
            std::string::npos) << daily;
  EXPECT_EQ(daily.find("<i>Ray"), std::string::npos);
  // Ray's 40 has to stand above Finn's 30; the first mention of each within the tab gives the
  // order.
  EXPECT_LT(daily.find("Ray"), daily.find("Finn"));
  EXPECT_NE(daily.find("Yesterday's winner: Wendy with 50 (character 4)"), std::string::npos) << daily;
  // Just after noon a little under twelve hours remain, 11:59 and some seconds, so only the hour
  // is pinned and a slow start of the browser does no harm.
  EXPECT_NE(daily.find("Closes in 11:"), std::string::npos) << daily;  // from the service's noon
  EXPECT_NE(daily.find("SessionToShowEndGameChest = 3"), std::string::npos) << daily;
}

}  // namespace
