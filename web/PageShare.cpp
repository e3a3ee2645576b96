#include "PageShare.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace brinewick::web {
namespace {

// Called within the tap's frame, so the browser still counts the tap as the gesture that
// a share or a clipboard write needs. 1: the share sheet, 2: the clipboard, 0: neither.
EM_JS(int, JsShareText, (const char* textPtr, const char* picturePtr), {
  const text = UTF8ToString(textPtr);
  // After the game's own lines of this frame, in the same queue.
  const say = (line) => (Module.line || console.log)(line);
  const copy = () => {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(() => say("brinewick-shared clipboard"),
                                               (err) => console.warn("brinewick: clipboard refused: " + err));
      return 2;
    }
    return 0;
  };
  if (!navigator.share) return copy();
  const data = { text: text };
  try {
    const bytes = FS.readFile(UTF8ToString(picturePtr));
    const file = new File([bytes], "brinewick.jpg", { type: "image/jpeg" });
    if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
  } catch (e) {}
  navigator.share(data).then(() => say("brinewick-shared sheet"), (err) => {
    // The player closing the sheet is no failure; a browser that refuses it, the clipboard then.
    if (!err || err.name !== "AbortError") copy();
  });
  return 1;
});

}  // namespace

PageShare::PageShare(std::string picturePath)
    : picturePath_(std::move(picturePath)), previous_(svc::Clipboard::Install(this)) {}

PageShare::~PageShare() { svc::Clipboard::Install(previous_); }

bool PageShare::SetText(const std::string& text) {
  if (JsShareText(text.c_str(), picturePath_.c_str()) != 0) return true;
  eng::Log::Warning("share: this browser has neither a share sheet nor a clipboard");
  return false;
}

}  // namespace brinewick::web
