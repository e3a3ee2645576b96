/*
 * Keeps one process-wide pointer that it does not own, so an installed clipboard must outlive its
 * time in use.
 */
#include "services/Clipboard.h"

#include "services/RecordingClipboard.h"

namespace svc {
namespace {
Clipboard* g_installed = nullptr;
}

Clipboard& Clipboard::Current() { return g_installed ? *g_installed : RecordingClipboard::Default(); }

Clipboard* Clipboard::Install(Clipboard* clipboard) {
  Clipboard* previous = g_installed;
  g_installed = clipboard;
  return previous;
}

}  // namespace svc
