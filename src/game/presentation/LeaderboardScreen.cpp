#include "game/presentation/LeaderboardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiText.h"
#include "services/LeaderboardService.h"
#include "services/Platform.h"

static svc::LeaderboardService* Service() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->leaderboards.get() : nullptr;
}

void LeaderboardScreen::Awake() {
  RegisterOperation("Close", [this] { Close(); });
  if (panel) panel->SetActive(false);
}

void LeaderboardScreen::Update() {
  svc::LeaderboardService* s = Service();
  if (s && s->TakeShowRequest()) Open();
}

void LeaderboardScreen::Open() {
  svc::LeaderboardService* s = Service();
  std::vector<svc::LeaderboardEntry> top = s ? s->TopEntries(boardId, int(rows.size())) : std::vector<svc::LeaderboardEntry>{};
  for (size_t i = 0; i < rows.size(); ++i) {
    eng::UiText* row = rows[i].Get();
    if (!row) continue;
    bool has = i < top.size();
    row->gameObject().SetActive(has);
    if (has) row->SetText(std::to_string(top[i].rank) + ".  " + top[i].playerName + "   " + std::to_string(top[i].score));
  }
  if (emptyText) emptyText->gameObject().SetActive(top.empty());
  if (panel) panel->SetActive(true);
  if (!open_) eng::Trace::Emit("panel-open").Add("name", "leaderboard");
  open_ = true;
}

void LeaderboardScreen::Close() {
  if (!open_) return;
  open_ = false;
  if (panel) panel->SetActive(false);
  eng::Trace::Emit("panel-close").Add("name", "leaderboard");
}
