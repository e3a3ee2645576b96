#pragma once
// Runs a session without a window: fixed frame time, scripted input, recorded output.
#include <string>

#include "cli/Options.h"

namespace brinewick {

class HeadlessRunner {
 public:
  HeadlessRunner(const Options& options, std::string dataDir);
  int Run();

 private:
  const Options& options_;
  std::string dataDir_;
};

}  // namespace brinewick
