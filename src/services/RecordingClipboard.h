#pragma once
// A clipboard that only remembers: what headless runs and tests copy.
#include <string>
#include <vector>

#include "services/Clipboard.h"

namespace svc {

class RecordingClipboard : public Clipboard {
 public:
  bool SetText(const std::string& text) override;
  const std::vector<std::string>& texts() const { return texts_; }
  // The last text copied; empty before the first.
  std::string text() const { return texts_.empty() ? std::string() : texts_.back(); }

  // The recorder Clipboard::Current falls back to.
  static RecordingClipboard& Default();

 private:
  std::vector<std::string> texts_;
};

}  // namespace svc
