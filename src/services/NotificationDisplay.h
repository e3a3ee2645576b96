#pragma once
// What puts a notification that came due in front of the player. The desktop's is
// desktop/DesktopNotifier.h (D-Bus), made through PlatformMakers.h; without one, due
// notifications leave the schedule and nothing is shown.
#include <cstdint>
#include <string>

namespace svc {

struct DesktopNotification {
  enum class Urgency : std::uint8_t { Low = 0, Normal = 1, Critical = 2 };

  std::string summary;
  std::string body;
  std::string icon;   // an icon name or file:// address, shown small
  std::string image;  // shown large
  Urgency urgency = Urgency::Normal;
};

class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;

  virtual void Show(const DesktopNotification& notification) = 0;
  // Takes down everything shown, including notifications still on their way.
  virtual void CloseAll() = 0;
  // Once a frame; never blocks.
  virtual void Pump() = 0;
};

}  // namespace svc
