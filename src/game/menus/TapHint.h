#pragma once
// The first-run hint: "TAP TO TURN" with a tapping hand over the pool, shown while a run is
// on until the player turns the character by a tap for the first time; that is stored,
// so the hint never comes back. Draws nothing that catches a tap. Its words sit under the
// lower gate on any window shape, never over the character waiting there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
}  // namespace eng
class CharController;
class StatePersister;

class TapHint : public eng::Component {
 public:
  // ---- scene configuration
  eng::Ref<CharController> _character;
  eng::Ref<eng::GameObject> _hint;  // the hint's visuals
  eng::Ref<eng::GameObject> _words;  // the part kept under the gate
  eng::Ref<eng::GameObject> _gate;   // the lower gate
  float _gapBelowGate = 0.5f;        // world units from the gate's centre to the words' top

  bool shown() const { return _shown; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void TurnedByTap();
  StatePersister* sp() const;

  bool _shown = false;
  uint64_t _listener = 0;
  eng::Ref<eng::Camera> _camera;  // the main camera, found once: finding it walks every component
};
