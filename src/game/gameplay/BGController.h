#pragma once
// The pool's two-colour water: a random palette pair at scene start and after every run,
// a hidden look and back, and a vertical scroll offset.
// (The game manager relies on ChangeColor; the rest comes with the background's change.)
#include "engine/Component.h"

class BGController : public eng::Component {
 public:
  // Picks a random pair of the palette, applies it (at once or over the change time)
  // and returns its index.
  int ChangeColor(bool instant);
};
