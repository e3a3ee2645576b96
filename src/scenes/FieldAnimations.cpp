/*
 * Builds in code the animation state machines of the gate, the coin and the characters, and the
 * templates for sharks and the death bite. The machines move on parameters set from elsewhere by
 * name, many of those names shared through Constants, and on clips reaching their end. A template
 * pairs a function that fits out a new object with a list of the sprites it shows and their sizes,
 * and the two have to agree.
 */
#include "scenes/FieldAnimations.h"

#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/FrameEdgeFade.h"
#include "game/gameplay/Constants.h"
#include "game/gameplay/VornEnemyController.h"
#include "game/presentation/DeathBite.h"

namespace scenes::field {
namespace {

using Cond = eng::AnimatorCondition;
using ClipPtr = std::shared_ptr<eng::AnimationClip>;

// With length 0 and equal ends, as in the hidden and idle gate clips, both keys fall at time 0 and
// the clip is a still pose.
ClipPtr AlphaClip(std::string name, float length, float from, float to) {
  auto clip = std::make_shared<eng::AnimationClip>(std::move(name), length);
  clip->AddAlphaKey("", 0, from);
  clip->AddAlphaKey("", length, to);
  return clip;
}

// Passed along with an empty condition list, so that the end of the clip is the only thing that
// moves the state on.
eng::TransitionOptions AtEnd() {
  eng::TransitionOptions o;
  o.hasExitTime = true;
  o.exitTime = 1;
  return o;
}

}  // namespace

// Visible takes the gate from Hidden through Appear to Idle, and clearing it leads from any shown
// state to Hiding. Nothing leads from Hiding back to Hidden: the gate rests there at alpha 0 until
// Visible sends it to Appear again.
std::shared_ptr<const eng::AnimatorController> GateAnimator() {
  auto c = std::make_shared<eng::AnimatorController>("Gate");
  c->AddBool("Visible");
  c->AddTrigger(std::string(Constants::kGatesTouchUpAction));
  c->AddTrigger(std::string(Constants::kGatesTouchDownAction));

  auto touch = std::make_shared<eng::AnimationClip>("GateTouch", 0.2f);
  // Fixing alpha at 1 matters when a touch cuts into the fade-in: the gate turns fully opaque at
  // once instead of pulsing half faded.
  touch->AddAlphaKey("", 0, 1);
  touch->AddScaleKey("", 0, {1, 1, 1});
  touch->AddScaleKey("", 0.08f, {1.12f, 1.25f, 1});
  touch->AddScaleKey("", 0.2f, {1, 1, 1});

  c->AddState("Hidden", AlphaClip("GateHidden", 0, 0, 0));
  c->AddState("Appear", AlphaClip("GateAppear", 0.25f, 0, 1));
  c->AddState("Idle", AlphaClip("GateIdle", 0, 1, 1));
  c->AddState("Touch", touch);
  c->AddState("Hiding", AlphaClip("GateHide", 0.25f, 1, 0));

  for (const char* from : {"Hidden", "Hiding"}) c->AddTransition(from, "Appear", {Cond::IsTrue("Visible")});
  for (const char* from : {"Appear", "Idle", "Touch"}) c->AddTransition(from, "Hiding", {Cond::IsFalse("Visible")});
  // Touches at either edge play the same pulse; the two triggers differ only in name here.
  for (auto trigger : {Constants::kGatesTouchUpAction, Constants::kGatesTouchDownAction}) {
    for (const char* from : {"Appear", "Idle"}) c->AddTransition(from, "Touch", {Cond::Trigger(std::string(trigger))});
    // A touch while hidden is dropped, not saved for the next run.
    for (const char* from : {"Hidden", "Hiding"}) c->AddTransition(from, from, {Cond::Trigger(std::string(trigger))});
  }
  c->AddTransition("Appear", "Idle", {}, AtEnd());
  c->AddTransition("Touch", "Idle", {}, AtEnd());
  return c;
}

// A coin goes from Hidden to one of two appear states, on to Idle, then out through Catch or Down
// and back to Hidden, ready for the next use.
std::shared_ptr<const eng::AnimatorController> CoinAnimator() {
  const std::string up(Constants::kCoinUpAction), down(Constants::kCoinDownAction);
  const std::string caught(Constants::kCoinCatchedAction), dbl(Constants::kCoinDoubleAction);
  auto c = std::make_shared<eng::AnimatorController>("Coin");
  c->AddTrigger(up);
  c->AddTrigger(down);
  c->AddTrigger(caught);
  c->AddBool(dbl);

  auto appear = [](std::string name, std::string sprite) {
    auto clip = std::make_shared<eng::AnimationClip>(std::move(name), 0.2f);
    clip->AddSpriteKey("", 0, std::move(sprite));
    // Catch and Hidden both leave the coin at alpha 0, so each appearance has to set it back to 1
    // before the coin grows.
    clip->AddAlphaKey("", 0, 1);
    clip->AddScaleKey("", 0, {0, 0, 1});
    clip->AddScaleKey("", 0.2f, {1, 1, 1});
    return clip;
  };
  auto hidden = AlphaClip("CoinHidden", 0, 0, 0);
  auto catchClip = AlphaClip("CoinCatch", 0.25f, 1, 0);
  catchClip->AddScaleKey("", 0, {1, 1, 1});
  catchClip->AddScaleKey("", 0.25f, {1.5f, 1.5f, 1});
  // Down shrinks the coin to nothing and leaves its alpha alone; the Hidden state that follows
  // sets alpha to 0.
  auto downClip = std::make_shared<eng::AnimationClip>("CoinDown", 0.2f);
  downClip->AddScaleKey("", 0, {1, 1, 1});
  downClip->AddScaleKey("", 0.2f, {0, 0, 1});

  c->AddState("Hidden", hidden);
  c->AddState("Appear", appear("CoinAppear", "coin"));
  c->AddState("AppearDouble", appear("CoinAppearDouble", "coin_double"));
  // With no clip of its own, this state names no sprite, so it can follow either kind of
  // appearance.
  c->AddState("Idle");
  c->AddState("Catch", catchClip);
  c->AddState("Down", downClip);

  // The double flag is read only here, as the up trigger is taken, so it must be set before the
  // trigger. Changing it later does not alter a coin already on show.
  c->AddTransition("Hidden", "AppearDouble", {Cond::Trigger(up), Cond::IsTrue(dbl)});
  c->AddTransition("Hidden", "Appear", {Cond::Trigger(up), Cond::IsFalse(dbl)});
  // Catch and down are accepted as soon as the coin starts to appear, without waiting for the
  // growth to finish.
  for (const char* from : {"Appear", "AppearDouble", "Idle"}) {
    c->AddTransition(from, "Catch", {Cond::Trigger(caught)});
    c->AddTransition(from, "Down", {Cond::Trigger(down)});
  }
  c->AddTransition("Appear", "Idle", {}, AtEnd());
  c->AddTransition("AppearDouble", "Idle", {}, AtEnd());
  c->AddTransition("Catch", "Hidden", {}, AtEnd());
  c->AddTransition("Down", "Hidden", {}, AtEnd());
  return c;
}

std::string CharSprite(const CharInfo& info, const std::string& action) {
  std::string id;
  // The cast is needed because tolower is undefined for negative values, which a plain char can
  // hold. A name "Rex" with action "run" gives "char_rex_run".
  for (char ch : info.name) id += char(std::tolower(static_cast<unsigned char>(ch)));
  return "char_" + id + "_" + action;
}

// Each roster entry gets an idle and a run state named by its index, so the number parameter must
// be a position in this same roster, in the same order.
std::shared_ptr<const eng::AnimatorController> CharacterAnimator(const std::vector<CharInfo>& roster) {
  const std::string number(Constants::kCharNumber), action(Constants::kCharAction);
  auto c = std::make_shared<eng::AnimatorController>("Character");
  c->AddInt(number);
  c->AddInt(action);
  c->AddTrigger("Reset");
  c->AddState("Ready");
  for (size_t i = 0; i < roster.size(); ++i) {
    auto idle = std::make_shared<eng::AnimationClip>("Idle_" + roster[i].name, 0);
    idle->AddSpriteKey("", 0, CharSprite(roster[i], "idle"));
    auto run = std::make_shared<eng::AnimationClip>("Run_" + roster[i].name, 0.4f, true);
    run->AddSpriteKey("", 0, CharSprite(roster[i], "run"));
    c->AddState("Idle_" + std::to_string(i), idle);
    c->AddState("Run_" + std::to_string(i), run);
  }
  eng::TransitionOptions again;
  // Lets a Reset that arrives while already in Ready be taken as a transition too.
  again.canTransitionToSelf = true;
  c->AddAnyStateTransition("Ready", {Cond::Trigger("Reset")}, again);
  for (size_t i = 0; i < roster.size(); ++i) {
    int n = int(i);
    // Each pair splits on the action, so at most one state fits: number 2 with action 0 selects
    // Idle_2, and with any other action Run_2. A number outside the roster selects none.
    c->AddAnyStateTransition("Idle_" + std::to_string(i), {Cond::Equals(number, n), Cond::Equals(action, 0)});
    c->AddAnyStateTransition("Run_" + std::to_string(i), {Cond::Equals(number, n), Cond::NotEqual(action, 0)});
  }
  return c;
}

namespace {

// What SharkTemplate's instances show: the shark, its bubbles and, when asked, the smoke.
std::vector<eng::Template::Art> SharkArt(const SharkKind& kind) {
  // These sizes repeat what SharkTemplate gives its parts: the 1.6 sprite width and the 0.5 smoke
  // size. The bubbles set no size there, hence the default.
  std::vector<eng::Template::Art> art = {{kind.sprite, 1.6f}, {"bubble", eng::ParticleSystem::kDefaultStartSize}};
  if (kind.bigSmoke) art.push_back({"smoke", 0.5f});
  return art;
}

}  // namespace

// The controller is built once per call and shared by all sharks made from the returned template;
// its single trigger takes a shark from Swim to Fall.
eng::Template SharkTemplate(const SharkKind& kind, float fallTime) {
  auto c = std::make_shared<eng::AnimatorController>("Shark");
  c->AddTrigger("Fall");
  auto fall = std::make_shared<eng::AnimationClip>("SharkFall", fallTime);
  fall->AddScaleKey("", 0, {1, 1, 1});
  fall->AddScaleKey("", fallTime, {0.6f, 0.6f, 1});
  fall->AddAlphaKey("", 0, 1);
  fall->AddAlphaKey("", fallTime, 0);
  // The event sits at the clip's end, where alpha reaches 0, so the shark has faded out by then.
  // It is bound by its text, so the name must match the handler's.
  fall->AddEvent(fallTime, "KillAfterFall");
  c->AddState("Swim");
  c->AddState("Fall", fall);
  c->AddTransition("Swim", "Fall", {Cond::Trigger("Fall")});
  std::shared_ptr<const eng::AnimatorController> controller = c;

  // The kind is captured by copy because the function runs later, whenever an object is made, when
  // the caller's reference may be gone.
  return {kind.name, [kind, controller](eng::GameObject& obj) {
            obj.SetTag(std::string(Constants::kSharkTag));
            auto* sprite = obj.AddComponent<eng::SpriteRenderer>();
            sprite->sprite = kind.sprite;
            sprite->size = {1.6f, 1.0f};
            auto* box = obj.AddComponent<eng::BoxCollider2D>();
            // Smaller than the 1.6 by 1.0 sprite, so contact with the outer edge of the picture
            // does not count as a hit.
            box->size = {1.3f, 0.7f};
            obj.AddComponent<eng::Animator>()->SetController(controller);
            obj.AddComponent<VornEnemyController>();
            obj.AddComponent<FrameEdgeFade>();

            eng::Engine& engine = obj.engine();
            auto* bubbles = engine.CreateObject("BubblesPart", &obj.transform())->AddComponent<eng::ParticleSystem>();
            bubbles->playOnAwake = true;
            bubbles->rate = 6;
            bubbles->velocity = {0, 0.4f};
            // The same flag decides whether SharkArt lists the smoke; change both together.
            if (kind.bigSmoke) {
              auto* smoke = engine.CreateObject("BigSmokeParticle", &obj.transform())->AddComponent<eng::ParticleSystem>();
              smoke->sprite = "smoke";
              smoke->playOnAwake = true;
              smoke->rate = 4;
              smoke->lifetime = 1.5f;
              smoke->startSize = 0.5f;
              smoke->velocity = {0, 0.2f};
            }
          },
          SharkArt(kind)};
}

namespace {

// Makes one sprite as a child of the bang, so it moves with it, and returns the renderer for
// DeathBite to hold.
eng::SpriteRenderer* BangPart(eng::GameObject& bang, const char* name, const char* sprite, eng::Vec2 size, int order,
                              bool flipY = false) {
  eng::GameObject* obj = bang.engine().CreateObject(name, &bang.transform());
  auto* s = obj->AddComponent<eng::SpriteRenderer>();
  s->sprite = sprite;
  s->size = size;
  s->sortingOrder = order;
  s->flipY = flipY;
  return s;
}

// Used both for the parts and for the art list, which enlarges two of them: the splash to 1.8 x
// 1.6 = 2.88 units and the flash to 1.6 x 1.4 = 2.24.
constexpr eng::Vec2 kJawSize{1.5f, 0.75f};
constexpr eng::Vec2 kFlashSize{1.6f, 1.6f};
constexpr eng::Vec2 kSplashSize{1.8f, 1.8f};

}  // namespace

// The bite (DeathBite): the jaws over the character, the flash, the splash and its drops.
eng::Template BangTemplate() {
  return {"Bang", [](eng::GameObject& obj) {
            auto* bite = obj.AddComponent<DeathBite>();
            bite->_splash = BangPart(obj, "BangSplash", "splash", kSplashSize, 40);
            // Places the victim between the layers: over the splash at 40, under the flash at 42
            // and the jaws at 44.
            bite->_victimOrder = 41;
            bite->_flash = BangPart(obj, "BangFlash", "bite_flash", kFlashSize, 42);
            bite->_jawUp = BangPart(obj, "BangJawUp", "bite_jaw_up", kJawSize, 44);
            // The lower jaw is the only part drawn flipped, and it shares the upper one's order.
            bite->_jawDown = BangPart(obj, "BangJawDown", "bite_jaw_down", kJawSize, 44, true);
            auto* drops = obj.engine().CreateObject("BangDrops", &obj.transform())->AddComponent<eng::ParticleSystem>();
            drops->sprite = "drop";
            // A single burst: 40 a second for 0.25 s is about ten drops, and with a lifetime of
            // 0.5 s the last is gone some 0.75 s after the start.
            drops->loop = false;
            drops->duration = 0.25f;
            drops->rate = 40;
            drops->spread = 2;
            drops->lifetime = 0.5f;
            bite->_drops = drops;
          },
          {{"splash", kSplashSize.x * 1.6f},
           {"bite_flash", kFlashSize.x * 1.4f},
           {"bite_jaw_up", kJawSize.x},
           {"bite_jaw_down", kJawSize.x},
           {"drop", eng::ParticleSystem::kDefaultStartSize}}};
}

}  // namespace scenes::field
