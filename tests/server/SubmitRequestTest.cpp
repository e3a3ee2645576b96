/*
 * Checks how a submission's body is decoded, what its signature covers, which display names pass
 * and how the tally verifier rules on a replay. Bodies come from a TestPlayer and an honest tally,
 * and decoding gives either a SubmitRequest or a DecodeError with a status and a reason. Decoding
 * and signature checking are separate steps: a request edited after decoding is still a complete
 * struct, and HasValidSignature() is what refuses it. The tests call these functions directly,
 * with no service running.
 */
#include "SubmitRequest.h"

#include <gtest/gtest.h>

#include "TallyReplay.h"
#include "server/BoardTestPlayer.h"

namespace {

using board_test::TestPlayer;

// A view, not a copy: the string must outlive the span. A temporary passed in lasts until the end
// of the full expression, long enough for a decode in that same expression.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(SubmitRequest, DecodesAGoodBodyAndItsSignatureHolds) {
  TestPlayer p;
  const auto replay = board::EncodeTally(board::HonestTally("1.0", 7));
  // The name holds a two-byte UTF-8 character, so the body also shows that such text comes through
  // decoding unchanged.
  const std::string body = p.Body("score", "Mira \xC3\xB1", replay).dump();
  auto decoded = board::DecodeSubmitRequest(Bytes(body));
  ASSERT_TRUE(std::holds_alternative<board::SubmitRequest>(decoded));
  const auto& run = std::get<board::SubmitRequest>(decoded);
  EXPECT_EQ(run.player, p.Id());
  EXPECT_EQ(run.name, "Mira \xC3\xB1");
  EXPECT_EQ(run.board, "score");
  EXPECT_EQ(run.replay, replay);
  EXPECT_TRUE(board::HasValidSignature(run));
}

TEST(SubmitRequest, ASignatureCoversEveryField) {
  TestPlayer p, other;
  const auto replay = board::EncodeTally(board::HonestTally("1.0", 7));
  // std::get throws if the body was refused, so the edits below start from a request that decoded.
  auto base = std::get<board::SubmitRequest>(board::DecodeSubmitRequest(Bytes(p.Body("score", "Mira", replay).dump())));
  struct Case {
    const char* what;
    std::function<void(board::SubmitRequest&)> edit;
  };
  // One field is changed per case, each to a value that differs from the signed one. The signature
  // case swaps a digit for 0 or 1 depending on what is there, so the edit can never leave it as it
  // was.
  const std::vector<Case> cases = {
      {"board", [](auto& r) { r.board = "coins"; }},
      {"name", [](auto& r) { r.name = "Mirb"; }},
      {"replay byte", [](auto& r) { r.replay.back() ^= 1; }},
      {"player", [&](auto& r) { r.player = other.Id(); }},
      {"signature", [](auto& r) { r.signature[5] = r.signature[5] == '0' ? '1' : '0'; }},
  };
  for (const auto& c : cases) {
    // A new copy for each case, so edits do not pile up and a refusal belongs to one field alone.
    auto edited = base;
    c.edit(edited);
    EXPECT_FALSE(board::HasValidSignature(edited)) << c.what;
  }
}

TEST(SubmitRequest, RefusesMalformedBodiesWithAReason) {
  TestPlayer p;
  const auto good = p.Body("score", "Mira", board::EncodeTally(board::HonestTally("1.0", 3)));
  // Edits a copy of the good body and does not sign it again. The refusals below therefore have to
  // come from decoding, with a reason about the field, and not from the signature.
  auto with = [&](const char* key, nlohmann::json value) {
    auto j = good;
    j[key] = value;
    return j.dump();
  };
  auto without = [&](const char* key) {
    auto j = good;
    j.erase(key);
    return j.dump();
  };
  struct Case {
    std::string body;
    std::string reasonStart;
  };
  // Several cases sit right at a limit: 63 characters is one short of a player id, 64 times 'g'
  // has the length but is not hex, and 25 letters is one over the longest name. The Z carries four
  // combining marks where three are allowed.
  const std::vector<Case> cases = {
      {"", "body is not"},
      {"[1,2]", "body is not"},
      {"{\"player\":", "body is not"},
      {without("player"), "player"},
      {with("player", 12), "player"},
      {with("player", std::string(63, 'a')), "player"},
      {with("player", std::string(64, 'g')), "player"},
      {without("name"), "name"},
      {with("name", ""), "name"},
      {with("name", std::string(25, 'a')), "name"},
      {with("name", "tab\there"), "name"},
      {with("name", "bell\x7F"), "name"},
      {with("name", "Mira\u202Eevil"), "name holds an invisible"},   // a bidi override
      {with("name", "Mi\u200Bra"), "name holds an invisible"},       // zero width
      {with("name", "\uFEFF"), "name holds an invisible"},            // a lone BOM
      {with("name", "Z\u0301\u0302\u0303\u0304"), "name has more than 3"},
      {with("name", "   "), "name has nothing"},
      {with("board", "Score"), "board"},
      {with("board", "a/b"), "board"},
      {with("replay", ""), "replay"},
      {with("replay", "not base64!"), "replay"},
      {with("replay", 5), "replay"},
      {with("signature", "abcd"), "signature"},
  };
  for (const auto& c : cases) {
    auto decoded = board::DecodeSubmitRequest(Bytes(c.body));
    ASSERT_TRUE(std::holds_alternative<board::DecodeError>(decoded)) << c.body;
    const auto& e = std::get<board::DecodeError>(decoded);
    EXPECT_EQ(e.status, 400) << c.body;
    // rfind with position 0 matches only at the start, so this is a prefix check and the rest of
    // the wording may change.
    EXPECT_EQ(e.reason.rfind(c.reasonStart, 0), 0u) << c.body << " -> " << e.reason;
  }
  // Invalid UTF-8 cannot be put in a JSON string by nlohmann, so it goes in as raw bytes.
  std::string raw = good.dump();
  // C3 opens a two-byte sequence, but 28 is not a continuation byte.
  raw.replace(raw.find("Mira"), 4, "Mi\xC3\x28");
  EXPECT_TRUE(std::holds_alternative<board::DecodeError>(board::DecodeSubmitRequest(Bytes(raw))));
}

