#pragma once
// The ghosts a session's game races (replay::GhostSource): each replay played again in a
// ReplaySession of its own (a scratch folder, no trace, its own settings, no board or
// time server), on a worker thread, its character's place taken at every step of the
// run. The game asks from its thread and never waits: Prepare starts a job, Find says
// how it stands.
//
// Rules:
// - One job a file, kept with the file's size and time of change: a file changed since
//   (a new best) is made again; a job for another file stops the one running (the game
//   races one ghost at a time).
// - A file that does not load, of another simulation id, or that does not play as
//   recorded gives no ghost and one log line.
// - Stop (and the destructor) stops every job between two of its steps and waits for it.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Settings.h"
#include "game/replay/GhostPath.h"

namespace brinewick {

class GhostMaker final : public replay::GhostSource {
 public:
  // Each job reads a copy of these settings, taken when it is asked for.
  explicit GhostMaker(const eng::Settings& settings) : settings_(settings) {}
  ~GhostMaker() override { Stop(); }
  GhostMaker(const GhostMaker&) = delete;
  GhostMaker& operator=(const GhostMaker&) = delete;

  void Prepare(const std::filesystem::path& file) override;
  Look Find(const std::filesystem::path& file) override;
  void Stop();
  // For tests: true once no job runs, false when `seconds` pass first.
  bool WaitIdle(double seconds);

 private:
  struct Job {
    std::filesystem::path file;
    std::string stamp;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    State state = State::Making;  // under the maker's mutex
    std::shared_ptr<const replay::GhostPath> path;
    std::thread thread;
  };
  void Retire(std::shared_ptr<Job> job);
  void ReapRetired();

  const eng::Settings& settings_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Job>> jobs_;
  std::vector<std::shared_ptr<Job>> retired_;  // stopped, their threads not yet joined
  bool stopped_ = false;
};

// One replay's ghost, played in a throwaway session with these settings; null with the
// reason in `error` when it cannot be made. `cancel` stops it between two steps.
std::shared_ptr<replay::GhostPath> MakeGhostPath(const std::filesystem::path& file, eng::Settings settings,
                                                 const std::atomic<bool>& cancel, std::string& error);

}  // namespace brinewick
