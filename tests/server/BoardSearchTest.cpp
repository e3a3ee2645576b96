// Finding players by name: the index the page searches, kept in the board's own slot.
#include <gtest/gtest.h>

#include "BoardStore.h"
#include "server/BoardStack.h"
#include "server/BoardTestPlayer.h"

namespace {

using board_test::BoardStack;
using board_test::kBuild;
using board_test::TestPlayer;

using board_test::Honest;

std::vector<std::string> Names(const nlohmann::json& reply) {
  std::vector<std::string> out;
  for (const auto& e : reply["entries"]) out.push_back(e["name"]);
  return out;
}

TEST(BoardSearch, FindsPlayersByNameWithRankDateAndTheBoardsCount) {
  BoardStack stack;
  TestPlayer renee, rena, otto;
  const std::string composed = "Ren\xC3\xA9" "e", decomposed = "Rene\xCC\x81" "e";
  auto post = [&](const TestPlayer& who, const std::string& name, std::int64_t score, std::uint32_t seed) {
    auto [status, reply] = stack.Post(who.Body("score", name, Honest(score, seed)).dump());
    ASSERT_EQ(status, 202) << reply.dump();
    EXPECT_EQ(stack.Verdict("score", reply["submission"]).second["state"], "verified");
  };
  post(renee, decomposed, 12, 1);  // signed and sent decomposed, stored composed
  post(rena, "Rena", 12, 2);
  post(otto, "Otto", 20, 3);

  auto [ts, top] = stack.Get("/v1/boards/score/top?n=2");
  ASSERT_EQ(ts, 200);
  EXPECT_EQ(top["players"], 3) << "the count, not just the entries shown";
  EXPECT_EQ(stack.Get("/v1/boards/coins/top").second["players"], 0);

  // Case and form do not matter; the name comes back in NFC, with rank, score and date.
  auto [fs, found] = stack.Get("/v1/boards/score/players?name=REN%C3%89E");
  ASSERT_EQ(fs, 200) << found.dump();
  ASSERT_EQ(found["entries"].size(), 1u) << found.dump();
  EXPECT_EQ(found["entries"][0]["name"], composed);
  EXPECT_EQ(found["entries"][0]["player"], renee.Id());
  EXPECT_EQ(found["entries"][0]["rank"], 2);
  EXPECT_EQ(found["entries"][0]["score"], 12);
  EXPECT_GT(found["entries"][0]["at"].get<std::int64_t>(), 1735689600000);
  EXPECT_EQ(found["players"], 3);
  // A prefix finds both, tied ranks shared, best first.
  auto prefix = stack.Get("/v1/boards/score/players?name=ren").second;
  ASSERT_EQ(prefix["entries"].size(), 2u);
  EXPECT_EQ(prefix["entries"][0]["rank"], 2);
  EXPECT_EQ(prefix["entries"][1]["rank"], 2);

  // A new name replaces the old one in the index.
  post(renee, "Zed", 14, 4);
  EXPECT_EQ(Names(stack.Get("/v1/boards/score/players?name=ren").second), std::vector<std::string>{"Rena"});
  auto zed = stack.Get("/v1/boards/score/players?name=zed").second;
  ASSERT_EQ(zed["entries"].size(), 1u);
  EXPECT_EQ(zed["entries"][0]["rank"], 2);
  EXPECT_EQ(zed["entries"][0]["score"], 14);

  EXPECT_EQ(stack.Get("/v1/boards/score/players?name=nobody").second["entries"].size(), 0u);
  EXPECT_EQ(stack.Get("/v1/boards/coins/players?name=ren").second["entries"].size(), 0u) << "boards are apart";
  EXPECT_EQ(stack.Get("/v1/boards/score/players").first, 400);
  EXPECT_EQ(stack.Get("/v1/boards/nope/players?name=ren").first, 404);

  // The index lives in the board's slot, beside its ranking.
  board::Redis redis(stack.endpoint());
  for (const std::string& key : {board::NamesKey("score"), board::NamedKey("score")}) {
    EXPECT_EQ(board::KeySlot(key), board::KeySlot(board::RankKey("score"))) << key;
    EXPECT_EQ(redis.Command({"EXISTS", key}).integer, 1) << key;
  }
}

}  // namespace
