#pragma once
// The session trace: one line per game event, "<session seconds> <word> key=value ...",
// e.g. "3.517 coin gate=up amount=1 score=1 total=41". Off unless the runner opens it.
//
// A line goes to its engine's sinks (Engine::traceSinks): the process's (the runner's
// --trace, the tests' captures, the report and the bot) unless a session was given
// others; a session that must not be heard (a verification, a replay watched inside the
// game) has none, and building its lines costs nothing.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TraceCapture;

// Where trace lines go: an output file, captures and listeners.
class TraceSinks {
 public:
  TraceSinks() = default;
  ~TraceSinks();
  TraceSinks(const TraceSinks&) = delete;
  TraceSinks& operator=(const TraceSinks&) = delete;

  bool Enabled() const { return out_ || !captures_.empty() || !listeners_.empty(); }
  void Write(const std::string& line);
  // Sees every line, time stamp included, as it is written. Listeners must not emit.
  int AddListener(std::function<void(std::string_view)> listener);  // the id to remove it with
  void RemoveListener(int id);

 private:
  friend class Trace;
  friend class TraceCapture;
  struct ListenerEntry {
    int id;
    std::function<void(std::string_view)> fn;
  };
  FILE* out_ = nullptr;
  bool ownsOut_ = false;
  std::vector<TraceCapture*> captures_;
  std::vector<ListenerEntry> listeners_;
  int nextListenerId_ = 1;
};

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
    explicit Line(TraceSinks* sinks) : on_(sinks != nullptr), sinks_(sinks) {}
    bool on_;
    TraceSinks* sinks_;
    std::string text_;
  };

  // Starts a line stamped with the running engine's session time, for its sinks.
  static Line Emit(std::string_view word);
  // Whether the running engine's lines go anywhere.
  static bool Enabled();
  // The process's sinks, which every engine writes to unless given others.
  static TraceSinks& Process();
  // The process's output file; "-" is standard output.
  static bool Open(const std::string& target);
  static void Close();

  // Sees every line of the process's sinks, time stamp included, as it is written. For
  // code that follows the game from outside (the headless runner's report and bot).
  // Listeners must not emit.
  using Listener = std::function<void(std::string_view line)>;
  static int AddListener(Listener listener);  // returns the id to remove it with
  static void RemoveListener(int id);
};

// Collects the process's trace lines while it lives (tests).
class TraceCapture {
 public:
  TraceCapture();
  // The lines of these sinks instead (a session given sinks of its own).
  explicit TraceCapture(TraceSinks& sinks);
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines whose event word is this one, without their time stamp.
  std::vector<std::string> Events(std::string_view word) const;

 private:
  friend class TraceSinks;
  TraceSinks& sinks_;
  std::vector<std::string> lines_;
};

}  // namespace eng
