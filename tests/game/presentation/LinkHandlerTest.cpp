/*
 * Follows a press from injected input through the text hit test to what a link does, first on a
 * bench label whose layout can be worked out by hand, then on the real start screen's privacy
 * note. The bench collects reported clicks in a list; the note's presses are read back from the
 * browser's record of opened addresses. The text measurer source and the browser opener are
 * global, so each fixture resets its own in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/FrontEndTestKit.h"
#include "game/UiBench.h"
#include "engine/core/Log.h"
#include "engine/text/TextMeasurerSource.h"
#include "engine/ui/TextHitTest.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/TextLinkHandle.h"
#include "services/Browser.h"

namespace {

using eng::Vec2;

// The defaulted equality lets whole lists be compared, so a missing, extra or misplaced click
// fails as surely as a wrong id.
struct Click {
  std::string id, text;
  int index;
  bool operator==(const Click&) const = default;
};

// A 600 x 100 label in the middle of the screen at 40 px, left-aligned on one line. With
// the headless estimate every character is 22 px wide and the line 48 px tall, so the
// text starts at x 240, y 1010 (its top).
struct LinkHandlerTest : ui_bench::UiBench {
  eng::UiText* label = nullptr;
  std::vector<Click> clicks;

  void SetUp() override {
    engine.BeginConstruction();
    eng::GameObject* obj = Rect("Note", {0, 0}, {600, 100});
    label = obj->AddComponent<eng::UiText>();
    label->fontSize = 40;
    label->wordWrap = false;
    // Tags take no character positions: "see " is 0 to 3, policy 4 to 9, " or " 10 to 13 and terms
    // 14 to 18. The underline inside the second link must not show up in the reported text.
    label->SetText(R"(see <link="policy">policy</link> or <link="terms"><u>terms</u></link>)");
    obj->AddComponent<TextLinkHandle>()->onLinkClick().Add(
        [this](const std::string& id, const std::string& text, int index) { clicks.push_back({id, text, index}); });
    engine.EndConstruction();
    Frames(1);
  }
  // The font test installs a lambda that refers to its own local variables, so it must not outlive
  // that test.
  void TearDown() override { eng::SetTextMeasurerSource({}); }

  // The middle of character i, at a height inside the line, which spans y 962 to 1010. Char(5) is
  // x 240 + 110 + 11 = 361, the o of policy.
  static Vec2 Char(int i) { return {240 + 22.0f * float(i) + 11, 990}; }
  void Tap(Vec2 at) {
    engine.input().InjectTap(at);
    Frames(1);
  }
};

TEST_F(LinkHandlerTest, APressOnALinkReportsItsIdTextAndIndex) {
  ASSERT_EQ(label->plainText(), "see policy or terms");
  struct Case {
    const char* where;
    Vec2 at;
    std::vector<Click> expected;
  };
  // The label spans y 910 to 1010. The point below the line, at y 930, is therefore still on the
  // label but off its text, while the one at y 1090 misses the label altogether.
  const Case cases[] = {
      {"on policy", Char(5), {{"policy", "policy", 0}}},
      {"on terms", Char(15), {{"terms", "terms", 1}}},
      {"on plain words", Char(1), {}},
      {"between the links", Char(11), {}},
      {"after the text", Char(24), {}},
      {"below the line", Char(5) - Vec2{0, 60}, {}},
      {"off the label", Char(5) + Vec2{0, 100}, {}},
  };
  for (const Case& c : cases) {
    clicks.clear();
    Tap(c.at);
    EXPECT_EQ(clicks, c.expected) << c.where;
  }
}

TEST_F(LinkHandlerTest, OnlyAPressOnTheLabelItselfCounts) {
  // Press and release both fall on the label, so this shows that the place of the press matters
  // and not just the object under it.
  engine.input().InjectDown(Char(1));
  Frames(1);
  engine.input().InjectMove(Char(5));
  engine.input().InjectUp(Char(5));
  Frames(1);
  EXPECT_TRUE(clicks.empty()) << "released over a link after a press beside it";

  engine.input().InjectTap(Char(5), true);
  Frames(1);
  EXPECT_TRUE(clicks.empty()) << "a key tap with the mouse resting on the link";

  engine.BeginConstruction();
  // The panel covers y 660 to 1260 across the full width, so the tap at y 990 lies on both it and
  // the label.
  Rect("Panel", {0, 0}, {1080, 600})->AddComponent<eng::UiImage>();
  engine.EndConstruction();
  Tap(Char(5));
  EXPECT_TRUE(clicks.empty()) << "a panel over the label takes the press";
}

// The window's renderer installs its fonts: hit tests follow their measures, not the estimate.
class TenPixelFont : public eng::TextMeasurer {
 public:
  float Width(std::string_view text, const eng::TextStyle&) override { return 10.0f * float(text.size()); }
  eng::FontMetrics Metrics(const eng::TextStyle&) override { return {30, 40}; }
};

TEST_F(LinkHandlerTest, AnInstalledFontDecidesWhereTheLinksAre) {
  const Vec2 at{240 + 70, 990};  // character 7 at 10 px, character 3 (a space) at 22 px
  EXPECT_EQ(eng::FindIntersectingLink(*label, at), -1);
  TenPixelFont font;
  std::vector<std::string> asked;
  eng::SetTextMeasurerSource([&](const std::string& name) -> eng::TextMeasurer* {
    asked.push_back(name);
    return &font;
  });
  label->fontName = "title";
  Tap(at);
  EXPECT_EQ(clicks, (std::vector<Click>{{"policy", "policy", 0}}));
  EXPECT_EQ(asked.back(), "title");
  // A session on another thread (a ghost's) measures by the estimate, never the fonts.
  const size_t askedBefore = asked.size();
  // Starts at 0, the index the installed font would give, so the check for -1 fails if the thread
  // measures by the font or writes nothing.
  int elsewhere = 0;
  // Joined at once, so the label, the result and the asked list are not touched by two threads at
  // the same time.
  std::thread([&] { elsewhere = eng::FindIntersectingLink(*label, at); }).join();
  EXPECT_EQ(elsewhere, -1);
  EXPECT_EQ(asked.size(), askedBefore);
}

// ---- the first-launch privacy note

struct PrivacyNoteTest : front_end_test::FrontEndFixture {
  void SetUp() override {
    FrontEndFixture::SetUp();
    svc::Browser::SetOpener("");  // recorded, not opened
  }
  void TearDown() override {
    svc::Browser::SetOpener("xdg-open");
    FrontEndFixture::TearDown();
  }
  // A point of the note over the link with this id.
  Vec2 PointOnLink(const std::string& id) {
    // Tries points 4 px apart until the hit test gives a link with this id, so the tests do not
    // depend on how the note is worded or laid out. When none matches, the failure is recorded but
    // the test goes on with the point 0, 0.
    auto* note = Object("PrivacyNote")->GetComponent<eng::UiText>();
    eng::Rect r = note->rectTransform()->screenRect();
    for (float y = r.y + 2; y < r.y + r.height; y += 4)
      for (float x = r.x + 2; x < r.x + r.width; x += 4)
        if (int i = eng::FindIntersectingLink(*note, {x, y}); i >= 0 && note->links()[size_t(i)].id == id) return {x, y};
    ADD_FAILURE() << "no point of the note lies on " << id;
    return {};
  }
};

TEST_F(PrivacyNoteTest, TappingPolicyOrTermsOpensTheirAddresses) {
  Boot(false);
  ASSERT_TRUE(Shown("PrivacyNote"));
  // The record of opened addresses is static and may hold earlier entries, so only what comes
  // after this count is checked.
  size_t before = svc::Browser::Opened().size();
  engine().input().InjectTap(PointOnLink("policy"));
  Frames(1);
  engine().input().InjectTap(PointOnLink("terms"));
  Frames(1);
  ASSERT_EQ(svc::Browser::Opened().size(), before + 2);
  EXPECT_EQ(svc::Browser::Opened()[before], "https://brinewick.example.org/privacy");
  EXPECT_EQ(svc::Browser::Opened()[before + 1], "https://brinewick.example.org/terms");
  EXPECT_TRUE(Shown("PrivacyNote")) << "the start screen stays";
}

TEST_F(PrivacyNoteTest, ANonWebAddressIsRefusedAndLogged) {
  // Set before Boot, so that the address is in place by the time the note is tapped.
  SetRemote(R"json({"PrivacyURL": "javascript:alert(1)"})json");
  Boot(false);
  size_t before = svc::Browser::Opened().size();
  eng::LogCapture log;
  engine().input().InjectTap(PointOnLink("policy"));
  Frames(1);
  EXPECT_EQ(svc::Browser::Opened().size(), before);
  EXPECT_TRUE(log.Contains("browser: refused to open 'javascript:alert(1)': only http and https addresses open"));
}

}  // namespace
