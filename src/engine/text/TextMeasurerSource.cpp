/*
 * Picks the text measurer for a font: the installed source's own when the caller is on the thread
 * that installed it, otherwise one shared estimate based on code point counts. The source and its
 * thread id change together under one mutex, so a lookup sees a matching pair.
 */
#include "engine/text/TextMeasurerSource.h"

#include <mutex>
#include <thread>
#include <utility>

namespace eng {

namespace {

TextMeasurerSource& Source() {
  static TextMeasurerSource source;
  return source;
}

std::thread::id& SourceThread() {
  static std::thread::id id;
  return id;
}

// The source changes on the renderer's thread while another may be measuring.
std::mutex& SourceLock() {
  static std::mutex lock;
  return lock;
}

size_t CodePoints(std::string_view utf8) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the pair C3 A9 counts
  // once.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

float EstimatedTextMeasurer::Width(std::string_view utf8, const TextStyle& style) {
  float advance = style.bold ? kBoldAdvance : kAdvance;
  return float(CodePoints(utf8)) * advance * style.pixels;
}

FontMetrics EstimatedTextMeasurer::Metrics(const TextStyle& style) {
  return {style.pixels * kAscent, style.pixels * kLineSkip};
}

void SetTextMeasurerSource(TextMeasurerSource source) {
  std::lock_guard<std::mutex> guard(SourceLock());
  Source() = std::move(source);
  SourceThread() = std::this_thread::get_id();
}

bool HasTextMeasurerSource() {
  std::lock_guard<std::mutex> guard(SourceLock());
  return bool(Source());
}

TextMeasurer& MeasurerForFont(const std::string& fontName) {
  static EstimatedTextMeasurer estimate;
  // Held while the source itself runs, so a source must not call back into these functions: the
  // mutex is not recursive.
  std::lock_guard<std::mutex> guard(SourceLock());
  if (Source() && std::this_thread::get_id() == SourceThread())
    if (TextMeasurer* m = Source()(fontName)) return *m;
  return estimate;
}

}  // namespace eng
