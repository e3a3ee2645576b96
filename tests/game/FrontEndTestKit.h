#pragma once
// A booted game scene driven through the front-end: presses by object name, runs ended
// by the game manager's Die, and the trace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/gameplay/MainGameManager.h"
#include "game/menus/ChestNodeController.h"
#include "game/menus/StartUIController.h"
#include "support/SessionFixture.h"

namespace front_end_test {

struct FrontEndFixture : testing_support::SessionFixture {
  eng::TraceCapture trace;

  void SetUp() override {
    SessionFixture::SetUp();
    eng::Settings::Global().SetCommandLine("ads.video-seconds", "1");
    eng::Settings::Global().SetCommandLine("ads.close-after", "0.5");
  }

  // Into the game scene; the menu is in and play enabled. secondLaunch skips the
  // first-launch screen (menu buttons hidden until a run ends).
  void Boot(bool secondLaunch = true, uint32_t seed = 1) {
    if (secondLaunch) {
      Launch(seed);
      Frames(2);
    }
    LaunchIntoGame(seed);
    // The recorder hears only nodes the bank knows, whatever the assets hold today.
    for (const char* node : {"coin", "new_record", "popup", "chest", "bounce", "button"})
      if (!engine().System<eng::Audio>().FindNode(node)) engine().System<eng::Audio>().AddNode({node, {}, 1, 0, 0});
    Seconds(0.6);
  }

  StartUIController& ui() { return *engine().FindObjectOfType<StartUIController>(); }
  ChestNodeController& chest() { return *ui()._chestNodeController; }
  MainGameManager& gm() { return *engine().FindObjectOfType<MainGameManager>(); }

  // By name, inactive objects included.
  eng::GameObject* Object(const std::string& name) {
    eng::GameObject* found = nullptr;
    engine().ForEachObject([&](eng::GameObject& o) {
      if (!found && !o.IsDestroyPending() && o.name() == name) found = &o;
    });
    return found;
  }
  bool Shown(const std::string& name) {
    eng::GameObject* o = Object(name);
    return o && o->activeInHierarchy();
  }
  std::string Text(const std::string& name) { return Object(name)->GetComponent<eng::UiText>()->text(); }

  // A player's tap on the control's centre, through the UI; the click lands next frame.
  void Press(const std::string& name) {
    eng::GameObject* o = Object(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name << " is not shown";
    auto* button = o->GetComponent<eng::UiButton>();
    ASSERT_TRUE(button && button->interactable()) << name << " is not interactable";
    engine().input().InjectTap(o->GetComponent<eng::RectTransform>()->screenCenter());
    Frames(1);
  }
  // The click raised directly, as a binding or a script might, whatever the control's state.
  void Click(const std::string& name) { Object(name)->GetComponent<eng::UiButton>()->onClick.Invoke(); }

  bool WaitFor(const std::function<bool()>& pred, double maxSeconds) {
    for (int i = 0; i <= int(maxSeconds * 60); ++i) {
      if (pred()) return true;
      Frames(1);
    }
    return false;
  }
  size_t Count(const char* word) { return trace.Events(word).size(); }
  std::vector<std::string> Events(const char* word) { return trace.Events(word); }

  // Starts a run and ends it by a death; returns once the end screen or the chest is up.
  void RunAndDie(int score = 0) {
    size_t ends = Count("end-screen"), offers = Count("chest-offer");
    gm().StartVornMode();
    Frames(2);
    gm().currentScore = score;
    gm().Die();
    ASSERT_TRUE(WaitFor([&] { return Count("end-screen") > ends || Count("chest-offer") > offers; }, 3));
  }
  // After RunAndDie: leaves an offered chest by its close button and waits for play.
  void FinishRun() {
    if (chest().isOpen()) {
      ASSERT_TRUE(WaitFor([&] { return Shown("ChestCloseButton"); }, 3));
      Press("ChestCloseButton");
    }
    ASSERT_TRUE(WaitFor([&] { return !ui().playButtonDisabled(); }, 3));
  }
  // From the gift popup in any mode with the continue button: the prize on show.
  void OpenChestToPrize() {
    size_t prizes = Count("prize");
    Press("ChestContinueButton");
    ASSERT_TRUE(WaitFor([&] { return Count("prize") > prizes; }, 4));
    Frames(1);
  }
};

}  // namespace front_end_test
