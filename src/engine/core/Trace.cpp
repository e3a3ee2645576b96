/*
 * Builds trace lines and hands them to captures, listeners and an optional output file. Emit picks
 * the running engine's sinks, or the process's when no engine runs, and stamps the line; Add
 * appends fields, and the line's destructor passes the finished text to Write. Open and Close
 * change only the process's output file. A capture joins its sinks when constructed and leaves
 * them when destroyed, so the sinks must outlive it.
 */
#include "engine/core/Trace.h"


#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SafeFile.h"

namespace eng {

TraceSinks::~TraceSinks() {
  if (out_ && ownsOut_) std::fclose(out_);
}

void TraceSinks::Write(const std::string& line) {
  for (TraceCapture* c : captures_) c->lines_.push_back(line);
  for (const ListenerEntry& l : listeners_) l.fn(line);
  if (out_) {
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
    // Flushed per line, so lines already written are with the system if the process ends abruptly.
    std::fflush(out_);
  }
}

TraceSinks& Trace::Process() {
  static TraceSinks* sinks = new TraceSinks;  // lines may come while statics go away
  return *sinks;
}

namespace {
TraceSinks* RunningSinks() {
  Engine* e = Engine::CurrentOrNull();
  // No engine means the process's sinks, but an engine whose sinks are null stays silent.
  return e ? e->traceSinks() : &Trace::Process();
}
}  // namespace

bool Trace::Enabled() {
  TraceSinks* sinks = RunningSinks();
  return sinks && sinks->Enabled();
}

int TraceSinks::AddListener(std::function<void(std::string_view)> listener) {
  int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void TraceSinks::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const ListenerEntry& e) { return e.id == id; });
}

int Trace::AddListener(Listener listener) { return Process().AddListener(std::move(listener)); }
void Trace::RemoveListener(int id) { Process().RemoveListener(id); }

bool Trace::Open(const std::string& target) {
  // The previous file goes first, so a failed open leaves no output file at all.
  Close();
  TraceSinks& s = Process();
  if (target == "-") {
    s.out_ = stdout;
    s.ownsOut_ = false;
  } else {
    std::string why;
    s.out_ = SafeFile::OpenFresh(target, why);
    s.ownsOut_ = true;
  }
  return s.out_ != nullptr;
}

void Trace::Close() {
  TraceSinks& s = Process();
  if (s.out_ && s.ownsOut_) std::fclose(s.out_);
  s.out_ = nullptr;
  s.ownsOut_ = false;
}

Trace::Line Trace::Emit(std::string_view word) {
  Engine* e = Engine::CurrentOrNull();
  TraceSinks* sinks = e ? e->traceSinks() : &Process();
  Line line(sinks && sinks->Enabled() ? sinks : nullptr);
  // With no sinks to hear it the line stays off: no stamp is formatted and no text gathered.
  if (!line.on_) return line;
  double t = e ? e->time().realtimeSinceStartup : 0.0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", t);
  line.text_ = stamp;
  line.text_ += word;
  return line;
}

Trace::Line& Trace::Line::Add(std::string_view key, std::string_view value) {
  if (!on_) return *this;
  text_ += ' ';
  text_ += key;
  text_ += '=';
  text_ += value;
  return *this;
}

Trace::Line& Trace::Line::Add(std::string_view key, int value) { return Add(key, std::to_string(value)); }

Trace::Line& Trace::Line::Add(std::string_view key, double value, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return Add(key, std::string_view(buf));
}

Trace::Line::~Line() {
  if (!on_ || text_.empty()) return;
  sinks_->Write(text_);
}

TraceCapture::TraceCapture() : TraceCapture(Trace::Process()) {}
TraceCapture::TraceCapture(TraceSinks& sinks) : sinks_(sinks) { sinks_.captures_.push_back(this); }
TraceCapture::~TraceCapture() { std::erase(sinks_.captures_, this); }

std::vector<std::string> TraceCapture::Events(std::string_view word) const {
  std::vector<std::string> out;
  for (const std::string& l : lines_) {
    // The first space ends the time stamp. For "coin", "3.517 coin gate=up" gives "coin gate=up",
    // while "3.517 coins" is passed over: the word must end at a space or the line's end.
    size_t sp = l.find(' ');
    if (sp == std::string::npos) continue;
    std::string_view rest = std::string_view(l).substr(sp + 1);
    if (rest.substr(0, word.size()) == word && (rest.size() == word.size() || rest[word.size()] == ' '))
      out.emplace_back(rest);
  }
  return out;
}

}  // namespace eng
