#pragma once
// A ghost: the path of an earlier run's character, step by step, for the game to draw
// beside the run being played. The game only reads it; the session side makes it, by
// playing the run's replay in a throwaway session on another thread (GhostMaker), so
// the game never links the session library and a run never waits on it.
//
// Which run a run races (GhostFileFor): a daily run of day D the day's ghost file (another
// player's run, fetched once D's board closed) if there is one, else the player's best of
// D; an endless run the player's best.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace replay {

struct GhostPoint {
  float x = 0, y = 0;  // the character's place in the field (the field root's space)
  int8_t facing = 1;   // +1 swimming up, -1 down
};

struct GhostPath {
  std::filesystem::path file;  // the replay it was made from
  int charIndex = 0;           // the character that run showed
  int score = 0;
  uint32_t biteStep = 0;         // the replay's death step
  GhostPoint bite;               // where it was bitten
  std::vector<GhostPoint> steps;  // steps[k]: at the end of step k, for k = 0..biteStep

  // Where it is at the end of this step: the start before it, the bite after its end.
  const GhostPoint& At(int64_t step) const;
};

// What the game asks of whoever makes ghosts. Called on the game's thread.
class GhostSource {
 public:
  enum class State { Making, Ready, Failed };
  struct Look {
    State state = State::Making;
    std::shared_ptr<const GhostPath> path;  // set when Ready
  };
  virtual ~GhostSource() = default;
  // Starts making this file's ghost unless it is made or being made from the file as it
  // is now; returns at once.
  virtual void Prepare(const std::filesystem::path& file) = 0;
  // This file's ghost as it stands (Failed was logged once, by the maker).
  virtual Look Find(const std::filesystem::path& file) = 0;
};

// The engine's ghost maker (Engine::State); none in a session that races no ghosts.
struct GhostSourceSlot {
  std::shared_ptr<GhostSource> source;
};

// The replay a run of `day` races ("" for the endless mode); nullopt when the file the
// rules pick is not there.
std::optional<std::filesystem::path> GhostFileFor(const std::filesystem::path& dataDir, const std::string& day);

}  // namespace replay
