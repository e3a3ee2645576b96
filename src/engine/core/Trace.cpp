/*
 * Builds one line of text per event and delivers it when the Line object dies. Emit stamps the
 * line, chained Add calls extend it, and the destructor hands it to the captures, the listeners
 * and the output, in that order. These sinks are globals shared by the process; with none present,
 * a line starts switched off and its Adds do nothing.
 */
#include "engine/core/Trace.h"


#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SafeFile.h"

namespace eng {
namespace {
FILE* g_out = nullptr;
// Keeps Close from closing standard output.
bool g_ownsOut = false;
// Not owned: each capture adds itself on construction and removes itself on destruction.
std::vector<TraceCapture*> g_captures;
struct ListenerEntry {
  int id;
  Trace::Listener fn;
};
std::vector<ListenerEntry> g_listeners;
int g_nextListenerId = 1;
}  // namespace

bool Trace::Enabled() { return g_out || !g_captures.empty() || !g_listeners.empty(); }

int Trace::AddListener(Listener listener) {
  int id = g_nextListenerId++;
  g_listeners.push_back({id, std::move(listener)});
  return id;
}

void Trace::RemoveListener(int id) {
  std::erase_if(g_listeners, [id](const ListenerEntry& e) { return e.id == id; });
}

bool Trace::Open(const std::string& target) {
  // The old output goes first, so a failed open leaves no output at all.
  Close();
  if (target == "-") {
    g_out = stdout;
    g_ownsOut = false;
  } else {
    std::string why;
    g_out = SafeFile::OpenFresh(target, why);
    g_ownsOut = true;
  }
  return g_out != nullptr;
}

void Trace::Close() {
  if (g_out && g_ownsOut) std::fclose(g_out);
  g_out = nullptr;
  g_ownsOut = false;
}

Trace::Line Trace::Emit(std::string_view word) {
  Line line(Enabled());
  if (!line.on_) return line;
  Engine* e = Engine::CurrentOrNull();
  // Lines emitted while no engine exists are stamped 0.000.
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
  // A move copies on_, so a moved-from line is recognised by its empty text.
  if (!on_ || text_.empty()) return;
  for (TraceCapture* c : g_captures) c->lines_.push_back(text_);
  // A listener must not add or remove listeners here, as the vector is being walked.
  for (const ListenerEntry& l : g_listeners) l.fn(text_);
  if (g_out) {
    std::fputs(text_.c_str(), g_out);
    std::fputc('\n', g_out);
    std::fflush(g_out);
  }
}

TraceCapture::TraceCapture() { g_captures.push_back(this); }
TraceCapture::~TraceCapture() { std::erase(g_captures, this); }

std::vector<std::string> TraceCapture::Events(std::string_view word) const {
  std::vector<std::string> out;
  for (const std::string& l : lines_) {
    size_t sp = l.find(' ');
    if (sp == std::string::npos) continue;
    std::string_view rest = std::string_view(l).substr(sp + 1);
    // The word must end at a space or at the line's end: "coin" matches "coin gate=up" but not
    // "coins n=1".
    if (rest.substr(0, word.size()) == word && (rest.size() == word.size() || rest[word.size()] == ' '))
      out.emplace_back(rest);
  }
  return out;
}

}  // namespace eng
