/*
 * Checks that a configured name is used with its surrounding white space trimmed, and that an
 * empty or blank one gives the same non-empty fallback.
 */
#include <gtest/gtest.h>

#include "services/LocalPlayerName.h"

namespace {

TEST(LocalPlayerName, ConfiguredNameWinsOnceTrimmedElseALoginName) {
  EXPECT_EQ(svc::LocalPlayerName("Ann"), "Ann");
  EXPECT_EQ(svc::LocalPlayerName("  Ann Lee\t"), "Ann Lee");
  const std::string fallback = svc::LocalPlayerName("");
  EXPECT_FALSE(fallback.empty());
  EXPECT_EQ(svc::LocalPlayerName(" \t\n"), fallback);
}

}  // namespace
