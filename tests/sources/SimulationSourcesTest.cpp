// What the simulation id stands for. The simulation (engine core, tweens, physics,
// animation, game, scenes, replay) calls no libm function whose result can differ between
// libraries or CPUs: its trigonometry and exponentials come from SteadyMath (sqrt, floor,
// fmod and the like are exact and stay). And it never reads the version string, which the
// id leaves out: a version bump cannot change a run.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sources/SourceScan.h"

namespace {

const std::vector<std::string>& SimulationFiles() {
  static const std::vector<std::string> files = source_scan::SourceFiles(
      {"src/engine/core", "src/engine/tween", "src/engine/physics", "src/engine/anim", "src/game", "src/scenes", "src/replay"});
  return files;
}

}  // namespace

TEST(SimulationSources, TheSimulationCallsNoInexactLibm) {
  static const std::regex call(
      R"((^|[^\w.>])(std::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|pow|log|log2|log10|log1p|hypot|cbrt|sincos|erf|tgamma|lgamma)f?\s*\()");
  const std::vector<std::string>& files = SimulationFiles();
  ASSERT_GT(files.size(), 50u);
  std::string found;
  for (const std::string& file : files) {
    const std::vector<std::string> lines = source_scan::CodeLines(source_scan::ReadText(file));
    for (size_t i = 0; i < lines.size(); ++i)
      if (std::regex_search(lines[i], call)) found += file + ":" + std::to_string(i + 1) + ": " + lines[i] + "\n";
  }
  EXPECT_TRUE(found.empty()) << "use eng::SteadySin and friends (engine/core/SteadyMath.h):\n" << found;
}

TEST(SimulationSources, TheSimulationNeverReadsTheVersion) {
  std::string found;
  for (const std::string& file : SimulationFiles()) {
    const std::vector<std::string> lines = source_scan::CodeLines(source_scan::ReadText(file));
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find("BRINEWICK_VERSION") != std::string::npos)
        found += file + ":" + std::to_string(i + 1) + ": " + lines[i] + "\n";
  }
  EXPECT_TRUE(found.empty()) << "the simulation id leaves the version out; a run must too:\n" << found;
}
