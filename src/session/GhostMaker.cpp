/*
 * Turns replay files into the paths ghosts follow, by playing each one again on a worker thread.
 * Prepare stamps the file, retires jobs no longer wanted and starts a thread on MakeGhostPath,
 * which steps a ReplaySession to its end while Sample stores a point for each step of the run. The
 * worker puts path and state into its job under the mutex, where Find reads them. A retired job
 * keeps its thread until a later Prepare or Stop joins it.
 */
#include "session/GhostMaker.h"

#include <chrono>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/Toolbox.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/RunRecorder.h"
#include "game/state/StatePersister.h"
#include "replay/SimulationId.h"
#include "session/ReplaySession.h"

namespace fs = std::filesystem;

namespace brinewick {
namespace {

// The file as it is now: a new best written over it is another ghost.
std::string StampOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // A file whose size cannot be read gets a fixed stamp, so asking again starts no second job
  // until it can be.
  if (ec) return "missing";
  const auto changed = fs::last_write_time(file, ec);
  return std::to_string(size) + "@" + std::to_string(static_cast<long long>(changed.time_since_epoch().count()));
}

// Behind the game's own thread when the cores are few: a ghost may be late, a frame not.
void LowerThisThread() {
#ifdef __linux__
  ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
#endif
}

// The character's place at the end of the step the session just ran.
void Sample(ReplaySession& play, eng::Ref<CharController>& ch, replay::GhostPath& path) {
  eng::Engine& engine = play.session().engine();
  eng::Engine::Scope scope(engine);
  const replay::RunRecorder& recorder = engine.System<replay::RunRecorder>();
  // nextStep is one past the step just run. Once the run is over its death step is used instead,
  // and -1 means there was no run to sample.
  int64_t step = recorder.nextStep() - 1;
  if (!recorder.inRun()) step = recorder.lastRun() ? int64_t(recorder.lastRun()->deathStep) : -1;
  if (!ch) ch = engine.FindObjectOfType<CharController>();
  if (step < 0 || !ch) return;
  if (path.steps.empty())
    if (Toolbox* tb = Toolbox::Instance(); tb && tb->statePersister) path.charIndex = tb->statePersister->currentCharType;
  const eng::Vec3 at = ch->transform().localPosition();
  const replay::GhostPoint point{at.x, at.y, int8_t(ch->movingDirection() > 0 ? 1 : -1)};
  // Steps passed without a sample repeat the last point, or this one if there is none: a first
  // sample at step 2 makes the size 3 and fills steps 0 and 1.
  if (path.steps.size() <= size_t(step)) path.steps.resize(size_t(step) + 1, path.steps.empty() ? point : path.steps.back());
  path.steps[size_t(step)] = point;
}

}  // namespace

std::shared_ptr<replay::GhostPath> MakeGhostPath(const fs::path& file, eng::Settings settings,
                                                 const std::atomic<bool>& cancel, std::string& error) {
  std::optional<replay::Replay> r = replay::LoadReplay(file, error);
  if (!r) return nullptr;
  if (r->simulation != replay::kSimulationId) {
    error = "recorded by simulation " + r->simulation + ", this game is " + replay::kSimulationId;
    return nullptr;
  }
  // A ghost's session asks nothing of the network: it only plays the run again.
  for (const char* key : {"board.url", "remote.url", "time.ntp-servers"}) settings.SetCommandLine(key, "");
  auto path = std::make_shared<replay::GhostPath>();
  path->file = file;
  path->score = r->score;
  path->biteStep = r->deathStep;
  eng::LogQuietThread quiet;
  ReplaySession play(*r);
  play.SetTrace(nullptr);
  play.SetSettings(&settings);
  play.SetStopAtDeath(true);
  if (!play.Boot()) {
    error = play.refused().empty() ? "the game did not boot to play it" : play.refused();
    return nullptr;
  }
  eng::Ref<CharController> ch;
  while (play.phase() != ReplaySession::Phase::Done) {
    if (cancel) {
      error = "stopped";
      return nullptr;
    }
    play.Step();
    // The phase is read after Step, so the step that dies and turns it to Done is sampled too; the
    // path would otherwise lack its last point.
    if (play.phase() != ReplaySession::Phase::Menus) Sample(play, ch, *path);
  }
  if (!play.reproduced()) {
    error = "it does not play as recorded" + (play.stateMismatch().empty() ? "" : " (" + play.stateMismatch() + ")");
    return nullptr;
  }
  // Steps count from 0, so a bite at step 600 needs 601 points.
  if (path->steps.size() != size_t(path->biteStep) + 1) {
    error = "its run was not followed to its bite";
    return nullptr;
  }
  path->bite = path->steps.back();
  return path;
}

