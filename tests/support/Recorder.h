/*
 * Several Recorders can write to one CallLog, whose single list then shows the order of callbacks
 * across components.
 */
#pragma once
// A component that notes every lifecycle callback it receives, for order checks.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

struct CallLog {
  std::vector<std::string> calls;
  void Note(const std::string& who, const std::string& what) { calls.push_back(who + "." + what); }
};

class Recorder : public eng::Component {
 public:
  explicit Recorder(CallLog* log_ = nullptr, std::string id_ = {}) : log(log_), id(std::move(id_)) {}
  // Not owned, so it must outlive the recorder's last callback. With null nothing is noted, but
  // updates still counts.
  CallLog* log;
  std::string id;
  int updates = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(const std::string& what) {
    // An id of "a" gives "a.Update"; without an id the game object's name is looked up at each
    // call.
    if (log) log->Note(id.empty() ? gameObject().name() : id, what);
  }
};

}  // namespace testing_support
