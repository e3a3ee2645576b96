#include "session/ReplayBounds.h"

#include "engine/core/Time.h"
#include "game/state/Roster.h"
#include "signing/Utf8.h"

namespace brinewick {
namespace {

constexpr int32_t kSharkKinds = 3;            // grey, tiger, hammer
constexpr float kMaxSpawnCarry = 60;          // seconds: the spawner's and the roar's timers
constexpr int32_t kMaxCounter = 1'000'000'000;  // coins, best, games, turns

bool Counter(int32_t v) { return v >= 0 && v <= kMaxCounter; }

}  // namespace

std::string ReplayOutOfBounds(const replay::Replay& r) {
  const eng::Time game;  // the clock the game runs with
  const eng::Time& c = r.clock;
  if (c.timeScale != game.timeScale) return "the clock runs at a time scale the game never uses";
  if (c.fixedDeltaTime != game.fixedDeltaTime || c.maximumDeltaTime != game.maximumDeltaTime)
    return "the clock's fixed step or cap is not the game's";
  if (c.unscaledDeltaTime != float(1.0 / 60.0) || c.deltaTime != c.unscaledDeltaTime)
    return "the clock's frame is not 1/60 s";
  if (r.deathStep > kMaxRunSteps) return "the run is longer than any run can last";
  if (!svc::IsValidUtf8(r.simulation)) return "the simulation id is not UTF-8";
  const replay::GameStart& g = r.game;
  if (g.charIndex < 0 || size_t(g.charIndex) >= roster::DefaultRoster().size()) return "no such character";
  if (g.prevSharkKind < -1 || g.prevSharkKind >= kSharkKinds) return "no such shark kind";
  if (!Counter(g.totalCoins) || !Counter(g.bestScore) || !Counter(g.gamesPlayed) || !Counter(g.sessionInDay) ||
      !Counter(g.turnSoundCount) || !Counter(r.score))
    return "a count is out of range";
  if (!(g.spawnIntervalStepIn >= 0 && g.spawnIntervalStepIn <= kMaxSpawnCarry) ||
      !(g.evilSoundIn >= 0 && g.evilSoundIn <= kMaxSpawnCarry))
    return "a timer is out of range";
  for (const auto& [key, value] : r.remote)
    if (!svc::IsValidUtf8(key) || !Counter(value)) return "a remote value is not one the game reads";
  double resumed = c.realtimeSinceStartup;
  for (const replay::Pause& p : r.pauses) {
    if (p.step > r.deathStep || p.resumedAt < resumed) return "a pause is out of order";
    resumed = p.resumedAt;
  }
  return {};
}

}  // namespace brinewick
