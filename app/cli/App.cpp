#include "cli/App.h"

#include <cstdio>
#include <string>

#include "cli/DataFolderLock.h"
#include "desktop/DesktopMakers.h"
#include "headless/HeadlessRunner.h"
#include "cli/Options.h"
#include "network/NetworkMakers.h"
#include "replay/ReplayRunner.h"
#include "session/PlatformSetup.h"
#include "session/SettingsCatalog.h"
#include "window/WindowMode.h"
#include "engine/core/FailureLog.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"

namespace brinewick {

void InstallDesktopGameMakers() {
  svc::PlatformMakers makers;
  svc::AddNetworkMakers(makers);
  svc::AddDesktopMakers(makers);
  InstallPlatformMakers(std::move(makers));
}

int RunApp(int argc, char** argv, const WindowHooks& hooks) {
  DefineSettings();
  InstallDesktopGameMakers();
  ParseResult parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "brinewick: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("brinewick %s\n", BRINEWICK_VERSION);
    return 0;
  }

  eng::Settings& settings = eng::Settings::Global();
  settings.LoadFile(eng::Paths::ConfigDir() + "/settings.conf");
  settings.LoadEnvironment();
  for (auto& [k, v] : o.sets) settings.SetCommandLine(k, v);

  if (o.log == "dev") eng::Log::SetDevLogging(true);
  if (o.log == "release") eng::Log::SetDevLogging(false);
  // A player's terminal hears only about problems; the log file keeps every line.
  eng::Log::SetStderrLevel(eng::Log::DevLogging() ? eng::LogLevel::Info : eng::LogLevel::Warning);

  std::string dataDir = o.dataDir.empty() ? eng::Paths::DefaultDataDir() : o.dataDir;
  // A replay watched or verified headless plays on a throwaway folder of its own: it
  // leaves the player's folder alone, lock and log included, so it runs beside the game.
  const bool replayOnly = !o.verify.empty() || (!o.replay.empty() && (o.headless || !o.screenshot.empty()));
  static DataFolderLock lock;
  if (!replayOnly) {
    if (!eng::Paths::EnsureDir(dataDir)) {
      std::fprintf(stderr, "brinewick: --data-dir: cannot create '%s'\n", dataDir.c_str());
      return 2;
    }
    // Before the log, the saves and any window: a second copy touches none of them.
    std::string lockWhy, lockNote;
    const DataFolderLock::Result locked = lock.Take(dataDir, lockWhy, lockNote);
    if (locked == DataFolderLock::Result::Busy) {
      std::fprintf(stderr, "brinewick: %s\n", lockWhy.c_str());
      return 2;
    }
    if (locked == DataFolderLock::Result::Taken) {
      eng::Log::OpenFile(dataDir + "/brinewick.log", SizeCapSetting(settings, "log.max-bytes"));
      if (!lockNote.empty()) eng::Log::Warning("brinewick: " + lockNote);
    } else {
      // The player still plays, on what was saved before; nothing of this session is
      // kept, and the game says so on screen (SavingOffBanner).
      eng::SafeFile::StopWritesIn(dataDir, locked == DataFolderLock::Result::ReadOnly
                                               ? "the data folder is read-only"
                                               : "the data folder cannot be locked");
      eng::Log::Warning("brinewick: " + lockWhy + "; running without the lock: nothing is saved this session");
    }
  }

  if (!o.trace.empty() && !eng::Trace::Open(o.trace)) {
    std::fprintf(stderr, "brinewick: --trace: cannot write '%s'\n", o.trace.c_str());
    return 2;
  }

  int rc;
  if (!o.verify.empty()) {
    rc = VerifyReplay(o);
  } else if (!o.replay.empty() && (o.headless || !o.screenshot.empty())) {
    rc = RunReplayHeadless(o);
  } else if (o.headless || o.prefsDump || !o.screenshot.empty()) {
    HeadlessRunner runner(o, dataDir);
    rc = runner.Run();
  } else {
    rc = RunWindowMode(o, dataDir, hooks);
  }
  eng::Trace::Close();
  eng::FailureLog::Flush();
  eng::Log::CloseFile();
  return rc;
}

}  // namespace brinewick
