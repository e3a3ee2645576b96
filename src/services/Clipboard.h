#pragma once
// The desktop clipboard, for text. The window mode installs the SDL one; until then (and
// headless) a recorder keeps what would have been copied.
#include <string>

namespace svc {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False (and a log line) when the system refused the text.
  virtual bool SetText(const std::string& text) = 0;

  // The installed clipboard, else the process's recorder.
  static Clipboard& Current();
  // nullptr goes back to the recorder. Returns the one installed before, for restoring.
  static Clipboard* Install(Clipboard* clipboard);
};

}  // namespace svc
