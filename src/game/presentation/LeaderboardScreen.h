#pragma once
// The leaderboard service's own screen: opens when the game asks the service to show its
// leaderboard, and lists the best entries of the score board.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class UiText;
}  // namespace eng

class LeaderboardScreen : public eng::Component {
 public:
  std::string boardId = "bw_best_score";
  eng::Ref<eng::GameObject> panel;
  std::vector<eng::Ref<eng::UiText>> rows;  // one line each, best first
  eng::Ref<eng::UiText> emptyText;

  void Awake() override;
  void Update() override;
  void Open();
  void Close();
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
};
