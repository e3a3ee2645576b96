#pragma once
// Small builders for the front-end's UI objects: a rect, an image, a label, a button,
// and a click bound to a component's named operation (the way the scene binds them).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/BtnScaleScript.h"
#include "game/presentation/PressHitArea.h"
#include "game/presentation/ScrollBtnScript.h"
#include "scenes/Scenes.h"

class ChestNodeController;
class StartUIController;

namespace scenes::ui {

// The prize chest popup, hidden, under the front-end (FrontEndChestBuilder.cpp).
ChestNodeController* BuildChestPopup(eng::Scene& scene, eng::GameObject* parent, StartUIController* ui);
// A full-window backdrop's bubbles, tinted as tintedBy is (BackdropBubbles.cpp).
void AddBackdropBubbles(eng::Scene& scene, eng::GameObject* backdrop, eng::UiImage* tintedBy);

inline constexpr eng::Vec2 kCentre{0.5f, 0.5f};

// Anchored at one point of the parent (the centre unless told), pivot in the middle.
inline eng::GameObject* Rect(eng::Scene& scene, std::string name, eng::GameObject* parent, eng::Vec2 position,
                             eng::Vec2 size, eng::Vec2 anchor = kCentre) {
  eng::GameObject* obj = scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  auto* rt = obj->AddComponent<eng::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return obj;
}

// Covers the parent.
inline eng::GameObject* Stretch(eng::Scene& scene, std::string name, eng::GameObject* parent) {
  eng::GameObject* obj = scene.CreateObject(std::move(name), &parent->transform());
  auto* rt = obj->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return obj;
}

inline eng::UiImage* Image(eng::GameObject* obj, std::string sprite, eng::Color color = eng::Color::White(),
                           bool catchesPointer = true) {
  auto* image = obj->AddComponent<eng::UiImage>();
  image->sprite = std::move(sprite);
  image->SetColor(color);
  image->raycastTarget = catchesPointer;
  return image;
}

inline eng::UiText* Label(eng::Scene& scene, std::string name, eng::GameObject* parent, eng::Vec2 position,
                          eng::Vec2 size, std::string text, float fontSize,
                          eng::UiAlignment alignment = eng::UiAlignment::MiddleCenter) {
  auto* label = Rect(scene, std::move(name), parent, position, size)->AddComponent<eng::UiText>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->raycastTarget = false;
  label->fontName = kDisplayFont;
  label->SetText(std::move(text));
  return label;
}

// A title or heading: the same face, centred.
inline eng::UiText* Heading(eng::Scene& scene, std::string name, eng::GameObject* parent, eng::Vec2 position,
                            eng::Vec2 size, std::string text, float fontSize) {
  return Label(scene, std::move(name), parent, position, size, std::move(text), fontSize);
}

// A burst's particle: a small sprite that catches no pointer.
inline eng::Template BurstParticle() {
  return {"BurstParticle", [](eng::GameObject& obj) {
            obj.AddComponent<eng::RectTransform>()->SetSizeDelta({72, 72});
            Image(&obj, "ui_spark", eng::Color::White(), false);
          }};
}
inline const std::vector<std::string>& BurstSprites() {
  static const std::vector<std::string> sprites{"ui_spark", "ui_confetti_pink", "ui_spark", "ui_confetti_teal"};
  return sprites;
}

inline eng::UiButton* Button(eng::Scene& scene, std::string name, eng::GameObject* parent, eng::Vec2 position,
                             eng::Vec2 size, std::string sprite, eng::Vec2 anchor = kCentre) {
  eng::GameObject* obj = Rect(scene, std::move(name), parent, position, size, anchor);
  Image(obj, std::move(sprite));
  return obj->AddComponent<eng::UiButton>();
}

// A click calls the operation by name, as a timed call or an animation event would.
inline void Bind(eng::UiButton* button, eng::Component* target, std::string operation) {
  eng::Ref<eng::Component> ref(target);
  button->onClick.Add([ref, op = std::move(operation)] {
    if (eng::Component* c = ref.Get()) c->CallOperation(op);
  });
}

// Press feedback on every button under root, hidden ones included, that has none yet: it
// squashes while held and springs back, its hit area kept at rest size. Buttons that
// stretch over their parent (dimmed backgrounds that close a popup) stay still.
inline constexpr float kPressSquash = 0.9f;
inline void AddPressFeedback(eng::GameObject* root) {
  std::vector<eng::GameObject*> pending{root};
  while (!pending.empty()) {
    eng::GameObject* obj = pending.back();
    pending.pop_back();
    if (!obj) continue;
    for (eng::Transform* child : obj->transform().children()) pending.push_back(&child->gameObject());
    auto* rt = obj->GetComponent<eng::RectTransform>();
    if (!obj->GetComponent<eng::UiButton>() || !rt || !(rt->anchorMin() == rt->anchorMax())) continue;
    if (obj->GetComponent<BtnScaleScript>() || obj->GetComponent<ScrollBtnScript>()) continue;
    auto* feedback = obj->AddComponent<BtnScaleScript>();
    feedback->_objectsToScale = {obj};
    feedback->_scaleOffset = kPressSquash;
    obj->AddComponent<PressHitArea>();
  }
}

// Clips of the menu animators: shown on entry, scaled in; scaled out, then hidden.
inline std::shared_ptr<eng::AnimationClip> AppearClip(std::string name, std::string_view path, float length,
                                                      float fromScale) {
  auto clip = std::make_shared<eng::AnimationClip>(std::move(name), length);
  clip->AddActiveKey(path, 0, true);
  clip->AddScaleKey(path, 0, eng::Vec3::One() * fromScale);
  clip->AddScaleKey(path, length, eng::Vec3::One());
  return clip;
}
inline std::shared_ptr<eng::AnimationClip> DisappearClip(std::string name, std::string_view path, float length,
                                                         float toScale) {
  auto clip = std::make_shared<eng::AnimationClip>(std::move(name), length);
  clip->AddActiveKey(path, 0, true);
  clip->AddActiveKey(path, length, false);
  clip->AddScaleKey(path, 0, eng::Vec3::One());
  clip->AddScaleKey(path, length, eng::Vec3::One() * toScale);
  return clip;
}

}  // namespace scenes::ui
