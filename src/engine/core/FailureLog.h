#pragma once
// A failure that repeats (every save on a full disk fails) costs one line when it starts
// and one with its count when it clears or the game ends, never a line per attempt.
//
// A failure is known by `what`, the thing that fails as its line starts ("prefs: could
// not save /d/prefs.bin"); its line is "what: why". A failure whose reason is that the
// data folder's writes are stopped was said once at launch and is not repeated.
#include <string_view>

#include "engine/core/Log.h"

namespace eng {

class FailureLog {
 public:
  // The first failure of `what`, or one for another reason, writes "what: why"; the
  // others are counted.
  static void Failed(LogLevel level, std::string_view what, std::string_view why);
  // After failures of `what`: "<done> again after N failed attempts" (as a warning, so
  // whoever saw the failure sees it clear); nothing when it had not failed.
  static void Cleared(std::string_view what, std::string_view done);
  // Each failure still going that repeated: "what: why (N attempts failed)". Forgets them.
  static void Flush();
};

}  // namespace eng
