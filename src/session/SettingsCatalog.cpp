/*
 * Fills the process-wide settings table with names, default texts and help, and reads size caps
 * back with a lower bound. Some defaults are worked out on the spot, from the executable's
 * location, the cache folder and the constants of the ad provider and preferences store, so the
 * table can differ between machines. A Session whose config names no settings uses this same
 * global table, while SizeCapSetting works on whichever Settings it is handed.
 */
#include "session/SettingsCatalog.h"

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "game/presentation/GhostSwimmer.h"
#include "services/BuiltinAdProvider.h"
#include "services/EncryptedPrefsStore.h"

namespace brinewick {

// The analytics account's key; a setting so an operator can change it without a build.
constexpr const char* kAnalyticsApiKey = "5f2c9d1e-7a4b-4e8f-9c3d-2b6a1e0f8d47";

namespace {

// An installed game finds its assets beside its executable, wherever the prefix; a
// build tree uses the sources' folder.
std::string DefaultAssetsDir() {
  std::error_code ec;
  // On Linux this link names the running binary, so the result does not depend on the working
  // directory. A failure lands in ec instead of throwing.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Any ".." is folded by text alone: an executable in /opt/game/bin and a macro of
    // "../share/game" would give /opt/game/share/game.
    std::filesystem::path installed = (exe.parent_path() / BRINEWICK_INSTALLED_ASSETS).lexically_normal();
    // Asks for the sprites folder inside, so a folder that merely has the right name is not taken
    // for the assets. An error here counts as no and falls through to the build's folder.
    if (std::filesystem::is_directory(installed / "sprites", ec)) return installed.string();
  }
  // Also the answer where the link cannot be read, as on a system without /proc.
  return BRINEWICK_ASSETS_DIR;
}

}  // namespace

// Values are stored as text and not checked here: a range named in the help, such as 0..1 for
// ads.fill-rate, is left to the code that reads the setting.
void DefineSettings() {
  eng::Settings& s = eng::Settings::Global();
  // About a sixtieth of a second, so the default session of 3 seconds comes to some 180 frames.
  s.Define("headless.dt", "0.0166666667", "frame time of a headless session, in seconds");
  s.Define("headless.default-seconds", "3", "length of a headless session without --frames or --seconds");
  // The default is worked out once, when this line runs. Session::Boot appends "/sounds/bank.json"
  // to the value in force, so a folder given instead needs the same layout.
  s.Define("assets.dir", DefaultAssetsDir(), "folder of the game's art, sounds and fonts");
  s.Define("window.size", "540x960",
           "size of the game window in points, WIDTHxHEIGHT; when given, also of a --screenshot in pixels "
           "(else the window fits the display, and a screenshot is 1080x1920)");
  s.Define("window.renderer", "auto",
           "auto: OpenGL, or SDL's software renderer where OpenGL itself draws on the CPU (llvmpipe, "
           "softpipe, swrast); opengl or software: always that one");
  s.Define("art.cache-dir", eng::Paths::CacheDir() + "/art",
           "where the window keeps its art rasterised between launches; empty: rasterised at every launch");
  s.Define("bench.frames", "0", "the window closes by itself after this many frames; 0: when the player closes it");

  s.Define("prefs.key-text", std::string(svc::EncryptedPrefsStore::kDefaultKeyText),
           "key text of the encrypted preferences store (32 characters)", true);
  s.Define("prefs.salt", std::string(svc::EncryptedPrefsStore::kDefaultSalt),
           "salt of the encrypted preferences store (17 bytes)", true);

  s.Define("remote.url", "", "http(s) address of the remote values document; empty: no fetch");
  s.Define("remote.timeout-ms", "10000", "time-out of the remote values fetch");
  s.Define("board.url", "", "http(s) address of the global board service; empty: runs stay local");
  s.Define("board.timeout-ms", "10000", "time-out of one submission to the global board");
  s.Define("board.answer-in-frame", "0",
           "1: a daily run that starts while the board's answer about the day is on its way waits for it (headless)");

  s.Define("time.ntp-servers", "time.google.com time.cloudflare.com 0.pool.ntp.org",
           "NTP servers tried in order, name or name:port, separated by spaces (headless: none unless given)");
  s.Define("time.answer-in-frame", "0", "1: wait for a time server's answer in the frame that asked (headless)");
  s.Define("clock.offset-seconds", "0", "moves the device clock, as a player moving the phone's clock would");

  s.Define("accessibility.reduce-flashing", "0", "1: no full-screen flash when the character dies");
  // The key is GhostSwimmer's own constant, so the name defined here cannot drift from the one
  // that class declares.
  s.Define(std::string(GhostSwimmer::kSettingKey), "1",
           "0: no ghost of an earlier run races the player's runs, whatever the settings panel's GHOSTS switch says");
  s.Define("player.name", "", "leaderboard name of the local player; empty: the name set in the game's settings, else the login name");
  // Counted in frames, not in time: at the default headless.dt, 2 frames are about 0.033 seconds.
  s.Define("leaderboard.latency-polls", "2", "frames a leaderboard request takes");

  // A default-made config supplies the values below, which keeps the provider's numbers in one
  // place. std::to_string writes a floating-point number with six decimals: 0.25 becomes
  // "0.250000", and a step finer than a millionth is rounded away.
  svc::BuiltinAdConfig ads;
  s.Define("ads.sdk-key", ads.sdkKey, "rewarded video SDK key", true);
  s.Define("ads.unit-id", ads.adUnitId, "rewarded ad unit (16 lower-case hex digits)");
  s.Define("ads.init-latency", std::to_string(ads.initLatencySeconds), "seconds the ad SDK takes to start");
  s.Define("ads.load-latency", std::to_string(ads.loadLatencySeconds), "seconds a video takes to load");
  s.Define("ads.fill-rate", std::to_string(ads.fillRate), "chance that a load gets a video, 0..1");
  s.Define("ads.fail-loads", "0", "this many loads fail first");
  s.Define("ads.fail-display", "0", "every show fails to display (1) or not (0)");
  s.Define("ads.video-seconds", std::to_string(ads.videoSeconds), "length of a sponsored video");
  s.Define("ads.close-after", std::to_string(ads.closeAfterSeconds), "seconds before a video can be closed");
  s.Define("ads.revenue", std::to_string(ads.revenuePerVideo), "revenue reported per video, in USD");

  s.Define("analytics.api-key", kAnalyticsApiKey, "analytics account key (a UUID)", true);
  // The cap is 1 << 20, or 1048576 bytes; with two older files kept, that makes roughly 3 MiB for
  // this log.
  s.Define("log.max-bytes", std::to_string(kDefaultSizeCap),
           "brinewick.log is rotated at this size (two older files are kept)");
  s.Define("analytics.max-bytes", std::to_string(kDefaultSizeCap),
           "analytics.jsonl is rotated at this size (two older files are kept)");
}

std::uintmax_t SizeCapSetting(const eng::Settings& settings, std::string_view key) {
  const int bytes = settings.GetInt(key);
  // Compared while still signed, so -1 is refused instead of turning into a huge unsigned cap.
  // 4096 passes and 4095 does not.
  if (bytes >= kMinSizeCap) return std::uintmax_t(bytes);
  eng::Log::Warning(std::string(key) + " must be at least " + std::to_string(kMinSizeCap) + " bytes; using " +
                    std::to_string(kDefaultSizeCap));
  // Falls back to the default and not to the minimum: a setting of 100 gives 1048576, not 4096.
  return kDefaultSizeCap;
}

}  // namespace brinewick
