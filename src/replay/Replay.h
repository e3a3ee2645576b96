#pragma once
// What one run is a function of, and what it came to. A run steps at a fixed 1/60 s, so
// with the clocks, the generator and the values read at its first moment restored, the
// step numbers of its taps (and of any pause) make it happen again exactly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace replay {

// The game's own state a run starts from that outlives runs: counters a run reads or
// shows, the spawner's and the sound timer's carry-over, the chosen character.
struct GameStart {
  int32_t totalCoins = 0;
  int32_t bestScore = 0;
  int32_t gamesPlayed = 0;
  int32_t sessionInDay = 0;
  int32_t charIndex = 0;
  bool doubleCoins = false;
  bool taptic = false;
  bool sound = true;
  bool music = true;
  bool tapHintDone = false;       // the first-run hint shows until a tap turns
  float spawnIntervalStepIn = 1;  // seconds to the next change of the spawn interval
  int32_t prevSharkKind = -1;
  float evilSoundIn = 0;          // seconds to the next roar (it draws a random number)
  int32_t turnSoundCount = 1;     // turns since the character's own sound
};

struct Pause {
  uint32_t step = 0;        // after this step of the run the game went to the background
  double resumedAt = 0;     // realtimeSinceStartup when it came back
};

// The simulation's state at the end of a whole second of the run: a verifier that
// drifts can say when and in what.
struct StateHash {
  uint32_t bodies = 0;  // every collider's object position, in registration order
  uint32_t random = 0;  // the generator's state
  int32_t score = 0;
  int32_t coins = 0;    // the saved total, which a run's coins add to
  bool operator==(const StateHash&) const = default;
};

struct Replay {
  std::string simulation;   // the simulation id of the build that recorded it
  std::string player;       // who played it: 64 lowercase hex (their board key), or empty
  std::string day;          // a daily run: its UTC day, "YYYY-MM-DD"; empty for the endless mode
  uint64_t daySeed = 0;     // the day's seed its start was made from (replay/Daily.h)
  uint32_t bootSeed = 1;
  eng::Time clock;          // at the run's first moment, mid-frame
  double fixedAccumulator = 0;
  eng::Random::State random{1, 0, 0, 1};
  GameStart game;
  std::vector<std::pair<std::string, int32_t>> remote;  // remote values the run reads
  std::vector<uint32_t> taps;    // steps of the run (0: the frame it started in), rising
  std::vector<Pause> pauses;     // rising steps
  int32_t score = 0;
  uint32_t deathStep = 0;
  std::vector<StateHash> seconds;  // [k]: after step 60 * (k + 1), the end of second k + 1
};

}  // namespace replay
