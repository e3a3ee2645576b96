/*
 * Sends notifications over D-Bus and follows each one by the id the server answers with. Show
 * sends at once when connected; otherwise, if there is a bus address, Connect starts a detached
 * worker and the notification waits in queued_. Pump collects the worker's connection, sends what
 * waited, dispatches incoming data and turns answered calls in pending_ into ids in shown_.
 * CloseAll closes those ids and raises closeGeneration_, so answers to earlier calls are closed on
 * arrival. Only Attempt is shared with the worker and has a lock; the other members have none, so
 * the methods must be called from one thread.
 */
#include "desktop/DesktopNotifier.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "signing/Utf8.h"

namespace svc {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kAnswerTimeoutMs = 5000;

// libdbus aborts the process on a string that is not UTF-8, so texts are checked first.
bool AppendString(DBusMessageIter* iter, const std::string& text) {
  const char* value = text.c_str();
  return IsValidUtf8(value) && dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}

// Adds one {sv} entry, a string key with a variant, to the open hints array; the inner container
// has to be closed before the outer one. The value is passed by address, so for a string it is the
// address of a char pointer, as with &image in AppendNotify.
bool AppendHint(DBusMessageIter* hints, const char* key, int type, const char* signature,
                const void* value) {
  DBusMessageIter entry, variant;
  return dbus_message_iter_open_container(hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
         dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
         dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant) &&
         dbus_message_iter_append_basic(&variant, type, value) &&
         dbus_message_iter_close_container(&entry, &variant) &&
         dbus_message_iter_close_container(hints, &entry);
}

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
bool AppendNotify(DBusMessage* message, const std::string& appName, const DesktopNotification& n) {
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(message, &args);
  // Zero asks for a new notification instead of replacing one already shown.
  const dbus_uint32_t replacesId = 0;
  const dbus_int32_t expireTimeout = -1;  // the desktop's own choice
  // The hint is declared as a byte ("y"), and libdbus reads exactly that type through the pointer,
  // so the enum is narrowed first.
  const unsigned char urgency = static_cast<unsigned char>(n.urgency);
  const char* image = n.image.c_str();
  if (!AppendString(&args, appName) ||
      !dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replacesId) ||
      !AppendString(&args, n.icon) || !AppendString(&args, n.summary) ||
      !AppendString(&args, n.body) || !IsValidUtf8(n.image))
    return false;
  // No actions are offered, but the array is part of the call's signature and must be there even
  // when empty.
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) ||
      !dbus_message_iter_close_container(&args, &actions))
    return false;
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) ||
      !AppendHint(&hints, "urgency", DBUS_TYPE_BYTE, "y", &urgency) ||
      (!n.image.empty() && !AppendHint(&hints, "image-path", DBUS_TYPE_STRING, "s", &image)) ||
      !dbus_message_iter_close_container(&args, &hints))
    return false;
  return dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expireTimeout);
}

// Without DBUS_SESSION_BUS_ADDRESS libdbus would try to autolaunch a bus; we only take the
// one systemd keeps in the runtime folder.
std::string SessionBusAddress() {
  // A variable that is set but empty counts as unset. With XDG_RUNTIME_DIR=/run/user/1000 and a
  // socket there, the result is "unix:path=/run/user/1000/bus"; an empty result means there is no
  // bus to try.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    // The overload with an error code returns false for a missing or unreadable path instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
  }
  return {};
}

std::string ErrorText(const DBusError& error) {
  std::string text = error.name ? error.name : "unknown error";
  if (error.message && *error.message) text += std::string(": ") + error.message;
  return text;
}

}  // namespace

// What the worker hands over: the connection or why there is none.
struct DesktopNotifier::Attempt {
  // Guards the fields below. The worker and the notifier each hold a shared_ptr to the Attempt, so
  // it outlives whichever of them finishes first.
  std::mutex mutex;
  // Set under the lock together with the outcome; until then connection and error mean nothing.
  bool done = false;
  bool abandoned = false;  // the notifier is gone: the worker closes what it made
  DBusConnection* connection = nullptr;
  std::string error;
};

