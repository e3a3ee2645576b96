#pragma once
// The share text in the page: the Web Share API's sheet where the browser has one (with
// the score picture the game wrote to the data folder, when the browser takes files),
// else the clipboard. Installed as the game's clipboard while the page lives, so the
// share button's path is the desktop's.
#include <string>

#include "services/Clipboard.h"

namespace brinewick::web {

class PageShare final : public svc::Clipboard {
 public:
  explicit PageShare(std::string picturePath);
  ~PageShare() override;
  PageShare(const PageShare&) = delete;
  PageShare& operator=(const PageShare&) = delete;

  bool SetText(const std::string& text) override;

 private:
  std::string picturePath_;
  svc::Clipboard* previous_;
};

}  // namespace brinewick::web
