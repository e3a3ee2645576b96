#pragma once
// The bot's one decision in a run: turn now or keep going.
//
// The character runs up or down its column at a steady speed and turns at the gates;
// sharks cross in straight lines. Each frame the bot plays futures forward for a short
// horizon: keep going, or turn once at a later moment. While one of them stays clear it
// does not tap; otherwise it turns now if that keeps it clear longer. So it goes as far
// as it safely can and lets the gates turn it the rest of the time.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace brinewick {

struct DodgeBody {
  eng::Vec2 centre;
  eng::Vec2 half;      // half extents of its box
  eng::Vec2 velocity;  // world units per second
};

struct DodgeScene {
  DodgeBody character;  // only its vertical velocity counts
  std::vector<DodgeBody> sharks;
  // Heights where the gates turn the character, once known.
  std::optional<float> upperTurn, lowerTurn;
};

struct DodgeTuning {
  float horizon = 1.0f;    // seconds looked ahead
  float step = 1.0f / 60;  // seconds per simulated step
  float reaction = 0.15f;  // spacing of the later turns tried
  // Bodies as the bot judges them: a little smaller than they are, so it takes close
  // calls and loses some, as a player does, and a run ends after a few coins.
  float sizeJudgement = 0.8f;
};

// Seconds until the character first touches a shark when it turns at turnAt (negative:
// never), or tuning.horizon when it stays clear that long.
float TimeToHit(const DodgeScene& scene, float turnAt, const DodgeTuning& tuning = {});

bool ShouldTurn(const DodgeScene& scene, const DodgeTuning& tuning = {});

// False when the shark cannot touch the character within the horizon whatever the
// character does: across it, it stays too far to the side (by a margin far above float
// rounding). Leaving such sharks out changes no TimeToHit and no ShouldTurn.
bool CanReach(const DodgeBody& character, const DodgeBody& shark, const DodgeTuning& tuning = {});

}  // namespace brinewick
