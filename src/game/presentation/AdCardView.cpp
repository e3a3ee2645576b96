/*
 * Mirrors the ad service's state on a card. Update polls the service each frame, switches the card
 * when the showing state changes, and fills in the progress, close button and countdown. The two
 * operations registered in Awake go the other way, passing a close or a click to the service.
 * Closing does not hide the card directly: a later poll does, once the service reports the showing
 * over.
 */
#include "game/presentation/AdCardView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "services/AdProvider.h"
#include "services/Platform.h"

static svc::AdProvider* Provider() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->ads.get() : nullptr;
}

void AdCardView::Awake() {
  RegisterOperation("CloseVideo", [this] { CloseVideo(); });
  RegisterOperation("ClickCard", [this] { ClickCard(); });
  if (card) card->SetActive(false);
}

void AdCardView::Update() {
  svc::AdProvider* ads = Provider();
  svc::AdShowState state = ads ? ads->ShowState() : svc::AdShowState{};
  if (state.showing != shown_) {
    shown_ = state.showing;
    if (card) card->SetActive(shown_);
    eng::Trace::Emit(shown_ ? "panel-open" : "panel-close").Add("name", "ad");
    // Forgets the last number, so a new showing writes its label even if it begins on the same
    // second.
    lastSeconds_ = -1;
  }
  if (!shown_) return;
  if (progressFill) progressFill->SetFillAmount(float(state.progress));
  if (closeButton) {
    closeButton->SetInteractable(state.canClose);
    // Dimmed until it can be used, so the player sees why a tap does nothing.
    if (auto* image = closeButton->gameObject().GetComponent<eng::UiImage>())
      image->SetColor({1, 1, 1, state.canClose ? 1.0f : 0.35f});
  }
  // The label changes once a second, not every frame.
  int seconds = int(std::ceil(state.canClose ? state.secondsLeft : state.secondsUntilClose));
  if (countdownText && seconds != lastSeconds_) {
    lastSeconds_ = seconds;
    countdownText->SetText(state.canClose ? "Reward in " + std::to_string(seconds) + " s"
                                          : "You can close this in " + std::to_string(seconds) + " s");
  }
}

void AdCardView::CloseVideo() {
  svc::AdProvider* ads = Provider();
  // The service decides whether closing is allowed; a refusal is only logged.
  if (!ads || !ads->Close()) eng::Log::Info("Ad: the video cannot be closed yet");
}

void AdCardView::ClickCard() {
  if (svc::AdProvider* ads = Provider()) ads->Click();
}
