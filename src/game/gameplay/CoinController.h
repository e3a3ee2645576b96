#pragma once
// A collectable coin waiting in front of a gate. Shown, it is collected once by the first
// player contact and reports the catch; hidden, it ignores everything.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class CoinController : public eng::Component {
 public:
  // Drawn as a double coin; the amount scored is the game manager's business.
  bool doubleCoin = false;
  // The coin itself and the tag of the collector's collider.
  eng::Event<CoinController*, std::string> OnCoinCatched;

  void Show();
  void Hide();
  void Catched();

  bool activeAndVisible() const { return _activeAndVisible; }

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 private:
  eng::Animator* anim();

  eng::Ref<eng::Animator> _anim;
  bool _activeAndVisible = false;
};
