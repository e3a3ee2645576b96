#include "automation/Bot.h"

#include <cmath>

#include "session/SessionDriver.h"
#include "session/Session.h"
#include "session/TraceEvent.h"
#include "session/UiPress.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider2D.h"

namespace brinewick {
namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kSharkTag = "Shark";

// What the bot presses between runs, most urgent first: whatever popup is open, then play.
struct BetweenRunsButton {
  const char* name;
  double settle;  // seconds it must stay pressable first, as a player takes to react
};
constexpr BetweenRunsButton kBetweenRuns[] = {
    {"ChestClaimButton", 0.3},
    {"ChestCloseButton", 0.3},
    {"CoinsCloseButton", 0.3},
    {"AdCloseButton", 0.3},
    {"ReviveNoThanksButton", 0.3},
    {"ShopCloseButton", 0.3},
    {"SettingsCloseButton", 0.3},
    // The chest's continue may start a video: give its close control time to show first.
    {"ChestContinueButton", 3.0},
    {"PlayButton", 0.3},
};
constexpr double kRetryAfter = 0.6;   // a press that changed nothing is tried again after this
constexpr float kStill = 1e-4f;       // world units per frame that count as standing
constexpr int kFramesForGateTurn = 3; // a turn this long after the bot's tap was the gate's

struct Shape {
  eng::Vec2 centre;
  eng::Vec2 half;
};

// The object's trigger shape when it has one; otherwise its position and a guessed size.
// A collider on the object itself stays the first one found for as long as it lives and
// is not being destroyed (components are only ever added after it), so it is kept in
// cache; one on a child is looked for again each time, as children come and go.
Shape ShapeOf(eng::GameObject& obj, eng::Ref<eng::Collider2D>& cache) {
  eng::Collider2D* collider = cache.Get();
  if (!collider || &collider->gameObject() != &obj || collider->IsDestroyPending()) {
    collider = obj.GetComponentInChildren<eng::Collider2D>();
    cache = collider && &collider->gameObject() == &obj ? collider : nullptr;
  }
  if (collider) {
    eng::WorldShape2D s = collider->ComputeWorldShape();
    return {s.center, (s.max - s.min) * 0.5f};
  }
  eng::Vec3 p = obj.transform().position();
  return {{p.x, p.y}, {0.3f, 0.3f}};
}

}  // namespace

Bot::Bot(eng::Engine& engine) : engine_(engine), sinks_(engine.traceSinks()) {
  // Its own engine's lines only: the process's sinks are shared by every engine on them.
  if (sinks_)
    listener_ = sinks_->AddListener([this](std::string_view line) {
      if (eng::Engine::CurrentOrNull() == &engine_) OnTraceLine(line);
    });
  else
    eng::Log::Warning("Bot: the session traces nowhere; the bot cannot follow its runs");
}

Bot::~Bot() {
  if (sinks_) sinks_->RemoveListener(listener_);
}

Bot& AddBot(SessionDriver& driver) { return driver.AddPilot<Bot>(driver.session().engine()); }

void Bot::OnTraceLine(std::string_view line) {
  std::optional<TraceEvent> e = ParseTraceEvent(line);
  if (!e) return;
  if (e->word == "state") running_ = e->Get("value") == "GameRunning";
  if (e->word == "run-start") runStarted_ = true;
}

void Bot::BeforeFrame() {
  double now = engine_.time().realtimeSinceStartup;
  if (running_) {
    candidate_.clear();
    Dodge();
  } else {
    PressBetweenRuns(now);
  }
}

void Bot::PressBetweenRuns(double now) {
  const BetweenRunsButton* pick = nullptr;
  for (const BetweenRunsButton& b : kBetweenRuns)
    if (CheckPress(engine_, b.name).ok()) {
      pick = &b;
      break;
    }
  if (!pick) {
    candidate_.clear();
    return;
  }
  if (candidate_ != pick->name) {
    candidate_ = pick->name;
    candidateSince_ = now;
  }
  if (now - candidateSince_ < pick->settle || now < nextPressAt_) return;
  eng::Log::Info(std::string("Bot: pressing ") + pick->name);
  Press(engine_, pick->name);
  nextPressAt_ = now + kRetryAfter;
}

void Bot::Dodge() {
  ++framesSinceTap_;
  if (!charPosition_ || charVy_ == 0 || framesSinceTap_ < 2) return;
  DodgeScene& scene = scene_;
  scene.character = {*charPosition_, charHalf_, {0, charVy_}};
  scene.upperTurn = upperTurn_;
  scene.lowerTurn = lowerTurn_;
  scene.sharks.clear();
  for (const auto& [id, t] : sharks_) {
    if (!t.velocity) continue;
    DodgeBody shark{t.position, t.half, *t.velocity};
    if (CanReach(scene.character, shark)) scene.sharks.push_back(shark);
  }
  if (!ShouldTurn(scene)) return;
  const eng::ScreenInfo& s = engine_.screen();
  engine_.input().InjectTap({s.width / 2.0f, s.height / 2.0f}, true);
  framesSinceTap_ = 0;
}

void Bot::ForgetRun() {
  charPosition_.reset();
  charVy_ = 0;
  lastSign_ = 0;
  stillFrames_ = 0;
  sharks_.clear();
}

void Bot::AfterFrame() {
  if (runStarted_) {
    runStarted_ = false;
    ForgetRun();  // the character starts over at its start position
  }
  eng::GameObject* character = running_ ? engine_.FindWithTag(kPlayerTag) : nullptr;
  if (!character) {
    ForgetRun();
    return;
  }
  float dt = engine_.time().deltaTime;
  if (dt <= 0) return;
  SampleCharacter(*character, dt);
  SampleSharks(dt);
}

void Bot::SampleCharacter(eng::GameObject& character, float dt) {
  Shape shape = ShapeOf(character, charCollider_);
  charHalf_ = shape.half;
  std::optional<eng::Vec2> before = charPosition_;
  charPosition_ = shape.centre;
  if (!before) return;
  float dy = shape.centre.y - before->y;
  if (std::fabs(dy) < kStill) {
    // A frame of no motion is the turn at a gate; a few of them mean it stands.
    if (++stillFrames_ >= 3) charVy_ = 0;
    return;
  }
  stillFrames_ = 0;
  float vy = dy / dt;
  int sign = vy > 0 ? 1 : -1;
  if (lastSign_ != 0 && sign != lastSign_ && framesSinceTap_ > kFramesForGateTurn) {
    // Turned by itself: a gate is there.
    if (lastSign_ > 0) upperTurn_ = std::max(before->y, shape.centre.y);
    else lowerTurn_ = std::min(before->y, shape.centre.y);
  }
  if (sign == lastSign_ || charSpeed_ == 0) charSpeed_ = std::fabs(vy);
  lastSign_ = sign;
  charVy_ = float(sign) * charSpeed_;
}

void Bot::SampleSharks(float dt) {
  for (auto& [id, t] : sharks_) t.seen = false;
  engine_.FindGameObjectsWithTag(kSharkTag, found_);
  for (eng::GameObject* shark : found_) {
    auto [it, isNew] = sharks_.try_emplace(shark->InstanceId());
    Track& t = it->second;
    t.seen = true;
    Shape shape = ShapeOf(*shark, t.collider);
    if (isNew) {
      t.position = shape.centre;
      t.half = shape.half;
      continue;
    }
    t.velocity = (shape.centre - t.position) * (1.0f / dt);
    t.position = shape.centre;
    t.half = shape.half;
  }
  std::erase_if(sharks_, [](const auto& entry) { return !entry.second.seen; });
}

}  // namespace brinewick
