#include "game/presentation/LeaderboardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/UiImage.h"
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
  const std::string me = s && s->IsAuthenticated() ? s->UserName() : std::string();
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    bool has = i < top.size();
    if (row.root) row.root->SetActive(has);
    if (!has) continue;
    if (row.rank) row.rank->SetText(std::to_string(top[i].rank));
    if (row.name) {
      row.name->SetRichText(false);  // a name is never markup
      row.name->SetText(top[i].playerName);
    }
    if (row.score) row.score->SetText(std::to_string(top[i].score));
    if (row.highlight) row.highlight->gameObject().SetActive(!me.empty() && top[i].playerName == me);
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
