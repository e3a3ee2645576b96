/*
 * Decides whether a pointer could press a button right now and, if so, injects a tap at its
 * centre, so the press goes through the engine's input and not straight to the button. The calls
 * that take a name resolve it to a button first, then share CheckPressButton with those that
 * already have one. The first failed check decides the refusal, and the raycast comes last because
 * it needs a centre that lies on the screen.
 */
#include "session/UiPress.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventHandlers.h"

namespace brinewick {
namespace {

// The first object of that name, active ones first.
eng::GameObject* FindByName(eng::Engine& engine, std::string_view name, bool& active) {
  if (eng::GameObject* obj = engine.Find(name)) {
    active = true;
    return obj;
  }
  active = false;
  return engine.FindAny(name);  // none of that name is active: the first is an inactive one
}

eng::UiButton* ButtonOf(eng::GameObject& obj) {
  // The object's own button wins over one in its children, so the name may be that of a button or
  // of an object wrapped around it.
  if (auto* b = obj.GetComponent<eng::UiButton>()) return b;
  return obj.GetComponentInChildren<eng::UiButton>();
}

// The component that would get the pointer events at this hit: the same rule the event
// system uses (nearest active, enabled pointer handler at or above it).
eng::Component* HandlerAt(eng::GameObject* hit) {
  // Climbs from the hit towards the root, so a hit on a caption inside a button still finds the
  // button. A null hit gives null.
  for (eng::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled() && !c->IsDestroyPending() && dynamic_cast<eng::UiPointerHandler*>(c.get()))
        return c.get();
  return nullptr;
}

PressCheck Refuse(const char* reason, std::string detail) {
  PressCheck r;
  r.refusal = reason;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

PressCheck CheckPress(eng::Engine& engine, std::string_view name) {
  if (engine.applicationPaused()) return Refuse("paused", "the application is paused");
  bool active = false;
  eng::GameObject* obj = FindByName(engine, name, active);
  if (!obj) return Refuse("missing", "no object has that name");
  if (!active) return Refuse("hidden", "the object is inactive");

  eng::UiButton* button = ButtonOf(*obj);
  // Stopped here because CheckPressButton takes a reference and cannot be handed a null.
  if (!button) return Refuse("disabled", "no enabled button on it");
  return CheckPressButton(engine, *button);
}

PressCheck CheckPressButton(eng::Engine& engine, eng::UiButton& target) {
  // Checked again because PressButton gets here without passing through CheckPress.
  if (engine.applicationPaused()) return Refuse("paused", "the application is paused");
  eng::UiButton* button = &target;
  if (!button->isActiveAndEnabled()) return Refuse("disabled", "no enabled button on it");
  if (!button->interactable()) return Refuse("disabled", "its button is not interactable");

  auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
  if (!rect) return Refuse("covered", "its button has no rect to aim at");
  eng::Vec2 centre = rect->screenCenter();
  const eng::ScreenInfo& screen = engine.screen();
  // The edges count as on the screen: at a width of 540, a centre at 540 passes and one at 541 is
  // refused.
  if (centre.x < 0 || centre.y < 0 || centre.x > float(screen.width) || centre.y > float(screen.height))
    return Refuse("hidden", "its centre is off the screen");

  eng::GameObject* hit = engine.System<eng::UIEventSystem>().Raycast(centre);
  // Compares the handler, not the object hit: the button's own image or label may be what the ray
  // meets, but a panel lying over it leads to another handler or to none.
  if (HandlerAt(hit) != button)
    return Refuse("covered", hit ? "'" + hit->name() + "' is on top of it" : "nothing under its centre takes the pointer");

  PressCheck ok;
  ok.point = centre;
  return ok;
}

// True means a tap was injected at the checked point, not that the button has acted on it. Unlike
// Press, a refusal here writes no log or trace line.
bool PressButton(eng::Engine& engine, eng::UiButton& button) {
  PressCheck check = CheckPressButton(engine, button);
  if (check.ok()) engine.input().InjectTap(check.point);
  return check.ok();
}

bool Press(eng::Engine& engine, std::string_view name) {
  eng::Engine::Scope scope(engine);  // its trace line is this engine's
  PressCheck check = CheckPress(engine, name);
  if (!check.ok()) {
    eng::Log::Info("press " + std::string(name) + ": ignored, " + check.detail);
    // The trace gets the short fixed reason, which scripts can match; the wording for people goes
    // to the log line above.
    eng::Trace::Emit("press-ignored").Add("target", name).Add("reason", check.refusal);
    return false;
  }
  engine.input().InjectTap(check.point);
  return true;
}

}  // namespace brinewick
