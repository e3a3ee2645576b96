#pragma once
// Sharing a message on the desktop: the picture is kept as a JPEG in the data folder,
// the text and the link go on the clipboard (a phone would open its share sheet here).
//
// Rules:
// - The picture lives at "<data folder>/icon.jpg" and nowhere else: no data folder, no
//   picture. Whatever sits at that path that is not a plain file (a link, a folder) is
//   not taken for the picture; a write replaces a link instead of following it.
// - A write goes through a temporary file and a rename, so a half-written picture is
//   never found by the next share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

class Clipboard;

struct ShareMessage {
  std::string body;
  std::string filePath;  // the picture; empty for none
  std::string link;      // empty for none
};

class ShareService {
 public:
  static constexpr std::string_view kPictureFileName = "icon.jpg";

  ShareService(std::string dataDir, Clipboard& clipboard);

  // Empty when there is no data folder.
  std::string PicturePath() const;
  bool HasPicture() const;
  // False (and a log line) when it cannot be written.
  bool WritePicture(const std::vector<uint8_t>& jpeg);

  // Puts ClipboardText on the clipboard; false when the clipboard refused it.
  bool Share(const ShareMessage& message);
  // The body, then the link on its own line when there is one.
  static std::string ClipboardText(const ShareMessage& message);

 private:
  std::string dataDir_;
  Clipboard& clipboard_;
};

}  // namespace svc
