/*
 * Turns the notification schedule into JSON text and back, judging each entry on its own so that
 * one bad entry does not cost the rest. Loading reads the file under a size cap and passes the
 * text to the parser, which checks the overall shape first and then builds channels and
 * notifications through the Read helpers. Saving builds the same field names in memory and
 * replaces the file in one step, so a field added to one direction has to be added to the other.
 */
#include "services/NotificationScheduleFile.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace svc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormatVersion = 1;
// A schedule is a few dozen entries; a file far bigger is not one of ours.
constexpr size_t kMaxFileBytes = 1 << 20;

// An absent field and one of another type both come back empty; callers that must tell them apart
// ask IsStringOrAbsent first.
std::string StringField(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only whole JSON numbers count: 5 is accepted, while 5.0 and "5" give an empty result just as an
// absent field does.
std::optional<std::int64_t> IntegerField(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

bool IsStringOrAbsent(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_string();
}

// Only a non-empty id is required. A missing name or description becomes empty, and a missing
// importance keeps the struct's default of 3.
std::optional<NotificationChannel> ReadChannel(const json& entry) {
  if (!entry.is_object() || StringField(entry, "id").empty()) return std::nullopt;
  NotificationChannel channel{StringField(entry, "id"), StringField(entry, "name"),
                              StringField(entry, "description")};
  if (std::optional<std::int64_t> importance = IntegerField(entry, "importance"))
    channel.importance = int(*importance);
  return channel;
}

// Stricter than ReadChannel: the id must be above zero, the fire time must be present, and a text
// field of the wrong type rejects the whole entry instead of quietly becoming empty.
std::optional<ScheduledNotification> ReadNotification(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const std::optional<std::int64_t> id = IntegerField(entry, "id");
  const std::optional<std::int64_t> fireTime = IntegerField(entry, "fireTime");
  if (!id || *id <= 0 || !fireTime) return std::nullopt;
  for (const char* key : {"title", "text", "channel", "smallIcon", "largeIcon"})
    if (!IsStringOrAbsent(entry, key)) return std::nullopt;
  // The values are matched to the members by position, so their order must follow the declarations
  // of ScheduledNotification and LocalNotification. Swapping two strings here would still compile.
  return ScheduledNotification{
      *id,
      {StringField(entry, "title"), StringField(entry, "text"), StringField(entry, "smallIcon"),
       StringField(entry, "largeIcon"), StringField(entry, "channel"), *fireTime}};
}

// A failed save and a later successful one both pass this text to FailureLog, so it is built in
// one place and depends on the path alone.
std::string SaveFailure(const fs::path& path) { return "Notifications: could not save " + path.string(); }

bool SaveFailed(const fs::path& path, const std::string& why) {
  eng::FailureLog::Failed(eng::LogLevel::Warning, SaveFailure(path), why);
  return false;
}

}  // namespace

NotificationSchedule LoadNotificationSchedule(const fs::path& path) {
  eng::SafeFile::RemoveStaleTemps(path);
  std::string text, why;
  switch (eng::SafeFile::ReadCapped(path, kMaxFileBytes, text, why)) {
    case eng::SafeFile::Read::Missing: return {};
    case eng::SafeFile::Read::Refused:
      eng::Log::Warning("Notifications: cannot read " + path.string() + " (" + why +
                        "); starting with an empty schedule");
      return {};
    case eng::SafeFile::Read::Ok: break;
  }
  return ParseNotificationSchedule(text, path.string());
}

NotificationSchedule ParseNotificationSchedule(std::string_view text, const std::string& origin) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so takes the damaged-file branch below.
  const json document = json::parse(text, nullptr, false);
  // When the document is not an object, end() stands in for the lookup. The condition below tests
  // is_object first, so neither iterator is dereferenced in that case. An absent list is allowed
  // and counts as empty.
  const auto channels = document.is_object() ? document.find("channels") : document.end();
  const auto notifications = document.is_object() ? document.find("notifications") : document.end();
  if (!document.is_object() || (channels != document.end() && !channels->is_array()) ||
      (notifications != document.end() && !notifications->is_array())) {
    eng::Log::Warning("Notifications: " + origin +
                      " is damaged; starting with an empty schedule");
    return {};
  }

  NotificationSchedule schedule;
  int skipped = 0;
  if (channels != document.end()) {
    for (const json& entry : *channels) {
      if (std::optional<NotificationChannel> channel = ReadChannel(entry))
        schedule.channels.push_back(*channel);
      else
        ++skipped;
    }
  }
  if (notifications != document.end()) {
    // The first notification with a given id wins: ids 4, 7, 4 keep two entries and count the
    // third as skipped. An entry that ReadNotification rejects never claims its id.
    std::set<std::int64_t> ids;
    for (const json& entry : *notifications) {
      std::optional<ScheduledNotification> notification = ReadNotification(entry);
      if (notification && ids.insert(notification->id).second)
        schedule.notifications.push_back(*notification);
      else
        ++skipped;
    }
  }
  if (skipped > 0)
    eng::Log::Warning("Notifications: left out " + std::to_string(skipped) +
                      " malformed entries of " + origin);
  return schedule;
}

bool SaveNotificationSchedule(const fs::path& path, const NotificationSchedule& schedule) {
  json channels = json::array();
  for (const NotificationChannel& c : schedule.channels)
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", c.importance}});
  json notifications = json::array();
  for (const ScheduledNotification& s : schedule.notifications) {
    const LocalNotification& n = s.notification;
    notifications.push_back({{"id", s.id},
                             {"title", n.title},
                             {"text", n.text},
                             {"fireTime", n.fireTime},
                             {"channel", n.channelId},
                             {"smallIcon", n.smallIcon},
                             {"largeIcon", n.largeIcon}});
  }
  const json document = {
      {"version", kFormatVersion}, {"channels", channels}, {"notifications", notifications}};
  // Replacing bad bytes keeps a save from throwing; callers check their texts beforehand.
  const std::string bytes = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  // The error code keeps create_directories from throwing; the outcome is judged by Replace alone.
  // A bare file name has no parent folder to create.
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string why;
  if (!eng::SafeFile::Replace(path, bytes, why)) return SaveFailed(path, why);
  eng::FailureLog::Cleared(SaveFailure(path), "Notifications: saving " + path.string());
  return true;
}

}  // namespace svc