TEST(SubmitRequest, DisplayNamesCountCharactersNotBytes) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The limit is 24 characters: 24 two-byte letters pass with 48 bytes, while 25 plain ones fail
  // with 25 bytes.
  const std::vector<Case> cases = {
      {"A", true},
      {std::string(24, 'x'), true},
      {std::string(25, 'x'), false},
      {"\xF0\x9F\x90\x9F", true},  // one fish, four bytes
      {[] { std::string s; for (int i = 0; i < 24; ++i) s += "\xC3\xA9"; return s; }(), true},
      {"<b>bold</b>", true},  // served as text, so markup is harmless
      {"\xC0\xAF", false},     // overlong
      {"\xED\xA0\x80", false}, // surrogate
      {"line\nbreak", false},
      {"c1\xC2\x85", false},
      {"sep\xE2\x80\xA8", false},
  };
  for (const auto& c : cases) EXPECT_EQ(svc::IsValidDisplayName(c.name), c.ok) << c.name;
}

TEST(SubmitRequest, TheSignedMessageIsTheDocumentedText) {
  const std::vector<std::uint8_t> replay = {1, 2, 3};
  const std::string m = svc::RunSigningMessage(std::string(64, 'a'), "score", "Mira", replay);
  EXPECT_EQ(m.rfind("brinewick-run/1\nplayer=" + std::string(64, 'a') + "\nboard=score\nname=Mira\nreplay=", 0), 0u);
  // The two 64s are the player id and the replay's value. The replay is only 3 bytes long yet adds
  // 64 characters, so it is not in the message as its raw bytes.
  EXPECT_EQ(m.size(), std::string("brinewick-run/1\nplayer=\nboard=score\nname=Mira\nreplay=\n").size() + 64 + 64);
}

TEST(TallyVerifier, ReproducesHonestRunsAndCatchesTheRest) {
  board::TallyVerifier verifier("1.0");
  const auto honest = board::EncodeTally(board::HonestTally("1.0", 9));
  auto forged = board::HonestTally("1.0", 9);
  // Only the claim changes; the recorded steps still add up to 9, so replaying them cannot give
  // 50.
  forged.claimedScore = 50;
  auto edited = honest;
  // XOR with a non-zero value always alters the byte, so the edited copy cannot equal the honest
  // one.
  edited[edited.size() - 1] ^= 0x5A;  // a zero step turns non-zero
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    board::VerifyOutcome outcome;
    std::int64_t score;
  };
  // A score is reported only for the reproduced run; each other outcome must give 0, even for the
  // forged claim of 50.
  const std::vector<Case> cases = {
      {"honest", honest, board::VerifyOutcome::Reproduced, 9},
      {"forged claim", board::EncodeTally(forged), board::VerifyOutcome::NotReproduced, 0},
      {"edited byte", edited, board::VerifyOutcome::NotReproduced, 0},
      {"other build", board::EncodeTally(board::HonestTally("0.9", 9)), board::VerifyOutcome::ForeignVersion, 0},
      {"garbage", {'n', 'o', 'p', 'e', 0, 1}, board::VerifyOutcome::BadFile, 0},
      {"truncated", {honest.begin(), honest.begin() + 8}, board::VerifyOutcome::BadFile, 0},
  };
  for (const auto& c : cases) {
    const auto r = verifier.Verify(c.bytes);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.reason;
    EXPECT_EQ(r.score, c.score) << c.what;
  }
  // The reason names both builds, the replay's own first and then the verifier's.
  EXPECT_EQ(verifier.Verify(board::EncodeTally(board::HonestTally("0.9", 1))).reason,
            "replay recorded by build 0.9, this board verifies build 1.0");
}

}  // namespace
