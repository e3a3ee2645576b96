/*
 * Drives a tabbed score panel whose rows come at once from the local service or later from a
 * background reader. Showing Global or Daily asks the reader for a board, clears the rows and sets
 * waitingForGlobal_; Update then polls the reader until it is ready or failed, and FillFromReader
 * draws the answer. The current tab and that flag decide what an answer means, so switching tabs
 * updates both. A failed fetch drops Global to the local rows but leaves Daily empty with a status
 * line.
 */
#include "game/presentation/LeaderboardScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/gameplay/Toolbox.h"
#include "game/state/DailyChallenge.h"
#include "game/state/StatePersister.h"
#include "replay/Daily.h"
#include "services/BoardClient.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "services/BoardReader.h"
#include "services/Platform.h"

namespace {

// Null when there is no current platform or it holds no leaderboard service, so callers test the
// result.
svc::LeaderboardService* Service() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->leaderboards.get() : nullptr;
}

svc::BoardReader* Reader() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p ? p->boardReader.get() : nullptr;
}

}  // namespace

void LeaderboardScreen::Awake() {
  RegisterOperation("Close", [this] { Close(); });
  RegisterOperation("ShowGlobal", [this] { ShowGlobal(); });
  RegisterOperation("ShowLocal", [this] { ShowLocal(); });
  RegisterOperation("ShowDaily", [this] { ShowDaily(); });
  if (panel) panel->SetActive(false);
}

void LeaderboardScreen::Update() {
  svc::LeaderboardService* s = Service();
  // Polled ahead of the early return below, so that a request is noticed while the panel is
  // closed.
  if (s && s->TakeShowRequest()) Open();
  if (!open_ || tab_ == Tab::Local || !waitingForGlobal_) return;
  svc::BoardReader* reader = Reader();
  if (!reader || reader->state() == svc::BoardReader::State::Failed) {
    waitingForGlobal_ = false;
    if (tab_ == Tab::Daily) {
      SetStatus(kDailyUnreachableText);
      return;
    }
    // ShowLocal clears the status line, so the message has to be set after it.
    ShowLocal();
    SetStatus(kUnreachableText);
    return;
  }
  if (reader->state() != svc::BoardReader::State::Ready) return;
  waitingForGlobal_ = false;
  FillFromReader();
}

// Update calls this only once the reader is Ready, so the reader is used without a null test. When
// the player has no entry, rank 0 and an empty name highlight no row.
void LeaderboardScreen::FillFromReader() {
  svc::BoardReader* reader = Reader();
  const auto& mine = reader->Mine();
  Fill(reader->Top(), mine ? mine->rank : 0, {});
  const bool daily = tab_ == Tab::Daily;
  if (daily)
    SetStatus(mine ? "Your rank: " + std::to_string(mine->rank) + "   best " + std::to_string(mine->score)
                   : "No verified run of yours today yet");
  else
    SetStatus(mine ? "Your rank: " + std::to_string(mine->rank) + "   best " + std::to_string(mine->score)
                   : "No verified run of yours yet");
  eng::Trace::Emit(daily ? "leaderboard-daily" : "leaderboard-global")
      .Add("entries", int(reader->Top().size()))
      .Add("rank", mine ? mine->rank : 0);
}

// Gives an empty string for an index outside the character list or when there is no saved state;
// callers then show no character.
std::string LeaderboardScreen::CharacterName(int index) const {
  Toolbox* tb = Toolbox::Instance();
  StatePersister* sp = tb ? tb->statePersister.Get() : nullptr;
  if (!sp || index < 0 || size_t(index) >= sp->chars.size()) return {};
  return sp->chars[size_t(index)].name;
}

void LeaderboardScreen::ShowDaily() {
  tab_ = Tab::Daily;
  MarkTabs();
  Fill({}, 0, {});
  const DailyChallenge& daily = gameObject().engine().System<DailyChallenge>();
  std::optional<svc::DailyInfo> today = daily.TodayInfo();
  // Three cases: a winner is named, a known day without one says so, and with no daily info the
  // empty text hides the line.
  if (today && today->yesterdayWinner) {
    const svc::DailyWinner& w = *today->yesterdayWinner;
    const std::string with = CharacterName(w.character);
    SetYesterday("Yesterday's winner: " + w.name + "  " + std::to_string(w.score) + (with.empty() ? "" : "  " + with));
  } else {
    SetYesterday(today ? "Yesterday had no winner" : "");
  }
  svc::BoardReader* reader = Reader();
  const std::string board = replay::DailyBoardName(today ? today->day : DailyChallenge::Today());
  // A missing reader and a refused refresh end alike: no wait is started, and the tab stays on
  // Daily with its offline text.
  if (!reader || !reader->RefreshBoard(board, int(rows.size()))) {
    waitingForGlobal_ = false;
    if (emptyText) emptyText->gameObject().SetActive(false);
    SetStatus(kDailyUnreachableText);
    return;
  }
  waitingForGlobal_ = true;
  if (emptyText) emptyText->gameObject().SetActive(false);
  SetStatus(kLoadingText);
}

