#pragma once
// Shows notifications through the desktop's notification server (org.freedesktop.
// Notifications on the session bus), with libdbus. Nothing here waits for the desktop:
// the connection (its handshake can hang on a bus that never answers) is made on a worker
// and handed over at a later Pump, notifications shown meanwhile wait in a queue, a call
// is sent and its answer is read by a later Pump. Without a session bus or a
// notification server nothing is shown, and the first such miss is logged once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/NotificationDisplay.h"

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;

namespace svc {

class DesktopNotifier final : public NotificationDisplay {
 public:
  // An empty address means the session bus of the environment.
  DesktopNotifier(std::string appName, std::string busAddress);
  ~DesktopNotifier() override;
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  void Show(const DesktopNotification& notification) override;
  // Takes down everything shown, including notifications whose answer is still on its way.
  void CloseAll() override;
  // Reads the desktop's answers; never blocks.
  void Pump() override;

  // Ids the desktop gave the notifications shown since the last CloseAll.
  const std::vector<std::uint32_t>& ShownIds() const { return shown_; }
  // Notifications sent and not answered yet, or waiting for the connection.
  bool AwaitingAnswers() const { return !pending_.empty() || !queued_.empty(); }

 private:
  struct Pending {
    DBusPendingCall* call;
    unsigned closeGeneration;
  };

  struct Attempt;
  struct Queued {
    DesktopNotification notification;
    unsigned closeGeneration;
  };

  // True once connected; otherwise starts (or goes on waiting for) the worker's attempt.
  bool Connect();
  void TakeConnection();
  void Send(const DesktopNotification& notification, unsigned closeGeneration);
  void Disconnect();
  void Answered(DBusMessage* reply, unsigned closeGeneration);
  void SendClose(std::uint32_t id);
  void ReportUnavailable(const std::string& why);

  std::string appName_;
  std::string busAddress_;
  DBusConnection* connection_ = nullptr;
  std::shared_ptr<Attempt> attempt_;
  std::vector<Queued> queued_;
  std::vector<Pending> pending_;
  std::vector<std::uint32_t> shown_;
  unsigned closeGeneration_ = 0;  // a notification sent before a CloseAll is closed on arrival
  bool reportedUnavailable_ = false;
};

}  // namespace svc
