/*
 * Shows notifications through the browser and keeps the open ones in Module.brinewickNotes, where
 * CloseAll finds them. A note leaves that list when it closes, and a click on it focuses the
 * window and closes it.
 */
#include "PageNotifications.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace brinewick::web {
namespace {

// 1 shown, 0 not allowed (or no API).
EM_JS(int, JsShowNotification, (const char* title, const char* body), {
  if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
  const shown = Module.brinewickNotes || (Module.brinewickNotes = []);
  const note = new Notification(UTF8ToString(title), { body: UTF8ToString(body), tag: "brinewick-" + shown.length });
  shown.push(note);
  note.onclose = () => { const i = shown.indexOf(note); if (i >= 0) shown.splice(i, 1); };
  note.onclick = () => { window.focus(); note.close(); };
  return 1;
});

// splice(0) empties the list before the first close, so the loop runs over its own copy and the
// onclose handlers find nothing left to remove.
EM_JS(void, JsCloseNotifications, (), {
  (Module.brinewickNotes || []).splice(0).forEach((note) => note.close());
});

}  // namespace

void PageNotifications::Show(const svc::DesktopNotification& notification) {
  if (JsShowNotification(notification.summary.c_str(), notification.body.c_str())) {
    eng::Trace::Emit("notification-shown").Add("title", notification.summary);
    return;
  }
  if (!saidUnavailable_) eng::Log::Info("notifications: not allowed in this browser; due ones are dropped");
  saidUnavailable_ = true;
}

void PageNotifications::CloseAll() { JsCloseNotifications(); }

}  // namespace brinewick::web
