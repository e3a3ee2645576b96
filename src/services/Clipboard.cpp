#include "services/Clipboard.h"

#include "services/RecordingClipboard.h"

namespace svc {
namespace {
thread_local Clipboard* g_installed = nullptr;  // the window installs one on its thread
}

Clipboard& Clipboard::Current() { return g_installed ? *g_installed : RecordingClipboard::Default(); }

Clipboard* Clipboard::Install(Clipboard* clipboard) {
  Clipboard* previous = g_installed;
  g_installed = clipboard;
  return previous;
}

}  // namespace svc
