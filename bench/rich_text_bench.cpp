// Rich-text parsing of 1 MB of markup: plain text, text full of '<' with no '>', and a
// mix of real tags. The goal: each well under 50 ms, linear in the length.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/RichText.h"

namespace {

std::string Markup(int kind, size_t bytes) {
  std::string out;
  out.reserve(bytes + 32);
  while (out.size() < bytes) {
    switch (kind) {
      case 0: out += "plain words "; break;
      case 1: out += '<'; break;
      case 2: out += "<b>bold</b> <color=#ff0000>red</color> <size=120%>big</size> <x "; break;
      default: out += "<<<<<<<<<<>"; break;
    }
  }
  out.resize(bytes);
  return out;
}

void BM_ParseRichText1MB(benchmark::State& state) {
  const std::string markup = Markup(int(state.range(0)), size_t(1) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(eng::ParseRichText(markup));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(markup.size()));
}
BENCHMARK(BM_ParseRichText1MB)
    ->ArgName("plain0_lt1_tags2_ltgt3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
