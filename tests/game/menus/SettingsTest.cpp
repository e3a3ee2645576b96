#include <gtest/gtest.h>

#include <string>

#include "game/FrontEndTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "game/menus/SettingsPanelController.h"
#include "services/BoardClient.h"
#include "services/PlatformMakers.h"
#include "session/PlatformSetup.h"
#include "services/Browser.h"
#include "services/EncryptedPrefsStore.h"
#include "services/LeaderboardService.h"
#include "services/PrefsStore.h"

namespace {

using front_end_test::FrontEndFixture;

struct SettingsTest : FrontEndFixture {
  void SetUp() override {
    FrontEndFixture::SetUp();
    svc::Browser::SetOpener("");  // recorded, never launched
  }
  void TearDown() override {
    // The opener outlives the fixture, so it is put back here for whatever test runs next in the
    // same process.
    svc::Browser::SetOpener("xdg-open");
    FrontEndFixture::TearDown();
  }

  // A second launch whose machine has a controller that can rumble.
  void BootWithRumble() {
    Launch();
    Frames(2);
    Launch();
    // Set after the launch but before the Game scene is active, because the menu finds out about
    // rumble support as it is built. Set later, the panel would already be laid out without the
    // haptics row.
    engine().haptics().supported = true;
    ASSERT_TRUE(WaitFor([&] { return engine().scenes().activeScene()->name() == "Game"; }, 10));
    Seconds(0.6);
  }

