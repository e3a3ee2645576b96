#include "services/ShareService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "services/Clipboard.h"

namespace svc {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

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
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool ShareService::WritePicture(const std::vector<uint8_t>& jpeg) {
  const std::string path = PicturePath();
  if (path.empty()) return Refuse("(no data folder)", "there is no data folder");
  if (jpeg.empty()) return Refuse(path, "no picture bytes");
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  const std::string temp = path + ".tmp";
  fs::remove(temp, ec);  // a leftover of a crash; never written through
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Refuse(path, std::strerror(errno));
  bool written = WriteAll(fd, jpeg) && ::fsync(fd) == 0;
  const int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) written = false;
  if (!written) {
    fs::remove(temp, ec);
    return Refuse(path, error ? std::strerror(error) : "close failed");
  }
  fs::rename(temp, path, ec);  // replaces a link itself, never its target
  if (ec) {
    const std::string why = ec.message();
    fs::remove(temp, ec);
    return Refuse(path, why);
  }
  return true;
}

std::string ShareService::ClipboardText(const ShareMessage& message) {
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