void GhostMaker::Prepare(const fs::path& file) {
  const std::string key = file.string();
  const std::string stamp = StampOf(file);
  std::lock_guard<std::mutex> guard(mutex_);
  if (stopped_) return;
  ReapRetired();
  // An unchanged file keeps its job even when that failed, so a bad replay is not played again on
  // each call.
  if (auto it = jobs_.find(key); it != jobs_.end() && it->second->stamp == stamp) return;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    // Another file's job that still runs is the ghost of a run that will not come.
    if (it->first == key || !it->second->done) {
      Retire(it->second);
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  auto job = std::make_shared<Job>();
  job->file = file;
  job->stamp = stamp;
  jobs_[key] = job;
  eng::Settings settings = settings_;
  // The thread holds its own reference to the job, which therefore outlives being erased from the
  // map.
  job->thread = std::thread([this, job, settings = std::move(settings)]() mutable {
    LowerThisThread();
    std::string error;
    std::shared_ptr<replay::GhostPath> path = MakeGhostPath(job->file, std::move(settings), job->cancel, error);
    if (!path && !job->cancel)
      eng::Log::Warning("ghost: no ghost from " + job->file.filename().string() + ": " + error);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->path = std::move(path);
      job->state = job->path ? State::Ready : State::Failed;
    }
    // Set last, after the lock is released: ReapRetired joins done threads while holding the
    // mutex, and would deadlock with a worker that still had to take it.
    job->done = true;
  });
}

replay::GhostSource::Look GhostMaker::Find(const fs::path& file) {
  std::lock_guard<std::mutex> guard(mutex_);
  auto it = jobs_.find(file.string());
  if (it == jobs_.end()) return {stopped_ ? State::Failed : State::Making, nullptr};
  return {it->second->state, it->second->path};
}

// Called with the mutex held. It does not join, as the thread may be in the middle of a step.
void GhostMaker::Retire(std::shared_ptr<Job> job) {
  job->cancel = true;
  retired_.push_back(std::move(job));
}

void GhostMaker::ReapRetired() {
  for (auto it = retired_.begin(); it != retired_.end();) {
    if ((*it)->done) {
      (*it)->thread.join();
      it = retired_.erase(it);
    } else {
      ++it;
    }
  }
}

// Joins only after releasing the mutex, which the workers need to store their results. Jobs stay
// in the map for Find, and the joinable test lets the destructor call this again.
void GhostMaker::Stop() {
  std::vector<std::shared_ptr<Job>> all;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopped_ = true;
    for (auto& [key, job] : jobs_) {
      job->cancel = true;
      all.push_back(job);
    }
    for (auto& job : retired_) all.push_back(job);
    retired_.clear();
  }
  for (auto& job : all)
    if (job->thread.joinable()) job->thread.join();
}

// Retired jobs count as running until done. The lock is dropped before each sleep so that workers
// can finish.
bool GhostMaker::WaitIdle(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    bool idle = true;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      for (auto& [key, job] : jobs_) idle = idle && job->done;
      for (auto& job : retired_) idle = idle && job->done;
    }
    if (idle) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace brinewick
