/*
 * Checks that a player's signing identity is made on first use, kept in the encrypted preferences
 * and read back by the next launch, and that a stored value which is no key is replaced. The
 * public id verifies signatures, while the stored secret must differ from it and stay out of the
 * log.
 */
#include "services/PlayerIdentity.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/EncryptedPrefsStore.h"
#include "signing/RunSignature.h"
#include "support/TempFolder.h"

namespace {

TEST(PlayerIdentity, IsMadeOnceAndKeptInTheEncryptedStore) {
  testing_support::TempFolder folder("identity");
  std::string first;
  std::string stored;
  {
    svc::EncryptedPrefsStore prefs(folder.path());
    // Starts before LoadOrCreate, so lines logged while the key is made are searched too.
    eng::LogCapture log;
    const auto id = svc::PlayerIdentity::LoadOrCreate(prefs);
    first = id.PlayerId();
    stored = prefs.GetString(svc::PlayerIdentity::kPrefsKey);
    EXPECT_EQ(first.size(), 64u);
    ASSERT_EQ(stored.size(), 64u);
    EXPECT_NE(stored, first);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(stored), std::string::npos) << "secret logged";
    const std::string message = svc::RunSigningMessage(first, "score", "Mira", std::vector<std::uint8_t>{1, 2});
    EXPECT_TRUE(svc::CheckRunSignature(first, id.Sign(message), message));
    EXPECT_FALSE(svc::CheckRunSignature(first, id.Sign(message + "x"), message));
  }
  // A new launch reads the same key from the file.
  svc::EncryptedPrefsStore reopened(folder.path());
  // A newly made key would give another id, so equality shows that the stored one was used.
  EXPECT_EQ(svc::PlayerIdentity::LoadOrCreate(reopened).PlayerId(), first);
}

TEST(PlayerIdentity, AnUnreadableStoredKeyIsReplacedWithOneLine) {
  testing_support::TempFolder folder("identity");
  svc::EncryptedPrefsStore prefs(folder.path());
  // Written through the store itself, so it decrypts properly and only its content is wrong.
  prefs.SetString(svc::PlayerIdentity::kPrefsKey, "not a key");
  eng::LogCapture log;
  const auto id = svc::PlayerIdentity::LoadOrCreate(prefs);
  EXPECT_EQ(id.PlayerId().size(), 64u);
  // The new key was saved over the nine-character text.
  EXPECT_EQ(prefs.GetString(svc::PlayerIdentity::kPrefsKey).size(), 64u);
  int warnings = 0;
  for (const auto& line : log.Lines()) warnings += line.text == "player identity: stored key unreadable, making a new one";
  EXPECT_EQ(warnings, 1);
}

}  // namespace
