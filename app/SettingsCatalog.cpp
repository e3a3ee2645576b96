/*
 * Registers the two headless settings, with their defaults as text, that HeadlessRunner::Run reads
 * by the same names.
 */
#include "SettingsCatalog.h"

#include "engine/Settings.h"

namespace brinewick {

void DefineSettings() {
  eng::Settings& s = eng::Settings::Global();
  s.Define("headless.dt", "0.0166666667", "frame time of a headless session, in seconds");
  s.Define("headless.default-seconds", "3", "length of a headless session without --frames or --seconds");
}

}  // namespace brinewick
