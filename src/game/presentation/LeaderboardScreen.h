#pragma once
// The leaderboard service's own screen: opens when the game asks the service to show its
// leaderboard, and lists the best entries of the score board: a row each, rank, name and
// score in columns. Names come from players: they are drawn as plain text, on one line,
// cut with an ellipsis when too long; the signed-in player's own row is highlighted.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class UiImage;
class UiText;
}  // namespace eng

class LeaderboardScreen : public eng::Component {
 public:
  std::string boardId = "bw_best_score";
  eng::Ref<eng::GameObject> panel;
  struct Row {
    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::UiText> rank, name, score;
    eng::Ref<eng::UiImage> highlight;  // shown on the player's own row
  };
  std::vector<Row> rows;  // best first
  eng::Ref<eng::UiText> emptyText;

  void Awake() override;
  void Update() override;
  void Open();
  void Close();
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
};
