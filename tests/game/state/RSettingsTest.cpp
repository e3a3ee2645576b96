/*
 * Checks how settings are looked up when defaults, a remote document and list elements are mixed,
 * and what the analytics log records on a first and on a later launch. Each test launches a
 * session first, because the remote document is loaded into that session's platform. Defaults are
 * registered through static calls, then remote values are laid over them and read back through the
 * same getters. The analytics test instead reads the log file left in the data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/presentation/AnalyticsActivator.h"
#include "game/state/RSettings.h"
#include "services/RemoteValues.h"
#include "support/SessionFixture.h"

namespace {

using testing_support::SessionFixture;

struct RSettingsTest : SessionFixture {
  void Remote(const std::string& json) { ASSERT_TRUE(session->platform().remote->LoadDocument(json)); }
};

TEST_F(RSettingsTest, DefaultsAreFoundAcrossTablesInEachGettersOrder) {
  Launch();
  RSettings::SetDefault("Answer", 42);
  RSettings::SetDefault("Ratio", 2.75);
  RSettings::SetDefault("Agree", " YeS ");
  RSettings::SetDefault("Count", "17");
  EXPECT_TRUE(RSettings::GetBool("Agree"));
  EXPECT_EQ(RSettings::GetInt("Ratio"), 2) << "a float default is truncated";
  EXPECT_EQ(RSettings::GetInt("Count"), 17);
  EXPECT_FLOAT_EQ(RSettings::GetFloat("Answer"), 42.0f);
  EXPECT_EQ(RSettings::GetString("Answer"), "42");
  EXPECT_EQ(RSettings::GetString("Ratio"), "2.75");
  EXPECT_EQ(RSettings::GetInt("Nothing"), 0);
  EXPECT_FALSE(RSettings::GetBool("Nothing"));
  EXPECT_EQ(RSettings::GetString(RSettings::LinkTerms).rfind("https://", 0), 0u) << "link defaults registered";

  // The capture starts after the first four defaults, so the single line expected below comes from
  // the refused one.
  eng::LogCapture log;
  RSettings::SetDefault("Answer", 7);
  EXPECT_EQ(RSettings::GetInt("Answer"), 42) << "a second default is refused";
  EXPECT_EQ(log.Lines().size(), 1u);

  // Remote values win over registered defaults: 5 replaces 42, and the number 0 reads as false
  // over the default " YeS ".
  Remote(R"({"Answer": 5, "Agree": 0})");
  EXPECT_EQ(RSettings::GetInt("Answer"), 5);
  EXPECT_FALSE(RSettings::GetBool("Agree"));
}

TEST_F(RSettingsTest, ListElementsBySingleSpaces) {
  Launch();
  Remote(R"({"Words": "alpha beta gamma", "Gappy": "a  b", "Empty": "", "Nums": "3 x 5.5"})");
  struct Case {
    int index;
    bool last;
    const char* want;
  } cases[] = {{0, false, "alpha"}, {2, false, "gamma"}, {5, true, "gamma"}, {5, false, ""}, {-2, false, "alpha"}};
  // "Words" has indexes 0 to 2. Index 5 gives "gamma" when the last flag is set and an empty
  // string when it isn't, while -2 falls back to "alpha".
  for (const Case& c : cases) EXPECT_EQ(RSettings::GetString("Words", c.index, c.last), c.want) << c.index;
  EXPECT_EQ(RSettings::GetString("Gappy", 1, false), "") << "two spaces make an empty element";
  EXPECT_EQ(RSettings::GetString("Gappy", 2, false), "b");
  EXPECT_EQ(RSettings::GetInt("Nums", 0, false), 3);
  EXPECT_EQ(RSettings::GetInt("Nums", 1, false), 0) << "not a number reads 0";
  EXPECT_FLOAT_EQ(RSettings::GetFloat("Nums", 2, false), 5.5f);
  EXPECT_FALSE(RSettings::GetStringsArray("Empty").has_value());
  EXPECT_EQ(RSettings::GetStringsArray("Gappy")->size(), 3u);
}

TEST_F(RSettingsTest, AnalyticsCountsAnUpdateOnceAFirstRunHasEnded) {
  // The file is reopened on each call and the last matching line wins, so a call after the second
  // launch sees that launch's record.
  auto lastActivation = [&] {
    std::ifstream in(dataDir + "/analytics.jsonl");
    std::string line, last;
    while (std::getline(in, line))
      if (line.find("activation") != std::string::npos) last = line;
    return last;
  };
  eng::LogCapture log;
  Launch();
  EXPECT_TRUE(AnalyticsActivator::IsFirstLaunch());
  EXPECT_NE(lastActivation().find("\"first_activation_as_update\":false"), std::string::npos) << lastActivation();
  EXPECT_TRUE(log.Contains("Analytics: activating the analytics SDK"));
  sp().SetWasFirstStart(true);
  Launch();
  EXPECT_FALSE(AnalyticsActivator::IsFirstLaunch());
  EXPECT_NE(lastActivation().find("\"first_activation_as_update\":true"), std::string::npos) << lastActivation();
}

}  // namespace
