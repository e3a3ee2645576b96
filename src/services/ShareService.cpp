/*
 * Keeps one shared picture in the data folder and puts a message's text on the clipboard. The two
 * halves are independent: WritePicture and HasPicture meet only at the path from PicturePath,
 * while Share deals with text alone. Failures are logged and returned as false.
 */
#include "services/ShareService.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "services/Clipboard.h"

namespace svc {
namespace fs = std::filesystem;

namespace {

bool Refuse(const std::string& path, const std::string& why) {
  eng::Log::Warning("share: cannot write the picture " + path + ": " + why);
  return false;
}

}  // namespace

ShareService::ShareService(std::string dataDir, Clipboard& clipboard)
    : dataDir_(std::move(dataDir)), clipboard_(clipboard) {}

std::string ShareService::PicturePath() const {
  if (dataDir_.empty()) return {};
  return (fs::path(dataDir_) / kPictureFileName).string();
}

bool ShareService::HasPicture() const {
  std::string path = PicturePath();
  if (path.empty()) return false;
  std::error_code ec;
  // The link itself is examined, not its target, so a link to a real picture gives false; so does
  // a path that cannot be examined.
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool ShareService::WritePicture(const std::vector<uint8_t>& jpeg) {
  const std::string path = PicturePath();
  if (path.empty()) return Refuse("(no data folder)", "there is no data folder");
  if (jpeg.empty()) return Refuse(path, "no picture bytes");
  std::error_code ec;
  // The error is not checked here, because without the folder the Replace below fails and reports
  // the reason.
  fs::create_directories(dataDir_, ec);
  std::string why;
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  if (!eng::SafeFile::Replace(path, bytes, why)) return Refuse(path, why);
  return true;
}

std::string ShareService::ClipboardText(const ShareMessage& message) {
  // The newline is added only between two non-empty parts, so a lone body or link goes out without
  // a stray line break.
  if (message.link.empty()) return message.body;
  if (message.body.empty()) return message.link;
  return message.body + "\n" + message.link;
}

bool ShareService::Share(const ShareMessage& message) {
  if (!clipboard_.SetText(ClipboardText(message))) {
    eng::Log::Warning("share: the clipboard refused the message");
    return false;
  }
  return true;
}

}  // namespace svc
