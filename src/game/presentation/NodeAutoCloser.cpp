/*
 * Uses the fill tween itself as the clock: its completion switches the object off. Enabling and
 * disabling both kill the running countdown, so an earlier showing does not cut short a later one.
 */
#include "game/presentation/NodeAutoCloser.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace Tweens = eng::Tweens;

void NodeAutoCloser::OnEnable() {
  _countdown.Kill();
  eng::UiImage* img = closer.Get();
  if (!img) {
    // Without its clock the panel still closes on time.
    eng::Log::Warning("NodeAutoCloser on '" + gameObject().name() + "': no closer image");
    _countdown = Tweens::DelayedCall(kCloseTime, [this] { Close(); }).SetTarget(this);
    return;
  }
  // The handle covers just the countdown; this call also clears other tweens targeting the image
  // before its fill is reset.
  Tweens::Kill(img);
  img->SetFillAmount(1);
  eng::Ref<NodeAutoCloser> self(this);
  _countdown = Tweens::Fill(img, 0.0f, kCloseTime).SetEase(eng::Ease::Linear).OnComplete([self] {
    if (NodeAutoCloser* c = self.Get()) c->Close();
  });
}

void NodeAutoCloser::OnDisable() { _countdown.Kill(); }

void NodeAutoCloser::Close() { gameObject().SetActive(false); }
