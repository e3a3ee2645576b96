// settings.conf, and every typed read of what it set.
#include <cstdint>
#include <string>
#include <string_view>

#include "session/SettingsCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

// Loads arbitrary bytes into the global settings as the text of a settings.conf, then reads each
// defined key as plain value, integer, double and bool, whatever its type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (eng::Log::SetStderr(false), brinewick::DefineSettings(), true);
  (void)ready;
  eng::Settings& settings = eng::Settings::Global();
  // Global() outlives this call, so the last input's values must not reach this one.
  settings.ClearValues();
  settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "settings.conf");
  for (const eng::Settings::Definition& d : settings.definitions()) {
    settings.Get(d.key);
    settings.GetInt(d.key);
    settings.GetDouble(d.key);
    settings.GetBool(d.key);
  }
  return 0;
}
