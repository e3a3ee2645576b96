/*
 * Turns script text into a time-ordered list of actions, all or nothing. LoadScriptFile reads a
 * file and hands its text to ParseScript, which strips the comment from each line, then takes a
 * time word, an action word and whatever is left. The first bad line ends the parse, and the
 * actions gathered so far are dropped with it.
 */
#include "automation/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/FloatChars.h"

namespace brinewick {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The next blank-separated word; s keeps what follows it.
std::string_view TakeWord(std::string_view& s) {
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  std::string_view word = s.substr(0, end);
  // From "1.5 press Play Button" the first call takes "1.5" and the second "press", leaving "Play
  // Button" with its inner space intact.
  s = Trim(s.substr(end));
  return word;
}

// from_chars, not strtod: the locale must not change how a script reads.
std::optional<double> ParseTime(std::string_view word) {
  double v = 0;
  auto [end, ec] = eng::FloatFromChars(word.data(), word.data() + word.size(), v, std::chars_format::fixed);
  // Parsing stops at the "s" of "1.5s", short of the word's end, so that word is refused. A NaN
  // would pass the v < 0 test and then defeat the ordering check in ParseScript, hence isfinite.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

std::optional<ScriptAction::Kind> ParseKind(std::string_view word) {
  using K = ScriptAction::Kind;
  // Matching against ScriptActionName keeps one spelling for parsing and logging; a new kind must
  // be added both here and in that switch.
  for (K k : {K::Tap, K::Press, K::Pause, K::Resume, K::Quit})
    if (word == ScriptActionName(k)) return k;
  return std::nullopt;
}

}  // namespace

const char* ScriptActionName(ScriptAction::Kind kind) {
  switch (kind) {
    case ScriptAction::Kind::Tap: return "tap";
    case ScriptAction::Kind::Press: return "press";
    case ScriptAction::Kind::Pause: return "pause";
    case ScriptAction::Kind::Resume: return "resume";
    case ScriptAction::Kind::Quit: return "quit";
  }
  return "?";
}

ScriptParse ParseScript(std::string_view text) {
  ScriptParse result;
  Script script;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    // LoadScriptFile cuts the "line " prefix off by its length, so the two must change together.
    result.error = "line " + std::to_string(lineNo) + ": " + what;
    return result;
  };
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // Without a final newline nl is npos, and nl + 1 would wrap to 0 and yield the same text for
    // ever.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    // The cut comes before any word is read, so '#' also ends a press target.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;

    std::string_view timeWord = TakeWord(line);
    std::optional<double> time = ParseTime(timeWord);
    if (!time) return fail("'" + eng::Log::Excerpt(timeWord) + "' is not a time in seconds");
    std::string_view kindWord = TakeWord(line);
    if (kindWord.empty()) return fail("an action must follow the time");
    std::optional<ScriptAction::Kind> kind = ParseKind(kindWord);
    if (!kind) return fail("unknown action '" + eng::Log::Excerpt(kindWord) + "' (tap, press, pause, resume, quit)");

    ScriptAction action;
    action.time = *time;
    action.kind = *kind;
    action.line = lineNo;
    if (*kind == ScriptAction::Kind::Press) {
      if (line.empty()) return fail("press needs an object name");
      action.target = std::string(line);  // the rest of the line: names may hold spaces
    } else if (!line.empty()) {
      return fail("'" + eng::Log::Excerpt(line) + "' after " + std::string(kindWord));
    }
    // Equal times pass and keep their file order. ScriptPlayer stops at the first action not yet
    // due, so it relies on this order.
    if (!script.actions.empty() && action.time < script.actions.back().time)
      return fail("time " + eng::Log::Excerpt(timeWord) + " is before the line above");
    script.actions.push_back(std::move(action));
  }
  result.script = std::move(script);
  return result;
}

ScriptParse LoadScriptFile(const std::string& path) {
  std::error_code ec;
  std::ifstream in;
  // With an error_code a failed lookup gives false instead of throwing; a directory is turned away
  // here too.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    ScriptParse r;
    r.error = "cannot read '" + path + "'";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ScriptParse r = ParseScript(text.str());
  if (!r.script) {
    // "line N: ..." becomes "FILE:N: ...", the form editors jump to.
    constexpr std::string_view kPrefix = "line ";
    r.error = path + ":" + r.error.substr(kPrefix.size());
  }
  return r;
}

}  // namespace brinewick
