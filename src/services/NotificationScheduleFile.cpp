#include "services/NotificationScheduleFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace svc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormatVersion = 1;

std::string StringField(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::int64_t> IntegerField(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

bool IsStringOrAbsent(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_string();
}

std::optional<NotificationChannel> ReadChannel(const json& entry) {
  if (!entry.is_object() || StringField(entry, "id").empty()) return std::nullopt;
  NotificationChannel channel{StringField(entry, "id"), StringField(entry, "name"),
                              StringField(entry, "description")};
  if (std::optional<std::int64_t> importance = IntegerField(entry, "importance"))
    channel.importance = int(*importance);
  return channel;
}

std::optional<ScheduledNotification> ReadNotification(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const std::optional<std::int64_t> id = IntegerField(entry, "id");
  const std::optional<std::int64_t> fireTime = IntegerField(entry, "fireTime");
  if (!id || *id <= 0 || !fireTime) return std::nullopt;
  for (const char* key : {"title", "text", "channel", "smallIcon", "largeIcon"})
    if (!IsStringOrAbsent(entry, key)) return std::nullopt;
  return ScheduledNotification{
      *id,
      {StringField(entry, "title"), StringField(entry, "text"), StringField(entry, "smallIcon"),
       StringField(entry, "largeIcon"), StringField(entry, "channel"), *fireTime}};
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool SaveFailed(const fs::path& path, const std::string& why) {
  eng::Log::Warning("Notifications: could not save " + path.string() + ": " + why);
  return false;
}

}  // namespace

NotificationSchedule LoadNotificationSchedule(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return {};
  const std::optional<std::string> text = ReadWholeFile(path);
  const json document = text ? json::parse(*text, nullptr, false) : json();
  const auto channels = document.is_object() ? document.find("channels") : document.end();
  const auto notifications = document.is_object() ? document.find("notifications") : document.end();
  if (!document.is_object() || (channels != document.end() && !channels->is_array()) ||
      (notifications != document.end() && !notifications->is_array())) {
    eng::Log::Warning("Notifications: " + path.string() +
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
                      " malformed entries of " + path.string());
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

  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SaveFailed(path, std::strerror(errno));
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    fs::remove(temp, ec);
    return SaveFailed(path, std::strerror(error));
  }
  fs::rename(temp, path, ec);
  if (ec) {
    const std::string why = ec.message();
    fs::remove(temp, ec);
    return SaveFailed(path, why);
  }
  // The rename itself is durable only once the folder is flushed.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace svc
