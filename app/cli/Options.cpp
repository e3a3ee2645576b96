/*
 * Turns the command line into an Options record and builds the help text. ParseOptions walks the
 * words from left to right, writing each accepted value straight into the result, and stops at the
 * first bad one with a one-line error; RunApp prints that line and exits with 2. Rules that span
 * two options are checked after the walk, so the order of words doesn't matter to them. Both --set
 * and the help text read the global settings table, so the settings must be defined before either
 * function runs, as RunApp does.
 */
#include "cli/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "replay/Daily.h"

namespace brinewick {
namespace {

// Accepts a decimal number only when it fills the text to its end and lies in min..max, both
// included: "12" passes, "12x" stops at the x and is refused.
std::optional<int64_t> ParseInt(const std::string& s, int64_t min, int64_t max) {
  // Without this test an empty text would pass as 0, since strtoll stops at once and finds the
  // terminator there.
  if (s.empty()) return std::nullopt;
  // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
  // make a good number look bad.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return std::nullopt;
  return v;
}

// Fractions and exponents pass, so "1.5" and "1e3" are both fine. The isfinite test refuses "inf"
// and "nan", which strtod reads as numbers, and also "1e999", which overflows to infinity. There
// is no upper limit beyond that.
std::optional<double> ParseSeconds(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of the result with the error set; options read before the bad word are still in
  // it, so a caller must look at the error first.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--set", 0) != 0) {
        // The split is at the first '=', so "--trace=a=b" gives the option "--trace" and the value
        // "a=b".
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // Gives the text after '=' if there was one, else the next word. An inline value may be empty
    // ("--trace=") and still counts as given, which is why options that name a file or folder test
    // for empty text as well.
    auto needValue = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) return false;
      // Moves the loop's own index, so the word is not read again as an option. It is taken
      // whatever it looks like: "--seed --bot" hands "--bot" to the number check, which refuses
      // it.
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad word later in the line still gives an error instead
      // of the help.
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--seed") {
      if (!needValue(v)) return fail("--seed needs a value");
      auto n = ParseInt(v, 0, 4294967295LL);
      if (!n) return fail("--seed: '" + eng::Log::Excerpt(v) + "' is not a whole number from 0 to 4294967295");
      // The range check above ends at the largest 32-bit value, so this cast loses nothing.
      o.seed = uint32_t(*n);
    } else if (arg == "--frames") {
      if (!needValue(v)) return fail("--frames needs a value");
      auto n = ParseInt(v, 0, int64_t(1) << 40);
      if (!n) return fail("--frames: '" + eng::Log::Excerpt(v) + "' is not a whole number of frames");
      o.frames = *n;
    } else if (arg == "--seconds") {
      if (!needValue(v)) return fail("--seconds needs a value");
      auto s = ParseSeconds(v);
      if (!s) return fail("--seconds: '" + eng::Log::Excerpt(v) + "' is not a number of seconds");
      o.seconds = *s;
    } else if (arg == "--data-dir") {
      if (!needValue(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (arg == "--set") {
      if (!needValue(v)) return fail("--set needs KEY=VALUE");
      // Only the first '=' separates, so "a=b=c" sets a to "b=c". An empty value ("a=") is
      // allowed, an empty key is not.
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return fail("--set: '" + eng::Log::Excerpt(v) + "' is not KEY=VALUE");
      std::string key = v.substr(0, eq);
      if (!eng::Settings::Global().IsDefined(key))
        return fail("--set: '" + eng::Log::Excerpt(key) + "' is not a setting (see --help)");
      // Other options keep the last value given; these pairs add up, and RunApp applies them in
      // this order.
      o.sets.emplace_back(key, v.substr(eq + 1));
    } else if (arg == "--remote-config") {
      if (!needValue(v) || v.empty()) return fail("--remote-config needs a file");
      o.remoteConfig = v;
    } else if (arg == "--prefs-dump") {
      o.prefsDump = true;
    } else if (arg == "--trace") {
      if (!needValue(v) || v.empty()) return fail("--trace needs a file or -");
      o.trace = v;
    } else if (arg == "--script") {
      if (!needValue(v) || v.empty()) return fail("--script needs a file");
      o.script = v;
    } else if (arg == "--bot") {
      o.bot = true;
    } else if (arg == "--runs") {
      if (!needValue(v)) return fail("--runs needs a value");
      // The count starts at 1 because 0 in Options already means no limit.
      auto n = ParseInt(v, 1, 1000000);
      if (!n) return fail("--runs: '" + eng::Log::Excerpt(v) + "' is not a whole number of runs from 1");
      o.runs = int(*n);
    } else if (arg == "--screenshot") {
      if (!needValue(v) || v.empty()) return fail("--screenshot needs a PNG file");
      o.screenshot = v;
    } else if (arg == "--at") {
      if (!needValue(v)) return fail("--at needs a number of seconds");
      auto s = ParseSeconds(v);
      if (!s) return fail("--at: '" + eng::Log::Excerpt(v) + "' is not a number of seconds");
      o.at = *s;
    } else if (arg == "--report") {
      if (!needValue(v) || v.empty()) return fail("--report needs a file or -");
      o.report = v;
    } else if (arg == "--replay") {
      if (!needValue(v) || v.empty()) return fail("--replay needs a replay file");
      o.replay = v;
    } else if (arg == "--verify") {
      if (!needValue(v) || v.empty()) return fail("--verify needs a replay file");
      o.verify = v;
    } else if (arg == "--daily") {
      // The day is optional: a next word that is no option is taken for it.
      std::string day = inlineValue ? value : i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0 ? argv[++i] : "";
      // Empty text skips the check and stands for today. In "--daily --bot" the second word is
      // left for the next turn of the loop, while any next word not starting with "--" is taken as
      // the day and must pass here.
      if (!day.empty() && !replay::IsDayText(day))
        return fail("--daily: '" + eng::Log::Excerpt(day) + "' is not a day (YYYY-MM-DD)");
      // Assigning even an empty day makes the optional hold a value, which is what tells a bare
      // --daily from none at all.
      o.daily = day;
    } else if (arg == "--log") {
      if (!needValue(v)) return fail("--log needs dev or release");
      if (v != "dev" && v != "release") return fail("--log: '" + eng::Log::Excerpt(v) + "' is not dev or release");
      o.log = v;
    } else {
      return fail("unknown option '" + eng::Log::Excerpt(arg) + "' (see --help)");
    }
  }
  // Tests whether a time was given, not its value, so "--at 0" is enough.
  if (!o.screenshot.empty() && !o.at) return fail("--screenshot needs --at S");
  if (o.at && o.screenshot.empty()) return fail("--at goes with --screenshot FILE");
  if (!o.replay.empty() && !o.verify.empty()) return fail("--replay and --verify go one at a time");
  // A replay brings its own taps, so every other source of input is refused, along with the run
  // limit.
  if ((!o.replay.empty() || !o.verify.empty()) && (!o.script.empty() || o.bot || o.runs > 0))
    return fail("--replay and --verify play the recorded taps: no --script, --bot or --runs with them");
  // A bare --daily is refused here too, as the optional then holds an empty day.
  if ((!o.replay.empty() || !o.verify.empty()) && o.daily) return fail("--replay and --verify keep the run's own day: no --daily");
  return r;
}

// The options are fixed text, but the settings are listed from the table as it stands at the call,
// so a newly defined setting appears without an edit here.
std::string HelpText() {
  std::string t =
      "Usage: brinewick [options]\n"
      "Brinewick: a one-touch arcade game. Tap to turn, dodge the sharks, take the coins.\n"
      "\n"
      "Options:\n"
      "  --help                  this text\n"
      "  --version               the version\n"
      "  --headless              no window: fixed 1/60 s frames, drawing and sound recorded only\n"
      "  --seed N                seed of the game's random numbers (default 1)\n"
      "  --frames N              end a headless session after N frames\n"
      "  --seconds S             end a headless session after S seconds of session time\n"
      "  --data-dir DIR          where saves, caches, logs and schedules live\n"
      "  --remote-config FILE    a JSON document of remote values (key -> value)\n"
      "  --set KEY=VALUE         any setting below (repeatable)\n"
      "  --prefs-dump            print the decrypted preferences store as JSON and exit\n"
      "  --trace FILE|-          one line per game event\n"
      "  --script FILE           timed actions, one a line: \"<seconds> tap\", \"<seconds> press <object>\",\n"
      "                          \"<seconds> pause\", \"<seconds> resume\", \"<seconds> quit\"; '#' comments\n"
      "  --bot                   an autoplayer: presses play, closes popups, taps to dodge sharks\n"
      "  --runs N                end the session after N finished runs (the bot plays until then)\n"
      "  --report FILE|-         a JSON summary at exit: every run and the saved totals\n"
      "  --screenshot FILE --at S  render the frame at session time S offscreen into a PNG and exit\n"
      "  --replay FILE           play a recorded run again (headless with --trace, --report, --screenshot --at\n"
      "                          seconds into the run; or in the window)\n"
      "  --verify FILE           replay headless as fast as it goes: exit 0 when the recorded score comes\n"
      "                          out again, 1 when not, 2 when the file is bad\n"
      "  --daily [YYYY-MM-DD]    every run a daily challenge of that day (default: today, UTC)\n"
      "  --log dev|release       whether the development log writes\n"
      "\n"
      "Settings (command line, then BRINEWICK_KEY in the environment, then settings.conf):\n";
  for (const auto& d : eng::Settings::Global().definitions()) {
    // A secret setting shows a placeholder, so its default never reaches the terminal.
    t += "  " + d.key + " = " + (d.secret ? std::string("(built-in)") : d.defaultValue) + "\n";
    t += "      " + d.help + "\n";
  }
  return t;
}

}  // namespace brinewick
