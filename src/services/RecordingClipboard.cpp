/*
 * Appends each copied text to a list; the shared recorder is created on first use.
 */
#include "services/RecordingClipboard.h"

namespace svc {

bool RecordingClipboard::SetText(const std::string& text) {
  texts_.push_back(text);
  return true;
}

RecordingClipboard& RecordingClipboard::Default() {
  static RecordingClipboard recorder;
  return recorder;
}

}  // namespace svc