// Opening while already open loads the Global tab again, but the trace event marks only the change
// from closed to open.
void LeaderboardScreen::Open() {
  if (Reader()) {
    ShowGlobal();
  } else {
    ShowLocal();
    SetStatus(kUnreachableText);
  }
  if (panel) panel->SetActive(true);
  if (!open_) eng::Trace::Emit("panel-open").Add("name", "leaderboard");
  open_ = true;
}

void LeaderboardScreen::ShowGlobal() {
  svc::BoardReader* reader = Reader();
  if (!reader) {
    ShowLocal();
    SetStatus(kUnreachableText);
    return;
  }
  tab_ = Tab::Global;
  MarkTabs();
  SetYesterday({});
  // The rows wait for the answer; a press of the tab asks again.
  if (!reader->RefreshBoard(svc::kGlobalBoard, int(rows.size()))) reader->Refresh(int(rows.size()));
  waitingForGlobal_ = true;
  Fill({}, 0, {});
  // Fill has just shown emptyText for the cleared list. Hide it, since a board still loading is
  // not yet known to be empty.
  if (emptyText) emptyText->gameObject().SetActive(false);
  SetStatus(kLoadingText);
}

void LeaderboardScreen::ShowLocal() {
  tab_ = Tab::Local;
  // Update skips the reader once this is false, so a late global answer cannot overwrite the local
  // rows.
  waitingForGlobal_ = false;
  MarkTabs();
  SetYesterday({});
  svc::LeaderboardService* s = Service();
  std::vector<svc::LeaderboardEntry> top = s ? s->TopEntries(boardId, int(rows.size())) : std::vector<svc::LeaderboardEntry>{};
  // No own rank is passed for the local board; the player's row is found by name instead, and only
  // when signed in.
  Fill(top, 0, s && s->IsAuthenticated() ? s->UserName() : std::string());
  SetStatus({});
}

// Fits the list to a fixed set of rows: with 10 rows and 3 entries, the first 3 are filled and the
// other 7 hidden, while entries beyond the last row are dropped. A myRank above 0 picks the
// highlighted row; otherwise a non-empty myName does.
void LeaderboardScreen::Fill(const std::vector<svc::LeaderboardEntry>& top, int myRank, const std::string& myName) {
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
    if (row.character) {
      row.character->SetRichText(false);
      // Written on every tab, so a character left from Daily is cleared elsewhere. This reads
      // tab_, so callers must set the tab before filling.
      row.character->SetText(tab_ == Tab::Daily ? CharacterName(top[i].character) : std::string());
    }
    // Globally names repeat; the rank is the player's own.
    const bool mine = myRank > 0 ? top[i].rank == myRank : !myName.empty() && top[i].playerName == myName;
    if (row.highlight) row.highlight->gameObject().SetActive(mine);
  }
  if (emptyText) emptyText->gameObject().SetActive(top.empty());
}

void LeaderboardScreen::SetStatus(const std::string& text) {
  if (!statusText) return;
  statusText->SetRichText(false);
  statusText->SetText(text);
  if (statusLine) statusLine->SetActive(!text.empty());
}

void LeaderboardScreen::SetYesterday(const std::string& text) {
  if (!yesterdayText) return;
  yesterdayText->SetRichText(false);  // a name is never markup
  yesterdayText->SetText(text);
  yesterdayText->gameObject().SetActive(!text.empty());
}

void LeaderboardScreen::MarkTabs() {
  const eng::Color chosen = eng::Color::White(), other{0.55f, 0.62f, 0.72f, 1};
  if (globalTab) globalTab->SetColor(tab_ == Tab::Global ? chosen : other);
  if (dailyTab) dailyTab->SetColor(tab_ == Tab::Daily ? chosen : other);
  if (localTab) localTab->SetColor(tab_ == Tab::Local ? chosen : other);
}

void LeaderboardScreen::Close() {
  // A repeated close stops here and emits no second trace event.
  if (!open_) return;
  open_ = false;
  waitingForGlobal_ = false;
  if (panel) panel->SetActive(false);
  eng::Trace::Emit("panel-close").Add("name", "leaderboard");
}
