// brinewick-board's command line: a bad one exits 2 with one line naming the fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "replay/SimulationId.h"

namespace {

// The arguments pass through the shell, so quotes in them are shell quotes. Standard error is
// merged into the output, which is read to its end before pclose yields the exit status.
std::pair<int, std::string> RunBoard(const std::string& args) {
  FILE* p = popen((std::string(BOARD_EXE) + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  return {WEXITSTATUS(pclose(p)), out};
}

TEST(BoardMain, RefusesABadCommandLineWithOneLine) {
  struct Case {
    std::string args;
    std::string line;
  };
  // Rows that test another option also name a verifier, since a missing one is a fault of its own,
  // as the first row shows. In the consumer row the shell strips the single quotes and the program
  // receives a"b.
  const std::vector<Case> cases = {
      {"--worker", "brinewick-board: choose a verifier with --verifier (game, or tally: the stand-in test format)"},
      {"--verifier chess", "brinewick-board: unknown verifier 'chess'"},
      {"--verifier game --worker --simulations 0123456789abcdef",
       std::string("brinewick-board: this worker verifies only simulation ") + replay::kSimulationId},
      {"--verifier tally --redis nowhere", "brinewick-board: bad or missing value for --redis"},
      {"--verifier tally --max-body 12", "brinewick-board: bad or missing value for --max-body"},
      {"--verifier tally --worker --consumer 'a\"b'", "brinewick-board: bad or missing value for --consumer"},
      {"--verifier tally --worker --jobs 0", "brinewick-board: bad or missing value for --jobs"},
      {"--verifier tally --frobnicate", "brinewick-board: unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    auto [status, out] = RunBoard(c.args);
    EXPECT_EQ(status, 2) << c.args;
    // Only the first line is compared. Output with no line break is taken whole, because find then
    // returns npos.
    EXPECT_EQ(out.substr(0, out.find('\n')), c.line) << c.args;
  }
  // Help is not a fault, so it exits 0.
  EXPECT_EQ(RunBoard("--help").first, 0);
}

}  // namespace
