// The page's address, parsed natively (web/PageQuery.cpp has no browser in it).
#include "PageQuery.h"

#include <gtest/gtest.h>

namespace {

using brinewick::web::ParsePageQuery;

TEST(PageQuery, TakesWhatItKnowsAndLeavesTheRestAtItsDefault) {
  const auto q = ParsePageQuery("?seed=7&bot=1&runs=2&bench=600&renderer=software&remote=/values-1.json&zoom=3");
  EXPECT_EQ(q.seed, 7u);
  EXPECT_TRUE(q.bot);
  EXPECT_EQ(q.runs, 2);
  EXPECT_EQ(q.bench, 600);
  EXPECT_EQ(q.renderer, "software");
  EXPECT_EQ(q.remote, "/values-1.json");

  const auto bad = ParsePageQuery("seed=x7&runs=-1&bench=0&renderer=vulkan&bot=yes");
  EXPECT_EQ(bad.seed, 0u);
  EXPECT_EQ(bad.runs, 0);
  EXPECT_EQ(bad.bench, 0);
  EXPECT_EQ(bad.renderer, "opengl");
  EXPECT_FALSE(bad.bot);
}

// The remote values come from the page's own origin only.
TEST(PageQuery, ARemoteIsAPlainPathOfThePagesOwnOrigin) {
  for (const char* path : {"//evil.example/v.json", "http://evil.example/v.json", "values.json", "/", "/a%2F..",
                           "/a?b", "/a b"})
    EXPECT_EQ(ParsePageQuery(std::string("remote=") + path).remote, "") << path;
}

}  // namespace
