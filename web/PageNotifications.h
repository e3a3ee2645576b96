#pragma once
// Due notifications shown through the browser's Notifications API, once the player has
// allowed them (the page asks at the first tap); without that permission, or in a browser
// without the API, they are dropped with one log line, as the desktop does without a
// notification server. Only while the page is open: a page has no background.
#include "services/NotificationDisplay.h"

namespace brinewick::web {

class PageNotifications final : public svc::NotificationDisplay {
 public:
  void Show(const svc::DesktopNotification& notification) override;
  void CloseAll() override;
  void Pump() override {}

 private:
  bool saidUnavailable_ = false;
};

}  // namespace brinewick::web
