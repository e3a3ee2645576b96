/*
 * Connects to the bus at a given address, claims the notification name and turns incoming calls
 * into two lists that tests read, notified and closed. All handling happens inside Pump, which
 * waits for traffic, passes each message to Handle and flushes the replies. A client that blocks
 * for its reply on the same thread would therefore wait in vain, as nothing pumps meanwhile.
 */
#pragma once
// A stand-in desktop notification server on a test's private bus: it owns
// org.freedesktop.Notifications, answers Notify with ids from 41 up and notes every call.
// It runs on the test's own thread: Pump handles what has arrived.
#include <dbus/dbus.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class FakeNotificationServer {
 public:
  struct Notified {
    std::string appName, icon, summary, body, image;
    // Stays -1 when the call carried no urgency hint of byte type, which sets it apart from a real
    // level of 0.
    int urgency = -1;
    std::uint32_t id = 0;
  };

  explicit FakeNotificationServer(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection belongs to this object alone, so the destructor may close it; libdbus
    // forbids closing a shared one.
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_) {
      dbus_connection_set_exit_on_disconnect(connection_, FALSE);
      // Registering must come first, since the bus accepts no name request before it. Without
      // queueing, a name that is already owned makes the claim fail at once and ok_ stays false.
      ok_ = dbus_bus_register(connection_, &error) &&
            dbus_bus_request_name(connection_, "org.freedesktop.Notifications",
                                  DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                  &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&error);
  }

  ~FakeNotificationServer() {
    if (!connection_) return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }

  FakeNotificationServer(const FakeNotificationServer&) = delete;
  FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

  bool Ok() const { return ok_; }

  // Waits up to `timeoutMs` for traffic, then handles every message that arrived.
  void Pump(int timeoutMs) {
    if (!ok_) return;
    dbus_connection_read_write(connection_, timeoutMs);
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
      Handle(message);
      dbus_message_unref(message);
    }
    // Sending only queues a reply; the flush writes it out before control returns to the test.
    dbus_connection_flush(connection_);
  }

  std::vector<Notified> notified;
  std::vector<std::uint32_t> closed;

 private:
  // Steps past the argument even when it is not a string and then returns empty text, so the
  // arguments after it keep their places. The text is copied because libdbus's pointer is only
  // good while the message lives.
  static std::string NextString(DBusMessageIter* iter) {
    const char* text = "";
    if (dbus_message_iter_get_arg_type(iter) == DBUS_TYPE_STRING)
      dbus_message_iter_get_basic(iter, &text);
    dbus_message_iter_next(iter);
    return text;
  }

  static void ReadHints(DBusMessageIter* hints, Notified& n) {
    DBusMessageIter entry, variant;
    for (; dbus_message_iter_get_arg_type(hints) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(hints)) {
      dbus_message_iter_recurse(hints, &entry);
      const std::string key = NextString(&entry);
      // Reading the key has moved the iterator on to the value, which is wrapped in a variant and
      // needs one more descent.
      dbus_message_iter_recurse(&entry, &variant);
      if (key == "urgency" && dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BYTE) {
        unsigned char value = 0;
        dbus_message_iter_get_basic(&variant, &value);
        n.urgency = value;
      } else if (key == "image-path") {
        n.image = NextString(&variant);
      }
    }
  }

  void Handle(DBusMessage* message) {
    const char* interface = "org.freedesktop.Notifications";
    if (dbus_message_is_method_call(message, interface, "Notify")) {
      Notified n;
      DBusMessageIter args, hints;
      dbus_message_iter_init(message, &args);
      // The reads follow the argument order of Notify, so each skipped argument still needs its
      // own step.
      n.appName = NextString(&args);
      dbus_message_iter_next(&args);  // replaces_id
      n.icon = NextString(&args);
      n.summary = NextString(&args);
      n.body = NextString(&args);
      dbus_message_iter_next(&args);  // actions
      dbus_message_iter_recurse(&args, &hints);
      ReadHints(&hints, n);
      n.id = nextId_++;
      notified.push_back(n);
      DBusMessage* reply = dbus_message_new_method_return(message);
      const dbus_uint32_t id = n.id;
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      dbus_connection_send(connection_, reply, nullptr);
      dbus_message_unref(reply);
    } else if (dbus_message_is_method_call(message, interface, "CloseNotification")) {
      dbus_uint32_t id = 0;
      dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      // Ids are noted as they come, without checking that Notify handed them out.
      closed.push_back(id);
    }
  }

  DBusConnection* connection_ = nullptr;
  bool ok_ = false;
  std::uint32_t nextId_ = 41;
};

}  // namespace test
