#pragma once
// --replay and --verify without a window.
#include <string>

#include "cli/Options.h"

namespace brinewick {

// Plays the replay headless: its trace, report and screenshot as a session's. Exit 0,
// or 2 (one line) when the file is bad.
int RunReplayHeadless(const Options& options);
// Exit 0 when the recorded score and death step come out again, 1 when not, 2 when the
// file is bad.
int VerifyReplay(const Options& options);

}  // namespace brinewick
