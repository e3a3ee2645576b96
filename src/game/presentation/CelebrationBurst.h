#pragma once
// A burst of particles from its object's centre: a ring of small sprites that fly out,
// shrink and fade, then go. Each Play starts a new ring; the old one finishes by itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"

class CelebrationBurst : public eng::Component {
 public:
  // ---- scene configuration
  eng::Template _particle;            // must carry a UiImage
  std::vector<std::string> _sprites;  // used in turn; empty keeps the template's
  int count = 16;
  float distance = 440;  // canvas units at the end of the flight
  float flightTime = 0.9f;

  void Play();
  int played() const { return _played; }

 private:
  int _played = 0;
  eng::Random _random{29};  // its own, so a burst never shifts the game's random numbers
};
