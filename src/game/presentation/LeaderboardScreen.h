#pragma once
// The leaderboard service's own screen: opens when the game asks the service to show its
// leaderboard, and lists the best entries: a row each, rank, name and score in columns.
// Names come from players: they are drawn as plain text, on one line, cut with an
// ellipsis when too long; the player's own row is highlighted.
//
// Three tabs: Global, the board service's top and the player's own rank (fetched in the
// background by the platform's BoardReader; the rows fill in when it answers); Daily, the
// top of today's board with each run's character, the player's rank there and
// yesterday's winner; and Local, the local board. Without a global board, or when it
// cannot be reached, Global shows Local with a line saying so, and Daily says it alone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/LeaderboardService.h"

namespace eng {
class GameObject;
class UiImage;
class UiText;
}  // namespace eng

class LeaderboardScreen : public eng::Component {
 public:
  enum class Tab { Global, Daily, Local };
  static constexpr const char* kUnreachableText = "The global board cannot be reached";
  static constexpr const char* kDailyUnreachableText = "Offline: the day's board cannot be reached";
  static constexpr const char* kLoadingText = "Loading the global board...";

  std::string boardId = "bw_best_score";
  eng::Ref<eng::GameObject> panel;
  struct Row {
    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::UiText> rank, name, score;
    eng::Ref<eng::UiText> character;  // the Daily tab's: who the run was played with
    eng::Ref<eng::UiImage> highlight;  // shown on the player's own row
  };
  std::vector<Row> rows;  // best first
  eng::Ref<eng::UiText> emptyText;
  // The tabs' backgrounds (the chosen one drawn like the panel) and the line under the board.
  eng::Ref<eng::UiImage> globalTab, dailyTab, localTab;
  eng::Ref<eng::GameObject> statusLine;  // the line's backing, shown with it
  eng::Ref<eng::UiText> statusText;
  eng::Ref<eng::UiText> yesterdayText;  // the Daily tab's: yesterday's winner

  void Awake() override;
  void Update() override;
  void Open();
  void Close();
  void ShowGlobal();
  void ShowDaily();
  void ShowLocal();
  bool isOpen() const { return open_; }
  Tab tab() const { return tab_; }

 private:
  void Fill(const std::vector<svc::LeaderboardEntry>& entries, int myRank, const std::string& myName);
  void SetStatus(const std::string& text);
  void SetYesterday(const std::string& text);
  void FillFromReader();
  // The Daily tab's board for today, and its character names.
  std::string CharacterName(int index) const;
  void MarkTabs();

  bool open_ = false;
  Tab tab_ = Tab::Local;
  bool waitingForGlobal_ = false;  // the Global or the Daily tab waits for the reader
};
