/*
 * Keeps one entry per failing thing, with its latest reason and a count, behind a process-wide
 * lock. `Failed` adds to the entry and writes a line only when the reason changes, `Cleared`
 * removes it and reports the count, and `Flush` empties the table.
 */
#include "engine/core/FailureLog.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/core/SafeFile.h"

namespace eng {
namespace {

struct Failing {
  LogLevel level;
  std::string why;
  long count = 0;
};

// The process's, as the log is: sessions on several threads save at once.
std::mutex g_lock;
std::map<std::string, Failing, std::less<>> g_failing;

}  // namespace

void FailureLog::Failed(LogLevel level, std::string_view what, std::string_view why) {
  if (why == SafeFile::kWritesStopped) return;
  bool write = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_failing.find(what);
    if (it == g_failing.end()) it = g_failing.emplace(std::string(what), Failing{level, {}, 0}).first;
    // For the reasons X, X, Y, lines are written for the first X and for Y, while the count runs
    // on to 3.
    write = it->second.why != why;
    it->second.why = std::string(why);
    it->second.level = level;
    ++it->second.count;
  }
  // Written after the lock is released, so a slow log write does not hold up other threads.
  if (write) Log::Write(level, std::string(what) + ": " + std::string(why));
}

void FailureLog::Cleared(std::string_view what, std::string_view done) {
  long count = 0;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_failing.find(what);
    if (it == g_failing.end()) return;
    count = it->second.count;
    g_failing.erase(it);
  }
  Log::Warning(std::string(done) + " again after " + std::to_string(count) +
               (count == 1 ? " failed attempt" : " failed attempts"));
}

void FailureLog::Flush() {
  std::map<std::string, Failing, std::less<>> failing;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    failing.swap(g_failing);
  }
  for (const auto& [what, f] : failing)
    if (f.count > 1) Log::Write(f.level, what + ": " + f.why + " (" + std::to_string(f.count) + " attempts failed)");
}

}  // namespace eng
