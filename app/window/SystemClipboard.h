#pragma once
// The share text goes to the desktop's clipboard while the window is open.
#include "services/Clipboard.h"

namespace brinewick {

class SystemClipboard : public svc::Clipboard {
 public:
  SystemClipboard() : previous_(svc::Clipboard::Install(this)) {}
  ~SystemClipboard() override { svc::Clipboard::Install(previous_); }
  SystemClipboard(const SystemClipboard&) = delete;
  SystemClipboard& operator=(const SystemClipboard&) = delete;

  bool SetText(const std::string& text) override;

 private:
  svc::Clipboard* previous_;
};

}  // namespace brinewick