namespace {

// For private connections only: libdbus wants these closed before the last reference goes, while a
// shared connection must not be closed by its users.
void CloseConnection(DBusConnection* connection) {
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName, std::string busAddress)
    : appName_(std::move(appName)), busAddress_(std::move(busAddress)) {}

DesktopNotifier::~DesktopNotifier() {
  Disconnect();
  // Under the lock there are two cases: a finished worker left its connection here to be closed,
  // or an unfinished one will see abandoned and close its own.
  if (attempt_) {
    std::lock_guard<std::mutex> lock(attempt_->mutex);
    attempt_->abandoned = true;
    if (attempt_->connection) CloseConnection(std::exchange(attempt_->connection, nullptr));
  }
}

void DesktopNotifier::Show(const DesktopNotification& notification) {
  // Checked before connecting or queueing, so a bad text is dropped right away and not after a
  // wait for the bus.
  for (const std::string* text : std::initializer_list<const std::string*>{&appName_, &notification.summary, &notification.body, &notification.icon,
                                  &notification.image}) {
    if (!IsValidUtf8(*text)) {
      eng::Log::Warning("Notifications: a notification with a text that is not UTF-8 was dropped");
      return;
    }
  }
  // Without a connection and without a running attempt there is no bus address, and the
  // notification is dropped.
  if (Connect()) {
    Send(notification, closeGeneration_);
  } else if (attempt_) {
    // The generation is taken now, so a CloseAll that comes before the connection still applies to
    // this notification: it is sent late and closed once its id is known.
    queued_.push_back({notification, closeGeneration_});
  }
}

// Needs a live connection_. The generation is a parameter because queued notifications carry the
// one from when they were shown.
void DesktopNotifier::Send(const DesktopNotification& notification, unsigned closeGeneration) {
  DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
  if (!message) return;
  // libdbus can report success and still leave this null when the connection is already closed, so
  // both are checked.
  DBusPendingCall* call = nullptr;
  if (!AppendNotify(message, appName_, notification)) {
    eng::Log::Warning("Notifications: a notification with a text that is not UTF-8 was dropped");
  } else if (!dbus_connection_send_with_reply(connection_, message, &call, kAnswerTimeoutMs) ||
             !call) {
    eng::Log::Warning("Notifications: could not send a notification to the desktop");
  } else {
    // pending_ now owns the call's reference; Pump or Disconnect releases it.
    pending_.push_back({call, closeGeneration});
  }
  dbus_message_unref(message);
  dbus_connection_read_write(connection_, 0);  // writes what the socket takes now, never waits
}

void DesktopNotifier::CloseAll() {
  // Calls still in flight keep the old number. One sent at generation 0 and answered after this
  // step finds 1, and Answered closes it instead of listing it.
  ++closeGeneration_;
  if (connection_) {
    for (std::uint32_t id : shown_) SendClose(id);
    dbus_connection_read_write(connection_, 0);
  }
  shown_.clear();
}

void DesktopNotifier::Pump() {
  TakeConnection();
  if (!connection_) return;
  dbus_connection_read_write(connection_, 0);
  // Dispatching is what completes the pending calls, so it has to come before the loop over
  // pending_.
  while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!dbus_pending_call_get_completed(it->call)) {
      ++it;
      continue;
    }
    // Copied because erase destroys the element, while the call and its generation are still
    // needed below.
    const Pending done = *it;
    it = pending_.erase(it);
    // Stealing hands over the reply's reference, so it is released here, apart from the call's
    // own.
    if (DBusMessage* reply = dbus_pending_call_steal_reply(done.call)) {
      Answered(reply, done.closeGeneration);
      dbus_message_unref(reply);
    }
    dbus_pending_call_unref(done.call);
  }
  if (dbus_connection_get_is_connected(connection_))
    dbus_connection_read_write(connection_, 0);  // closes sent on arrival
  else
    Disconnect();
}

