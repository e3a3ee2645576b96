#pragma once
// A session script: timed actions, one per line.
//
//   <seconds> tap                 a field tap (the key that acts as a tap)
//   <seconds> press <object>      a pointer tap on the centre of a named button
//   <seconds> pause | resume      the application goes to the background and back
//   <seconds> quit                the session ends
//
// Seconds are session time, never decreasing from one action to the next. '#' starts a
// comment; blank lines are fine. A line that does not parse makes the whole script bad.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brinewick {

struct ScriptAction {
  enum class Kind { Tap, Press, Pause, Resume, Quit };
  double time = 0;
  Kind kind = Kind::Tap;
  std::string target;  // press only
  int line = 0;        // 1-based, for log lines
};

struct Script {
  std::vector<ScriptAction> actions;  // in time order
};

struct ScriptParse {
  std::optional<Script> script;
  std::string error;  // "line N: what is wrong" when script is empty
};

ScriptParse ParseScript(std::string_view text);
// As ParseScript; errors read "FILE:N: what is wrong" or name the unreadable file.
ScriptParse LoadScriptFile(const std::string& path);

const char* ScriptActionName(ScriptAction::Kind kind);

}  // namespace brinewick
