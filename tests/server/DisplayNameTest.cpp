// Display names as the board stores them: NFC, so one name looks and sorts as one.
#include "DisplayName.h"

#include <gtest/gtest.h>

#include "SubmitRequest.h"
#include "TallyReplay.h"
#include "server/BoardTestPlayer.h"

namespace {

using board_test::TestPlayer;

// What the board keeps of a name sent (and signed) as is; empty when it refuses it.
std::string Stored(const std::string& sent) {
  TestPlayer p;
  const std::string body = p.Body("score", sent, board::EncodeTally(board::HonestTally("1.0", 3))).dump();
  auto decoded = board::DecodeSubmitRequest(
      std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  if (!std::holds_alternative<board::SubmitRequest>(decoded)) return {};
  const auto& run = std::get<board::SubmitRequest>(decoded);
  EXPECT_EQ(run.name, sent) << "the signed bytes stay as sent";
  EXPECT_TRUE(board::HasValidSignature(run)) << sent;
  return run.storedName;
}

TEST(DisplayName, ComposedAndDecomposedFormsAreStoredAsOne) {
  struct Case {
    const char* what;
    std::string sent;
    std::string stored;  // empty: refused
  };
  const std::string e = "\xC3\xA9";            // é, U+00E9
  const std::string eDecomposed = "e\xCC\x81";  // e + U+0301
  const std::string n = "\xC3\xB1", nDecomposed = "n\xCC\x83";
  const std::string hangul = "\xED\x95\x9C";                    // 한, U+D55C
  const std::string hangulJamo = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";  // its three jamo
  const std::string angstrom = "\xE2\x84\xAB", aRing = "\xC3\x85";  // U+212B becomes U+00C5
  const std::string acute = "\xCC\x81";
  const std::vector<Case> cases = {
      {"plain", "Mira", "Mira"},
      {"composed", "Ren" + e + "e", "Ren" + e + "e"},
      {"decomposed", "Ren" + eDecomposed + "e", "Ren" + e + "e"},
      {"decomposed tilde", "Nu" + nDecomposed + "ez", "Nu" + n + "ez"},
      {"hangul jamo", hangulJamo, hangul},
      {"angstrom sign", angstrom + "sa", aRing + "sa"},
      {"three marks", "x" + acute + acute + acute, "x" + acute + acute + acute},
      // Four as sent are refused even though NFC takes one into é.
      {"four marks, one composes", "e" + acute + acute + acute + acute, ""},
      {"three marks, one composes", "e" + acute + acute + acute, e + acute + acute},
      {"U+0344 grows into two marks", "x" + acute + acute + "\xCD\x84", ""},
      {"four marks on x", "x" + acute + acute + acute + acute, ""},
      {"24 decomposed is 48 sent", [&] { std::string s; for (int i = 0; i < 24; ++i) s += eDecomposed; return s; }(), ""},
      {"bidi override", "ab\xE2\x80\xAE" "cd", ""},
      {"zero width joiner", "a\xE2\x80\x8D" "b", ""},
      {"lone BOM", "\xEF\xBB\xBF", ""},
      {"only a mark", acute, ""},
      {"control", "tab\there", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Stored(c.sent), c.stored) << c.what;
}

TEST(DisplayName, SearchKeysFoldCaseAndForm) {
  EXPECT_EQ(board::NameSearchKey("REN\xC3\x89" "E"), board::NameSearchKey("Rene\xCC\x81" "e"));
  EXPECT_EQ(board::NameSearchKey("Mira"), "mira");
  EXPECT_NE(board::NameSearchKey("Mira"), board::NameSearchKey("Mirb"));
}

}  // namespace
