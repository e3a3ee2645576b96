/*
 * Builds a report of a session's runs by listening to its trace lines. The constructor subscribes
 * to the sinks, OnTraceLine turns each parsed event into changes to the latest RunRecord, and
 * ToJson joins those records with totals read from the preferences store. A run opens at run-start
 * and stops counting at death, but its end screen may still set the score later. WriteReport then
 * prints the result or replaces a file with it.
 */
#include "session/RunReport.h"


#include <cmath>
#include <cstdio>
#include <fstream>

#include "session/TraceEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/core/SafeFile.h"
#include "game/state/StatePersister.h"
#include "services/PrefsStore.h"

namespace brinewick {

RunReport::RunReport(const eng::Engine* only)
    : only_(only), sinks_(only ? only->traceSinks() : &eng::Trace::Process()) {
  // Sinks may be shared by several engines (the process's): only this one's lines.
  if (sinks_)
    listener_ = sinks_->AddListener([this](std::string_view line) {
      // With no engine given, lines from every engine on the sinks are taken.
      if (!only_ || eng::Engine::CurrentOrNull() == only_) OnTraceLine(line);
    });
}

// The listener captured this object, so it must be gone before the members are.
RunReport::~RunReport() {
  if (sinks_) sinks_->RemoveListener(listener_);
}

// Points into the vector, so it holds only until the next run is added. Null between runs, which
// leaves spawns and coins there uncounted.
RunRecord* RunReport::Current() { return inRun_ && !runs_.empty() ? &runs_.back() : nullptr; }

void RunReport::OnTraceLine(std::string_view line) {
  std::optional<TraceEvent> e = ParseTraceEvent(line);
  if (!e) return;
  if (e->word == "run-start") {
    RunRecord r;
    r.n = e->GetInt("n", int(runs_.size()) + 1);
    r.character = std::string(e->Get("char"));
    r.startTime = e->time;
    runs_.push_back(std::move(r));
    inRun_ = true;
  } else if (e->word == "spawn") {
    if (RunRecord* r = Current()) ++r->sharks;
  } else if (e->word == "coin") {
    if (RunRecord* r = Current()) {
      ++r->coins;
      r->coinsEarned += e->GetInt("amount", 1);
      // A line without a score keeps the one known so far.
      r->score = e->GetInt("score", r->score);
    }
  } else if (e->word == "death") {
    if (RunRecord* r = Current()) {
      r->endTime = e->time;
      r->score = e->GetInt("score", r->score);
    }
    inRun_ = false;
  } else if (e->word == "end-screen") {
    // The end-of-run screen belongs to the latest run, even after a revive or a chest.
    if (!runs_.empty() && !runs_.back().finished) {
      runs_.back().finished = true;
      runs_.back().score = e->GetInt("score", runs_.back().score);
    }
    // Counts each end screen seen, even one that finds no run to mark.
    ++finished_;
  }
}

nlohmann::json RunReport::ToJson(const svc::PrefsStore& store, double sessionSeconds) const {
  nlohmann::json runs = nlohmann::json::array();
  for (const RunRecord& r : runs_) {
    // A run with no death yet is measured up to the end of the session. From 1.2 to 3.5004 is
    // 2300.4 ms, rounded to 2300 and reported as 2.3.
    double end = r.endTime >= 0 ? r.endTime : sessionSeconds;
    // Session times are printed with three decimals; keep durations on the same grid.
    double duration = double(std::llround((end - r.startTime) * 1000.0)) / 1000.0;
    runs.push_back({{"n", r.n},
                    {"char", r.character},
                    {"score", r.score},
                    {"duration", duration},
                    {"sharks", r.sharks},
                    {"coins", r.coins},
                    {"coinsEarned", r.coinsEarned},
                    {"finished", r.finished}});
  }
  nlohmann::json totals = {
      {"TotalCoins", store.GetInt(StatePersister::kTotalScorePrefsKey, 0)},
      {"BestScore", store.GetInt(StatePersister::kBestScorePrefsKey, 0)},
      {"GamesPlayed", store.GetInt(StatePersister::kGamesPlayedPrefsKey, 0)},
      {"SessionCounter", store.GetInt(StatePersister::kSessionCounterPrefsKey, 0)},
  };
  double rounded = double(std::llround(sessionSeconds * 1000.0)) / 1000.0;
  return {{"sessionSeconds", rounded}, {"finishedRuns", finished_}, {"runs", runs}, {"totals", totals}};
}

bool WriteReport(const std::string& target, const nlohmann::json& report) {
  // Bytes that are not valid UTF-8 are replaced in the output; by default the JSON library would
  // throw on them.
  std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (target == "-") {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::string why;
  return eng::SafeFile::Replace(target, text, why);
}

}  // namespace brinewick