  std::string Icon(const std::string& name) { return Object(name + "Icon")->GetComponent<eng::UiImage>()->sprite; }
  eng::Vec2 Size(const std::string& name) { return Object(name)->GetComponent<eng::RectTransform>()->sizeDelta(); }
  // Both rectangles are in canvas units, so the result does not depend on the window size.
  // Touching edges count as inside.
  bool Inside(const std::string& inner, const std::string& outer) {
    eng::Rect a = Object(inner)->GetComponent<eng::RectTransform>()->canvasRect();
    eng::Rect b = Object(outer)->GetComponent<eng::RectTransform>()->canvasRect();
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
  }
  // Reads the state kept by the headless audio backend, so the test needs no sound device.
  eng::MusicState Music() { return engine().System<eng::Audio>().headless()->music; }
};

TEST_F(SettingsTest, SwitchesAreSavedAtOnceAndSurviveARestart) {
  Boot();
  // The value is changed behind the panel's back, before it opens. A panel that kept its own copy
  // from boot would show the wrong icon below.
  sp().SetNotificationsEnabledByUser(false);  // changed elsewhere: the panel reads the saved value
  Press("SettingsButton");
  EXPECT_TRUE(Shown("SettingsPanel"));
  EXPECT_EQ(Events("panel-open").back(), "panel-open name=settings");
  EXPECT_EQ(Icon("SoundSwitch"), "ui_sound_on");
  EXPECT_EQ(Icon("MusicSwitch"), "ui_music_on");
  EXPECT_EQ(Icon("NotificationsSwitch"), "ui_notif_off");
  EXPECT_EQ(Icon("GhostsSwitch"), "ui_ghosts_on");  // ghosts race by default

  Press("NotificationsSwitch");
  Press("SoundSwitch");
  Press("GhostsSwitch");
  EXPECT_EQ(Icon("SoundSwitch"), "ui_sound_off");
  EXPECT_EQ(Icon("NotificationsSwitch"), "ui_notif_on");
  EXPECT_EQ(Icon("GhostsSwitch"), "ui_ghosts_off");
  EXPECT_FALSE(sp().GhostsEnabled());
  {
    // What the game being killed at this moment would leave on the disk.
    svc::EncryptedPrefsStore disk(dataDir);
    // Each default passed here is the opposite of the value expected, so a key missing from the
    // disk fails the check instead of passing by luck. SoundEnabled, for example, falls back to
    // true where false is wanted.
    EXPECT_FALSE(disk.GetBool("SoundEnabled", true));
    EXPECT_TRUE(disk.GetBool("NotificationsEnabled", false));
    EXPECT_FALSE(disk.GetBool("GhostsEnabled", true));
  }
  Press("SettingsCloseButton");
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_EQ(Events("panel-close").back(), "panel-close name=settings");

  eng::LogCapture log;
  Click("SoundSwitch");  // the panel is closed: a stray press changes nothing
  EXPECT_TRUE(log.Contains("UI: Sound switch pressed while the settings are closed, ignored"));
  // Sound was already off, so a stray press let through would have switched it back on and shown
  // up here.
  EXPECT_FALSE(sp().SoundEnabled());

  LaunchIntoGame();
  Seconds(0.6);
  EXPECT_FALSE(sp().SoundEnabled());
  // The one switch not pressed keeps its value through the restart, which shows that saving the
  // others did not disturb it.
  EXPECT_TRUE(sp().MusicEnabled());
  Press("SettingsButton");
  EXPECT_EQ(Icon("SoundSwitch"), "ui_sound_off");
  EXPECT_EQ(Icon("NotificationsSwitch"), "ui_notif_on");
  EXPECT_EQ(Icon("GhostsSwitch"), "ui_ghosts_off");
}

TEST_F(SettingsTest, MusicStopsAndStartsWithItsSwitchAtOnce) {
  Boot();
  // The music has to be playing first; otherwise the Stopped state checked after the press might
  // only mean that it had not started yet.
  ASSERT_TRUE(WaitFor([&] { return Music() == eng::MusicState::Playing; }, 2));
  Press("SettingsButton");
  Press("MusicSwitch");
  EXPECT_EQ(Music(), eng::MusicState::Stopped) << "stopped on the press's own frame";
  EXPECT_EQ(Events("music").back(), "music action=stop");
  EXPECT_FALSE(sp().MusicEnabled());
  EXPECT_EQ(Icon("MusicSwitch"), "ui_music_off");

  Press("MusicSwitch");
  EXPECT_EQ(Music(), eng::MusicState::Playing);
  EXPECT_EQ(Events("music").back(), "music action=play");
  EXPECT_EQ(Icon("MusicSwitch"), "ui_music_on");

  Press("SettingsCloseButton");
  Press("PlayButton");
  eng::LogCapture log;
  Click("SettingsButton");  // the menu is still sliding out
  EXPECT_TRUE(log.Contains("UI: Settings pressed during a run, ignored"));
  EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(SettingsTest, TheHapticsSwitchExistsOnlyWithARumbleDevice) {
  Boot();
  Press("SettingsButton");
  EXPECT_FALSE(ui().tapticSupported);
  EXPECT_FALSE(Shown("HapticsSwitch"));
  EXPECT_TRUE(Shown("GhostsSwitch"));
  // Without rumble the panel is 1049 high against 1249 with it, so the missing row takes 200 units
  // off and the rows left must still fit.
  EXPECT_EQ(Size("SettingsBG"), (eng::Vec2{900, 1049}));
  EXPECT_EQ(Size("SettingsSwitches"), (eng::Vec2{700, 847}));
  EXPECT_TRUE(Inside("GhostsSwitch", "SettingsSwitches")) << "the last row left fits the shrunk container";
  EXPECT_TRUE(Inside("SettingsSwitches", "SettingsBG"));
  eng::LogCapture log;
  // The switch is hidden, but a click can still reach its handler, so the handler has to check for
  // support itself and not rely on the layout.
  Click("HapticsSwitch");
  EXPECT_TRUE(log.Contains("UI: Haptics switch pressed on a device without haptics, ignored"));
  EXPECT_FALSE(sp().TapticEnabled());

  BootWithRumble();
  Press("SettingsButton");
  EXPECT_TRUE(ui().tapticSupported);
  EXPECT_EQ(Size("SettingsBG"), (eng::Vec2{900, 1249}));
  EXPECT_TRUE(Inside("HapticsSwitch", "SettingsSwitches"));
  EXPECT_EQ(Icon("HapticsSwitch"), "ui_haptics_off");
  Press("HapticsSwitch");
  EXPECT_TRUE(sp().TapticEnabled());
  EXPECT_EQ(Icon("HapticsSwitch"), "ui_haptics_on");
  // The switch is stored under the key VibroEnabled, unlike the name it has on screen. Renaming
  // the key would lose the players' saved choice.
  EXPECT_TRUE(session->platform().prefs->GetBool("VibroEnabled"));
}

TEST_F(SettingsTest, PrivacyAndTermsOpenTheirRemoteAddressesInTheBrowser) {
  // One remote value is a web address and the other points to a local file, so a single boot
  // covers both an address that opens and one that must be refused.
  SetRemote(R"({"TermsURL": "https://terms.example.org/brinewick", "PrivacyURL": "file:///etc/passwd"})");
  Boot();
  // The list of opened addresses is shared and keeps growing, so the checks compare its size with
  // this starting point.
  size_t opened = svc::Browser::Opened().size();
  Press("SettingsButton");
  Press("TermsButton");
  ASSERT_EQ(svc::Browser::Opened().size(), opened + 1);
  EXPECT_EQ(svc::Browser::Opened().back(), "https://terms.example.org/brinewick");
  EXPECT_EQ(Events("open-url").back(), "open-url url=https://terms.example.org/brinewick");

  Press("PrivacyButton");
  EXPECT_EQ(svc::Browser::Opened().size(), opened + 1) << "only web addresses open";

  // With nothing set remotely the button falls back to the built-in address, which also shows that
  // the refusal above came from the address and not from the button.
  SetRemote("{}");
  Boot();
  Press("SettingsButton");
  Press("PrivacyButton");
  EXPECT_EQ(svc::Browser::Opened().back(), "https://brinewick.example.org/privacy");
}

}  // namespace

namespace {

// The global board's client as the game sees it: it keeps the name runs go out under.
class NameKeepingBoard final : public svc::BoardClient {
 public:
  NameKeepingBoard(svc::BoardClientOptions options) : name_(options.displayName) {}
  // Accepts each run without keeping it, so no run is left queued or waiting for a retry.
  bool Submit(const std::string&, const std::string&, std::span<const std::uint8_t>) override { return true; }
  void Poll(double) override {}
  size_t QueuedCount() const override { return 0; }
  bool Sending() const override { return false; }
  double NextAttemptAt() const override { return 0; }
  const std::string& PlayerId() const override { return id_; }
  const std::string& DisplayName() const override { return name_; }
  void SetDisplayName(std::string name) override { name_ = std::move(name); }

 private:
  std::string id_ = "test-player", name_;
};

// A global board that never answers.
class SilentBoardReader final : public svc::BoardReader {
 public:
  // A refresh fails at once instead of staying pending, so nothing that asks the global board has
  // to wait for a network.
  void Refresh(int) override { state_ = State::Failed; }
  void Poll() override {}
  State state() const override { return state_; }
  const std::vector<svc::LeaderboardEntry>& Top() const override { return top_; }
  const std::optional<svc::LeaderboardEntry>& Mine() const override { return mine_; }
  const std::string& PlayerId() const override { return id_; }

 private:
  State state_ = State::Idle;
  std::vector<svc::LeaderboardEntry> top_;
  std::optional<svc::LeaderboardEntry> mine_;
  std::string id_ = "test-player";
};

struct PlayerNameTest : SettingsTest {
  void SetUp() override {
    SettingsTest::SetUp();
    // The makers must be in place before a test calls Boot, since the session builds its board
    // services from them at launch. Each call makes a fresh object, so a relaunch does not inherit
    // the name from the earlier one.
    svc::PlatformMakers makers;
    makers.boardClient = [](svc::BoardClientOptions o, svc::PlayerIdentity) {
      return std::make_unique<NameKeepingBoard>(std::move(o));
    };
    makers.boardReader = [](std::string, std::string, std::string, long) {
      return std::make_unique<SilentBoardReader>();
    };
    brinewick::InstallPlatformMakers(std::move(makers));
    eng::Settings::Global().SetCommandLine("board.url", "http://127.0.0.1:9");  // never reached
  }
  void TearDown() override {
    // Installing an empty set takes the test's makers out again, so that later tests do not get
    // these boards.
    brinewick::InstallPlatformMakers({});
    SettingsTest::TearDown();
  }
};

// The name on the boards is typed in the settings: Enter keeps it for the local board
// (its scores follow it) and the global one, and for the next launch; Escape leaves it.
TEST_F(PlayerNameTest, ThePlayersNameIsTypedInTheSettingsAndTheBoardsUseIt) {
  Boot();
  RunAndDie(3);  // a best on the local board under the first name
  FinishRun();
  const std::string first = session->platform().leaderboards->UserName();
  ASSERT_FALSE(first.empty());
  Press("SettingsButton");
  ASSERT_TRUE(Shown("PlayerNameButton"));
  EXPECT_EQ(Text("PlayerNameText"), first) << "the login name until one is set";

  struct Case {
    const char* what;
    std::string keys;  // after a press on the row; the name starts as what it was
    std::string name;  // the name kept
  };
  // Thirty erase keys are more than the 24 characters a name can have, so they empty the field
  // whatever the last case left. The surplus presses on an empty field must do no harm.
  const std::string erase(30, eng::Input::kErase);
  // The cases build on each other, each starting with the name the last one left. Escape and the
  // empty name both keep "Ada L" from the first case, and 25 letters are cut to 24. In the last
  // case a single erase must remove all three bytes of one wide character; removing one byte would
  // leave broken text in front of "Lee".
  const Case cases[] = {
      {"typed and kept", erase + "Ada L" + eng::Input::kDone, "Ada L"},
      {"Escape leaves it", "xyz" + std::string(1, eng::Input::kCancel), "Ada L"},
      {"an empty name is not kept", erase + eng::Input::kDone, "Ada L"},
      {"25 characters: the last not taken", erase + std::string(25, 'z') + eng::Input::kDone, std::string(24, 'z')},
      {"a wide character", erase + "\xE6\x9D\x8E" + eng::Input::kErase + "Lee" + eng::Input::kDone, "Lee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press("PlayerNameButton");
    // Keys are injected only once the field is listening, since text sent earlier would not reach
    // the name.
    ASSERT_TRUE(engine().input().textWanted());
    engine().input().InjectText(c.keys);
    Frames(2);
    EXPECT_FALSE(engine().input().textWanted());
    EXPECT_EQ(Text("PlayerNameText"), c.name);
    EXPECT_EQ(session->platform().leaderboards->UserName(), c.name);
    ASSERT_NE(session->platform().board, nullptr);
    EXPECT_EQ(session->platform().board->DisplayName(), c.name);
  }
  // The row was made before the name was changed, so finding "Lee" on it shows that old scores are
  // renamed and not only new ones signed.
  auto top = session->platform().leaderboards->TopEntries("bw_best_score", 1);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].playerName, "Lee") << "the best made under the first name follows the player";
  Press("SettingsCloseButton");
  LaunchIntoGame();
  Seconds(1);
  EXPECT_EQ(session->platform().leaderboards->UserName(), "Lee") << "kept for the next launch";
}

}  // namespace
