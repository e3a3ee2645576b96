#pragma once
// The --report summary, built only from the trace: while it lives it follows run-start,
// spawn, coin, death and end-screen lines, so it needs nothing from the game's classes.
// At exit the saved totals are read from the preferences store.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class TraceSinks;
}
namespace svc {
class PrefsStore;
}

namespace brinewick {

struct RunRecord {
  int n = 0;              // the game's count of runs in this launch
  std::string character;
  double startTime = 0;   // session seconds
  double endTime = -1;    // the death; -1 while the run lasts
  int score = 0;
  int sharks = 0;         // spawned during the run
  int coins = 0;          // coins caught
  int coinsEarned = 0;    // their worth (double coins count two)
  bool finished = false;  // the end-of-run screen showed
};

class RunReport {
 public:
  // only: follow that engine's lines alone (a replay watched in the window is another
  // engine); null follows every line.
  explicit RunReport(const eng::Engine* only = nullptr);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Public so tests can feed lines without a game.
  void OnTraceLine(std::string_view line);

  const std::vector<RunRecord>& runs() const { return runs_; }
  int finishedRuns() const { return finished_; }

  // sessionSeconds closes a run still going at exit.
  nlohmann::json ToJson(const svc::PrefsStore& store, double sessionSeconds) const;

 private:
  RunRecord* Current();

  int listener_ = 0;
  const eng::Engine* only_ = nullptr;
  eng::TraceSinks* sinks_;  // the engine's; null when it traces nowhere (nothing to follow)
  std::vector<RunRecord> runs_;
  int finished_ = 0;
  bool inRun_ = false;  // between run-start and death
};

// "-" is standard output. False when the target cannot be written.
bool WriteReport(const std::string& target, const nlohmann::json& report);

}  // namespace brinewick
