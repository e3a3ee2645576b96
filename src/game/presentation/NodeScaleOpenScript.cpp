#include "game/presentation/NodeScaleOpenScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void NodeScaleOpenScript::OnEnable() {
  _open.Kill();  // reopened mid-pop: one pop, from the start
  transform().SetLocalScale(openScale);
  _open = eng::Tweens::Scale(transform(), 1.0f, openSpeed).SetEase(eng::Ease::OutBack);
}
