// The camera and the pool: the first pass of the game scene.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/BGController.h"
#include "game/gameplay/CameraColorTo.h"
#include "game/gameplay/CameraResizer.h"
#include "game/gameplay/ResizerForCamera.h"
#include "game/gameplay/ShakeCamera.h"
#include "game/state/Roster.h"
#include "scenes/GameSceneParts.h"

namespace scenes {

namespace {

// The pool is laid out for a 1080 x 1920 portrait screen at 100 pixels a unit.
constexpr eng::Vec2 kPoolSize{10.8f, 19.2f};
constexpr const char* kPoolSprite = "pool";

eng::SpriteRenderer* BuildPoolFrame(eng::Scene& scene) {
  // The camera fits this fixed frame, not the pool itself: the pool is scaled to the
  // view, and fitting to it would grow the view on every new screen.
  eng::GameObject* frame = scene.CreateObject("PoolFrame");
  auto* spr = frame->AddComponent<eng::SpriteRenderer>();
  spr->sprite = kPoolSprite;
  spr->size = kPoolSize;
  spr->SetEnabled(false);  // bounds only, never drawn
  return spr;
}

eng::Camera* BuildCamera(eng::Scene& scene, eng::SpriteRenderer* frame) {
  eng::GameObject* obj = scene.CreateObject("Main Camera");
  obj->SetTag("MainCamera");
  obj->transform().SetLocalPosition({0, 0, -10});
  auto* cam = obj->AddComponent<eng::Camera>();
  cam->orthographicSize = kPoolSize.y / 2;
  cam->backgroundColor = eng::Color::Hex(0x0E3B52);
  obj->AddComponent<CameraResizer>()->refSizeSprite = frame;
  obj->AddComponent<CameraColorTo>();
  auto* shake = obj->AddComponent<ShakeCamera>();
  shake->_duration = 0.2f;
  shake->_strength = 3;
  shake->_vibrato = 10;
  shake->_randomness = 90;
  return cam;
}

BGController* BuildPool(eng::Scene& scene) {
  const eng::Color back = roster::DefaultWaterColors().front();
  const eng::Color wave = roster::DefaultWaveColors().front();

  eng::GameObject* pool = scene.CreateObject("Pool");
  auto* spr = pool->AddComponent<eng::SpriteRenderer>();
  spr->sprite = kPoolSprite;
  spr->size = kPoolSize;
  spr->sortingOrder = -100;
  auto water = std::make_shared<eng::Material>("water");
  water->SetColor(BGController::kWhiteColor, back);
  water->SetColor(BGController::kBlackColor, wave);
  water->SetColor(BGController::kMaskLiniarColor, {wave.r, wave.g, wave.b, 0.45f});
  water->SetColor(BGController::kMaskRadColor, {1, 1, 1, 0.3f});
  water->SetFloat(BGController::kYOffset, 0);
  // The soft spot keeps the portrait pool's shape however wide the window.
  water->SetFloat(BGController::kMaskRadAspect, kPoolSize.x / kPoolSize.y);
  spr->SetMaterial(water);

  auto* bg = pool->AddComponent<BGController>();
  bg->_waterSprite = spr;
  bg->_timeToChange = 1;
  bg->_startBackColor = back;
  bg->_startWaveColor = wave;
  bg->_yChangeFactor = 0.05f;
  bg->_hidedBackColor = eng::Color::Hex(0x0B2233);
  bg->_hidedWaveColor = eng::Color::Hex(0x16384D);

  // Covers the whole view with a 10 % margin on any screen. One large sprite does the
  // job, so the pool needs no TiledSprite. Both sides follow the view: the waves tile by
  // the pool's height, which the camera keeps, so they keep their size and shape.
  auto* fit = pool->AddComponent<ResizerForCamera>();
  fit->resizeType = ResizerForCamera::ResizeType::BothXY;
  fit->resizeFactor = 1.1f;
  fit->resizeOnStart = true;
  return bg;
}

}  // namespace

void BuildBackground(eng::Scene& scene, GameSceneParts& parts) {
  eng::SpriteRenderer* frame = BuildPoolFrame(scene);
  parts.camera = BuildCamera(scene, frame);
  parts.background = BuildPool(scene);
}

}  // namespace scenes
