#pragma once
// The session trace: one line per game event, "<session seconds> <word> key=value ...",
// e.g. "3.517 coin gate=up amount=1 score=1 total=41". Off unless the runner opens it.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Trace {
 public:
  class Line {
   public:
    Line& Add(std::string_view key, std::string_view value);
    Line& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    Line& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
    Line& Add(std::string_view key, int value);
    Line& Add(std::string_view key, long value) { return Add(key, int(value)); }
    Line& Add(std::string_view key, bool value) { return Add(key, value ? 1 : 0); }
    Line& Add(std::string_view key, double value, int decimals = 3);
    ~Line();
    Line(Line&&) = default;

   private:
    friend class Trace;
    explicit Line(bool on) : on_(on) {}
    bool on_;
    std::string text_;
  };

  // Starts a line stamped with the running engine's session time.
  static Line Emit(std::string_view word);
  static bool Enabled();
  // "-" is standard output.
  static bool Open(const std::string& target);
  static void Close();

  // Sees every line, time stamp included, as it is written. For code that follows the
  // game from outside (the headless runner's report and bot). Listeners must not emit.
  using Listener = std::function<void(std::string_view line)>;
  static int AddListener(Listener listener);  // returns the id to remove it with
  static void RemoveListener(int id);
};

// Collects trace lines while it lives (tests).
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines whose event word is this one, without their time stamp.
  std::vector<std::string> Events(std::string_view word) const;

 private:
  friend class Trace;
  std::vector<std::string> lines_;
};

}  // namespace eng
