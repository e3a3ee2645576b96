#pragma once
// Runs one program as a child process with the frame probe preloaded, and collects what
// the probe and the kernel say about it.
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct ChildRun {
  std::string program;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // on top of ours
  std::string logFile;  // the child's stdout and stderr
  long steadyFrom = 1;  // the probe's steady window starts at this present
};

struct ChildFigures {
  bool ok = false;
  std::string error;        // when not ok
  double firstFrame = 0;    // seconds from just before fork to the first present
  double firstContent = 0;  // ... to the first present with something drawn on it
  double p50Ms = 0, p99Ms = 0, maxMs = 0;  // frame times, pacing sleeps taken out
  long over16 = 0, late33 = 0;             // frames over 16.7 ms; over 33 ms after the first second
  double cpuTotal = 0;      // user+sys of the whole process, all threads
  long maxRssKb = 0;
  long frames = 0;  // presents over the whole run
  long steadyFrames = 0;
  double steadyCpu = 0, steadyWall = 0;  // seconds over the steady frames
  unsigned long steadyAllocsMain = 0, steadyAllocsAll = 0, steadyNewsMain = 0;
};

ChildFigures Run(const ChildRun& run, const std::string& probeLibrary);

}  // namespace bench
