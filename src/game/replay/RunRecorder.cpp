#include "game/replay/RunRecorder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/Toolbox.h"
#include "game/presentation/SoundManager.h"
#include "game/replay/ReplayFiles.h"
#include "game/state/DailyChallenge.h"
#include "replay/Daily.h"
#include "replay/ReplayFormat.h"
#include "replay/SimulationId.h"
#include "game/state/StatePersister.h"
#include "services/BoardClient.h"
#include "services/Platform.h"
#include "services/PrefsStore.h"
#include "services/RemoteValues.h"

namespace replay {
namespace {

// Remote values a run reads (the after-run chest's rhythm); the rest are the menus'.
constexpr const char* kRunRemoteKeys[] = {"SessionToShowEndGameChest"};

// The score of the player's kept best of the run's day, when it was played on the same
// seed (a best on the date's seed is no best on the board's); 0 without one.
int32_t DayBestOnSeed(const std::filesystem::path& dataDir, const Replay& run) {
  std::string error;
  const std::filesystem::path path = DayBestPath(dataDir, run.day);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 0;
  const std::optional<Replay> best = LoadReplay(path, error);
  if (!best) {
    eng::Log::Warning("Replay: the day's best cannot be read (" + error + "); the run counts as a new best");
    return 0;
  }
  return best->daySeed == run.daySeed ? best->score : 0;
}

StatePersister* Persister() {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->statePersister.Get() : nullptr;
}

SoundManager* Sounds() {
  Toolbox* tb = Toolbox::Instance();
  return tb ? tb->soundManager.Get() : nullptr;
}

}  // namespace

StateHash RunRecorder::HashState() const {
  StateHash h;
  h.bodies = engine_.System<eng::Physics2D>().PositionHash();
  const eng::Random::State rs = engine_.random().state();
  uint32_t r = 2166136261u;
  for (uint32_t v : {rs.x, rs.y, rs.z, rs.w})
    for (int i = 0; i < 4; ++i) r = (r ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
  h.random = r;
  if (const MainGameManager* gm = gm_.Get()) h.score = gm->currentScore;
  if (StatePersister* sp = Persister()) h.coins = sp->TotalCoins();
  return h;
}

void RunRecorder::OnAnimate(const eng::Time& time) {
  if (!inRun_ || !current_) return;
  const int64_t step = time.frameCount - startFrame_;
  if (step > 0 && step % kStepsPerSecond == 0) current_->seconds.push_back(HashState());
}

// Counts the frame after the current one: started at frame 100 and now at 160, it gives 61.
// Outside a run it is -1.
int64_t RunRecorder::nextStep() const { return inRun_ ? engine_.time().frameCount + 1 - startFrame_ : -1; }

Replay RunRecorder::Capture(MainGameManager& gm) const {
  Replay r;
  r.simulation = kSimulationId;
  // Who plays it, from its first moment: the board credits the run to that key alone.
  if (const svc::Platform* platform = svc::Platform::CurrentOrNull(); platform && platform->board)
    r.player = platform->board->PlayerId();
  r.bootSeed = bootSeed;
  r.clock = engine_.time();
  r.fixedAccumulator = engine_.fixedAccumulator();
  r.random = engine_.random().state();
  if (StatePersister* sp = Persister()) {
    GameStart& g = r.game;
    g.totalCoins = sp->TotalCoins();
    g.bestScore = sp->BestScore();
    g.gamesPlayed = sp->GamesPlayed();
    g.sessionInDay = sp->sessionInDay;
    g.charIndex = sp->CurrentCharIndex();
    g.doubleCoins = sp->DoubleCoinsEnabled();
    g.taptic = sp->TapticEnabled();
    g.sound = sp->SoundEnabled();
    g.music = sp->MusicEnabled();
    g.tapHintDone = sp->TapHintDone();
    r.remote.emplace_back(kRunRemoteKeys[0], sp->SessionToShowEndGameChest());
  }
  r.game.spawnIntervalStepIn = gm.timeToChangeSpawnTime();
  r.game.prevSharkKind = gm.prevSharkType();
  if (SoundManager* sm = Sounds()) r.game.evilSoundIn = sm->timeToEvilSound();
  if (CharController* ch = gm._charController.Get()) r.game.turnSoundCount = ch->charSoundCounter();
  return r;
}

void RunRecorder::Apply(const Replay& r, MainGameManager& gm, bool live) {
  // A live session's clock may go back here: what is pending keeps its time left.
  engine_.SetClock(r.clock);
  engine_.SetFixedAccumulator(r.fixedAccumulator);
  engine_.random().SetState(r.random);
  const GameStart& g = r.game;
  // Straight into the store: the setters would trace, save and report to the board.
  if (svc::PrefsStore* store = svc::Platform::CurrentOrNull() ? svc::Platform::Current().prefs.get() : nullptr) {
    store->SetInt(StatePersister::kTotalScorePrefsKey, g.totalCoins);
    store->SetInt(StatePersister::kBestScorePrefsKey, g.bestScore);
    store->SetInt(StatePersister::kGamesPlayedPrefsKey, g.gamesPlayed);
    store->SetInt(StatePersister::kCurrentCharIndexPrefsKey, g.charIndex);
    store->SetBool(StatePersister::kDoubleCoinsPrefsKey, g.doubleCoins);
    store->SetBool(StatePersister::kVibroEnabledPrefsKey, g.taptic);
    store->SetBool(StatePersister::kSoundEnabledPrefsKey, g.sound);
    store->SetBool(StatePersister::kMusicEnabledPrefsKey, g.music);
    store->SetBool(StatePersister::kTapHintDonePrefsKey, g.tapHintDone);
  }
  if (StatePersister* sp = Persister()) sp->sessionInDay = g.sessionInDay;
  // A live daily run reads the day's values through DailyChallenge; the player's own
  // remote values stay for the menus.
  if (svc::Platform* platform = svc::Platform::CurrentOrNull(); !live && platform && platform->remote) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : r.remote) doc[key] = value;
    platform->remote->LoadDocument(doc.dump());
  }
  gm.RestoreSpawnerCarry(g.spawnIntervalStepIn, g.prevSharkKind);
  if (SoundManager* sm = Sounds()) sm->SetTimeToEvilSound(g.evilSoundIn);
  if (CharController* ch = gm._charController.Get()) ch->SetCharSoundCounter(g.turnSoundCount);
}

