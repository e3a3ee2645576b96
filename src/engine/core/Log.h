#pragma once
// The engine log: every line goes to the log file once it is open, and to stderr from the
// stderr level up (everything by default; a release run shows only warnings and errors).
// Tests capture lines to assert on exact texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // What a message quotes of outside input: its start, marked when cut, so a huge bad
  // line costs one short log line.
  static std::string Excerpt(std::string_view text, std::size_t maxBytes = 40);

  // Appends to this file from now on (the data folder's log). False when it cannot be opened.
  // With a cap, a file that reaches it is rotated (kKeptLogFiles older ones are kept), at
  // the open as while it is written.
  static bool OpenFile(const std::string& path, std::uintmax_t capBytes = 0);
  static constexpr int kKeptLogFiles = 2;
  static void CloseFile();
  static void SetStderr(bool on);
  static void SetStderrLevel(LogLevel lowest);
  static LogLevel StderrLevel();

  // Whether MyDebug-style development lines are written (dev builds default to on).
  static bool DevLogging();
  static void SetDevLogging(bool on);
};

// While it lives, the lines its thread writes below warnings are dropped: a session a
// worker thread plays for its own ends keeps its menus' chatter out of the game's log.
class LogQuietThread {
 public:
  LogQuietThread();
  ~LogQuietThread();
  LogQuietThread(const LogQuietThread&) = delete;
  LogQuietThread& operator=(const LogQuietThread&) = delete;

 private:
  bool before_;
};

// Collects every line written while it lives; nested captures each see all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace eng
