/*
 * Builds clips key by key, plays them through an Animator on a small engine and looks at the
 * animated objects after each quarter-second frame. Tracks name their targets by a path of child
 * names, so the object tree and the paths have to agree. A clip gets its keys before PlayOnly
 * hands it over, and Step then samples it and writes to transforms, sprites, colours and active
 * flags. The last test covers keys and paths that do not fit.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// The single state is the first one added and so the default: the clip plays from the first Step
// with no transition or parameter.
eng::Animator* PlayOnly(eng::GameObject* obj, std::shared_ptr<const eng::AnimationClip> clip) {
  auto controller = std::make_shared<eng::AnimatorController>("test");
  controller->AddState("Only", std::move(clip));
  auto* animator = obj->AddComponent<eng::Animator>();
  animator->SetController(controller);
  return animator;
}

// A chest opening: the object slides, its body fades in and changes sprite, its lid
// turns black and switches off.
TEST(AnimatorClip, TracksAreSampledAtKnownTimes) {
  auto clip = std::make_shared<eng::AnimationClip>("open", 1.0f);
  clip->AddPositionKey("", 1, {10, -4, 0});  // keys may come in any order
  clip->AddPositionKey("", 0, {0, 0, 0});
  // A lone key holds for the whole clip, before its time as well as after it, so the scale is
  // already 2 on the frame at 0.25.
  clip->AddScaleKey("", 0.5f, {2, 2, 1});
  clip->AddSpriteKey("Body", 0, "closed");
  clip->AddSpriteKey("Body", 0.5f, "ajar");
  clip->AddSpriteKey("Body", 0.5f, "half");  // replaces the key at the same time
  // Sprites switch at their key and are not blended. No frame lands on 0.9, so this one first
  // shows at 1.0.
  clip->AddSpriteKey("Body", 0.9f, "open");
  clip->AddAlphaKey("Body", 0, 0);
  // Alpha climbs from 0 to 1 in half a second: 0.5 at the 0.25 frame, 1 at the next, and then it
  // stays there for lack of a later key.
  clip->AddAlphaKey("Body", 0.5f, 1);
  clip->AddColorKey("Body/Lid", 0, eng::Color::White());
  clip->AddColorKey("Body/Lid", 1, eng::Color::Black());
  clip->AddActiveKey("Body/Lid", 0, true);
  clip->AddActiveKey("Body/Lid", 0.75f, false);

  eng::Engine engine;
  eng::GameObject* chest = engine.CreateObject("Chest");
  eng::GameObject* body = engine.CreateObject("Body", &chest->transform());
  eng::GameObject* lid = engine.CreateObject("Lid", &body->transform());
  auto* bodyRenderer = body->AddComponent<eng::SpriteRenderer>();
  bodyRenderer->SetColor({1, 0, 0, 1});
  auto* lidRenderer = lid->AddComponent<eng::SpriteRenderer>();
  PlayOnly(chest, clip);

  // Expected values after one frame. There is no y, since the position runs from (0, 0) to (10,
  // -4) and y is always -0.4 of x: at 0.25 s, 2.5 and -1.
  struct Row {
    float x;
    const char* sprite;
    float alpha;
    float lidGrey;
    bool lidActive;
  };
  // After each frame of 0.25 s; the one-shot clip holds its end after 1 s.
  const Row rows[] = {
      {2.5f, "closed", 0.5f, 0.75f, true}, {5, "half", 1, 0.5f, true},  {7.5f, "half", 1, 0.25f, false},
      {10, "open", 1, 0, false},           {10, "open", 1, 0, false},
  };
  for (const Row& row : rows) {
    engine.Step(0.25);
    SCOPED_TRACE(engine.time().time);
    EXPECT_FLOAT_EQ(chest->transform().localPosition().x, row.x);
    EXPECT_FLOAT_EQ(chest->transform().localPosition().y, -0.4f * row.x);
    EXPECT_EQ(chest->transform().localScale(), (eng::Vec3{2, 2, 1}));
    EXPECT_EQ(bodyRenderer->sprite, row.sprite);
    EXPECT_EQ(bodyRenderer->color(), (eng::Color{1, 0, 0, row.alpha})) << "alpha leaves the rest alone";
    // One channel is enough, because white to black keeps red, green and blue equal; it reads 1
    // minus the time.
    EXPECT_FLOAT_EQ(lidRenderer->color().g, row.lidGrey);
    EXPECT_EQ(lid->activeSelf(), row.lidActive);
  }
}

TEST(AnimatorClip, LoopingClipsWrap) {
  auto clip = std::make_shared<eng::AnimationClip>("bob", 1.0f, true);
  clip->AddPositionKey("", 0, {0, 0, 0});
  clip->AddPositionKey("", 1, {0, 8, 0});
  eng::Engine engine;
  eng::GameObject* buoy = engine.CreateObject("Buoy");
  PlayOnly(buoy, clip);
  // The fourth frame lands on 1.0, which in a loop is the start again: y is 0 there, not 8.
  for (float y : {2.0f, 4.0f, 6.0f, 0.0f, 2.0f}) {
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(buoy->transform().localPosition().y, y);
  }
}

TEST(AnimatorClip, BadKeysAndTargetsAreLoggedOnce) {
  eng::LogCapture capture;
  auto clip = std::make_shared<eng::AnimationClip>("glow", 1.0f);
  clip->AddAlphaKey("", 3, 0.5f);
  // The key is kept, only moved from 3 to the clip's end at 1.
  EXPECT_EQ(clip->tracks()[0].floats[0].time, 1.0f);
  clip->AddSpriteKey("Missing/Child", 0, "x");
  EXPECT_EQ(capture.Count("AnimationClip 'glow': alpha key at 3.000000 is outside 0..1.000000; clamped"), 1);

  eng::Engine engine;
  eng::GameObject* obj = engine.CreateObject("Lamp");
  eng::Animator* animator = PlayOnly(obj, clip);
  for (int i = 0; i < 3; ++i) {
    engine.Step(0.25);
    // Each Play from 0 binds the clip again and so gives both complaints another chance to repeat;
    // the counts below must still be 1.
    animator->Play("Only", 0);  // binds again
  }
  EXPECT_EQ(capture.Count("Animator on 'Lamp': clip 'glow' animates 'Lamp', which has no SpriteRenderer"), 1);
  EXPECT_EQ(capture.Count("Animator on 'Lamp': clip 'glow' has no object at 'Missing/Child'"), 1);
}

}  // namespace