void RunRecorder::RunStarting(MainGameManager& gm) {
  DailyChallenge& daily = engine_.System<DailyChallenge>();
  std::string day;
  uint64_t daySeed = 0;
  if (playing_) {
    if (playedOnce_) {
      // A replay session plays its one run; another would be a run nobody recorded.
      eng::Log::Warning("Replay: a second run started in a replay session; it is not recorded");
    } else {
      Apply(*playing_, gm, false);
      playedOnce_ = true;
    }
    day = playing_->day;
    daySeed = playing_->daySeed;
  } else if (daily.on()) {
    // The day's start over the live one: the player's own fields stay theirs.
    const DailyChallenge::RunStart start = daily.TakeRunStart();
    Replay r = Capture(gm);
    ApplyDailyStart(r, start.day, start.seed);
    Apply(r, gm, true);
    day = start.day;
    daySeed = start.seed;
  } else {
    daily.EndlessRunStarting();
  }
  current_ = Capture(gm);
  current_->day = day;
  current_->daySeed = daySeed;
  gm_ = &gm;
  startFrame_ = engine_.time().frameCount;
  inRun_ = true;
  finished_ = false;
  pausedAfter_ = -1;
}

void RunRecorder::Tapped() {
  if (!inRun_ || !current_) return;
  uint32_t step = uint32_t(engine_.time().frameCount - startFrame_);
  // A second tap in the same step is dropped. That keeps the steps strictly rising, which ReadBody
  // demands and the difference coding relies on.
  if (current_->taps.empty() || current_->taps.back() < step) current_->taps.push_back(step);
}

void RunRecorder::Paused(bool paused) {
  if (!inRun_ || !current_) return;
  if (paused) {
    // Only remembered for now; the entry is added on resume, when its time is known. A pause at
    // frame 160 of a run begun at frame 100 is stored as step 60, and a resume with no pause
    // before it adds nothing.
    pausedAfter_ = engine_.time().frameCount - startFrame_;
  } else if (pausedAfter_ >= 0) {
    current_->pauses.push_back({uint32_t(pausedAfter_), engine_.time().realtimeSinceStartup});
    pausedAfter_ = -1;
  }
}

void RunRecorder::RunEnded(int score) {
  if (!inRun_ || !current_) return;
  inRun_ = false;
  finished_ = true;
  current_->score = score;
  current_->deathStep = uint32_t(engine_.time().frameCount - startFrame_);
  // A death on a whole second, before step 6 of its frame: that second's state is the death's.
  while (current_->seconds.size() < current_->deathStep / kStepsPerSecond) current_->seconds.push_back(HashState());
  lastRun_ = std::move(current_);
  current_.reset();
  if (writing_ && !playing_)
    if (svc::Platform* platform = svc::Platform::CurrentOrNull(); platform && !platform->dataDir.empty()) {
      const Replay& run = *lastRun_;
      // Read before KeepRun replaces it: the best of the day this run has to beat.
      const int32_t dayBest = run.day.empty() ? 0 : DayBestOnSeed(platform->dataDir, run);
      KeepRun(platform->dataDir, run);
      // Only a new best: the board keeps a player's best, anything less would be work for nothing.
      std::string board;
      if (run.day.empty() && run.score > run.game.bestScore)
        board = svc::kGlobalBoard;
      else if (!run.day.empty() && run.score > dayBest && engine_.System<DailyChallenge>().MaySubmit(run))
        board = DailyBoardName(run.day);
      if (platform->board && !board.empty()) {
        const std::vector<uint8_t> bytes = EncodeReplay(run);
        if (platform->board->Submit(board, platform->board->DisplayName(), bytes))
          eng::Log::Info("board: queued a new best of " + std::to_string(run.score) + " on " + board);
      }
    }
  if (onRunFinished) onRunFinished(*lastRun_);
}

}  // namespace replay
