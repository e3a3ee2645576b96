/*
 * Sends each line to the live captures, to stderr and to the log file, in that order and under one
 * lock. The file's size is counted as lines are written, so that it can be rotated before a line
 * would exceed the cap. Everything below warnings from a quiet thread is dropped before it reaches
 * any of them.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

#include "engine/core/SafeFile.h"

namespace eng {
namespace {

// The process's log: sessions on several threads write to it, a line at a time.
std::mutex g_lock;
FILE* g_file = nullptr;
std::string g_path;
// 0 means no cap.
std::uintmax_t g_cap = 0;
std::uintmax_t g_size = 0;
std::atomic<bool> g_stderr{true};
std::atomic<LogLevel> g_stderrLevel{LogLevel::Info};
#ifdef BRINEWICK_DEV_BUILD
std::atomic<bool> g_dev{true};
#else
std::atomic<bool> g_dev{false};
#endif
// Not owned: each capture adds itself when constructed and removes itself when destroyed.
std::vector<LogCapture*> g_captures;
thread_local bool t_quiet = false;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

std::uintmax_t SizeOf(FILE* file) {
  struct stat info{};
  return ::fstat(::fileno(file), &info) == 0 ? std::uintmax_t(info.st_size) : 0;
}

// Under g_lock: a line that would take the file past its cap goes to a fresh one. A file
// that cannot be rotated stops taking lines rather than grow without end.
void RotateIfFull(std::size_t lineBytes) {
  // With a cap of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte one rotates.
  // An empty file takes even a line longer than the cap, since a fresh file would not help.
  if (!g_file || g_cap == 0 || g_size == 0 || g_size + lineBytes <= g_cap) return;
  std::fclose(g_file);
  std::string why;
  g_file = SafeFile::Rotate(g_path, Log::kKeptLogFiles, why) ? SafeFile::OpenAppend(g_path, why) : nullptr;
  g_size = g_file ? SizeOf(g_file) : 0;
  // Printed directly, because Log::Warning would lock g_lock again while this thread holds it.
  if (!g_file && g_stderr) std::fprintf(stderr, "warning: log: cannot rotate %s: %s; the log file stops here\n",
                                        g_path.c_str(), why.c_str());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (t_quiet && level < LogLevel::Warning) return;
  std::lock_guard<std::mutex> guard(g_lock);
  for (LogCapture* c : g_captures) c->lines_.push_back({level, std::string(text)});
  if (g_stderr && level >= g_stderrLevel) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  // The 1 is for the newline.
  const std::size_t lineBytes = std::strlen(Prefix(level)) + text.size() + 1;
  RotateIfFull(lineBytes);
  if (g_file) {
    std::fprintf(g_file, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    // Flushed after each line, so that lines already written survive a crash of the process.
    std::fflush(g_file);
    g_size += lineBytes;
  }
}

// Cutting "abcdéf" (7 bytes) at 5 would split the é, so the cut moves back to 4 and the result is
// "abcd... (7 bytes)".
std::string Log::Excerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  // Not in the middle of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::OpenFile(const std::string& path, std::uintmax_t capBytes) {
  // Closes the old file before the new one is opened; lines written in between reach only captures
  // and stderr.
  CloseFile();
  std::string why;
  FILE* file = SafeFile::OpenAppendCapped(path, capBytes, kKeptLogFiles, why);
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_file = file;
    g_path = path;
    g_cap = capBytes;
    // An appended file may already hold lines, which count towards the cap.
    g_size = file ? SizeOf(file) : 0;
  }
  // Comes after the lock is released, since Warning takes it too.
  if (!file) Warning("log: cannot append to " + path + ": " + why);
  return file != nullptr;
}

void Log::CloseFile() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

void Log::SetStderr(bool on) { g_stderr = on; }
void Log::SetStderrLevel(LogLevel lowest) { g_stderrLevel = lowest; }
LogLevel Log::StderrLevel() { return g_stderrLevel; }
bool Log::DevLogging() { return g_dev; }
void Log::SetDevLogging(bool on) { g_dev = on; }

// Remembers the earlier state, so nested ones do not end the outer one's quiet. The flag belongs
// to the thread, so both ends must run on the same one.
LogQuietThread::LogQuietThread() : before_(t_quiet) { t_quiet = true; }
LogQuietThread::~LogQuietThread() { t_quiet = before_; }

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_captures.push_back(this);
}
LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> guard(g_lock);
  std::erase(g_captures, this);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines whose whole text is equal, without the "warning: " or "error: " prefix; a part of a
// line does not match.
int LogCapture::Count(std::string_view text) const {
  return int(std::count_if(lines_.begin(), lines_.end(),
                           [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace eng
