#pragma once
// A booted game scene with handles on the field, for the run's tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "game/gameplay/CharController.h"
#include "game/gameplay/CoinController.h"
#include "game/gameplay/GatesController.h"
#include "game/gameplay/MainGameManager.h"
#include "game/gameplay/VornEnemyController.h"
#include "support/SessionFixture.h"

namespace field_test {

struct FieldFixture : testing_support::SessionFixture {
  eng::TraceCapture trace;

  // Into the game scene, past the manager's start routine.
  void Boot(uint32_t seed = 1) {
    LaunchIntoGame(seed);
    // The recorder hears only nodes the bank knows, whatever the assets hold today.
    for (const char* node : {"bounce", "splash", "coin", "change_dir", "revive"})
      if (!engine().System<eng::Audio>().FindNode(node)) engine().System<eng::Audio>().AddNode({node, {}, 1, 0, 0});
    Seconds(0.6);
    ASSERT_NE(engine().FindObjectOfType<MainGameManager>(), nullptr);
  }
  MainGameManager& gm() { return *engine().FindObjectOfType<MainGameManager>(); }
  CharController& player() { return *gm()._charController; }
  CoinController& coinUp() { return *gm().coinUpController; }
  CoinController& coinDown() { return *gm().coinDownController; }

  std::vector<VornEnemyController*> Sharks() { return engine().FindObjectsOfType<VornEnemyController>(); }

  // Frames until pred holds (at most maxSeconds); the frames it took, or -1.
  int FramesUntil(const std::function<bool()>& pred, double maxSeconds) {
    for (int i = 0; i <= int(maxSeconds * 60); ++i) {
      if (pred()) return i;
      Frames(1);
    }
    return -1;
  }

  // A shark dropped right on the character: it dies in the next physics step.
  void DropSharkOnPlayer() {
    ASSERT_FALSE(gm().truckPrefabs.empty());
    engine().Instantiate(gm().truckPrefabs.front(), player().transform().position());
  }

  // Trace lines of one event, without their time stamps.
  std::vector<std::string> Events(const char* word) const { return trace.Events(word); }
  // Session seconds of the first line of this event, or -1.
  double TimeOf(const std::string& word) const {
    for (const std::string& line : trace.Lines()) {
      size_t sp = line.find(' ');
      if (sp == std::string::npos) continue;
      std::string rest = line.substr(sp + 1);
      if (rest == word || rest.rfind(word + " ", 0) == 0) return std::stod(line.substr(0, sp));
    }
    return -1;
  }
};

}  // namespace field_test