bool DesktopNotifier::Connect() {
  // A worker that has finished since the last Pump is used at once; this also sends the queue,
  // keeping older notifications ahead of the new one.
  TakeConnection();
  if (connection_ && dbus_connection_get_is_connected(connection_)) return true;
  if (attempt_) return false;  // the worker is still at it
  // Clears away a connection that was lost, with its unanswered calls, before a new one is tried.
  Disconnect();
  const std::string address = busAddress_.empty() ? SessionBusAddress() : busAddress_;
  if (address.empty()) {
    ReportUnavailable("no session bus");
    return false;
  }
  attempt_ = std::make_shared<Attempt>();
  // Detached: a bus that never answers keeps only this thread, never a frame or the exit.
  std::thread([attempt = attempt_, address] {
    DBusError error;
    dbus_error_init(&error);
    // A private connection is ours alone to close, and never exits the process on hang-up.
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    if (connection) {
      dbus_connection_set_exit_on_disconnect(connection, FALSE);
      if (!dbus_bus_register(connection, &error)) {
        CloseConnection(connection);
        connection = nullptr;
      }
    }
    // Taken only after the slow connecting is over, so the notifier never waits on this mutex for
    // the bus.
    std::lock_guard<std::mutex> lock(attempt->mutex);
    attempt->done = true;
    if (!connection) attempt->error = ErrorText(error);
    dbus_error_free(&error);
    if (attempt->abandoned) {
      if (connection) CloseConnection(connection);
    } else {
      attempt->connection = connection;
    }
  }).detach();
  // False even though an attempt has begun; Show sees attempt_ set and queues.
  return false;
}

void DesktopNotifier::TakeConnection() {
  if (!attempt_) return;
  DBusConnection* connection = nullptr;
  std::string error;
  {
    std::lock_guard<std::mutex> lock(attempt_->mutex);
    if (!attempt_->done) return;
    // Ownership moves out of the Attempt, so nobody else closes this connection.
    connection = std::exchange(attempt_->connection, nullptr);
    error = attempt_->error;
  }
  // Ends the attempt whether it worked or not; after a failure the next Show may start another.
  attempt_.reset();
  std::vector<Queued> queued;
  // Taken out before the outcome is looked at: on failure these notifications are dropped, not
  // kept for a later try.
  queued.swap(queued_);
  if (!connection) {
    ReportUnavailable("no session bus (" + error + ")");
    return;
  }
  connection_ = connection;
  for (const Queued& q : queued) Send(q.notification, q.closeGeneration);
}

// Cancels calls before releasing them so that no answer is awaited on a closing connection.
// Harmless to repeat, since it leaves pending_ empty and connection_ null.
void DesktopNotifier::Disconnect() {
  for (const Pending& p : pending_) {
    dbus_pending_call_cancel(p.call);
    dbus_pending_call_unref(p.call);
  }
  pending_.clear();
  if (connection_) {
    CloseConnection(connection_);
    connection_ = nullptr;
  }
}

void DesktopNotifier::Answered(DBusMessage* reply, unsigned closeGeneration) {
  DBusError error;
  dbus_error_init(&error);
  dbus_uint32_t id = 0;
  if (dbus_set_error_from_message(&error, reply)) {
    // Both names mean that nobody owns the notification service, an ordinary state for a desktop
    // and logged once; other errors are logged each time.
    if (dbus_error_has_name(&error, DBUS_ERROR_SERVICE_UNKNOWN) ||
        dbus_error_has_name(&error, DBUS_ERROR_NAME_HAS_NO_OWNER))
      ReportUnavailable("no notification server on the session bus");
    else
      eng::Log::Warning("Notifications: the desktop refused a notification: " + ErrorText(error));
  } else if (dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
    if (closeGeneration != closeGeneration_)
      SendClose(id);
    else
      shown_.push_back(id);
  } else {
    eng::Log::Warning("Notifications: the desktop gave an answer without an id: " +
                      ErrorText(error));
  }
  dbus_error_free(&error);
}

// Only queues the message, asking for no answer; the caller's next dbus_connection_read_write puts
// it on the socket.
void DesktopNotifier::SendClose(std::uint32_t id) {
  DBusMessage* message =
      dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification");
  if (!message) return;
  const dbus_uint32_t value = id;
  if (dbus_message_append_args(message, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID)) {
    dbus_message_set_no_reply(message, TRUE);
    dbus_connection_send(connection_, message, nullptr);
  }
  dbus_message_unref(message);
}

void DesktopNotifier::ReportUnavailable(const std::string& why) {
  // exchange returns the old value, so the first call logs and later ones return, whatever their
  // reason.
  if (std::exchange(reportedUnavailable_, true)) return;
  eng::Log::Info("Notifications: " + why + "; reminders are not shown on this desktop");
}

}  // namespace svc
