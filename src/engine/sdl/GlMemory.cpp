/*
 * Keeps a GL renderer string on disk, so that a later run can have it without asking GL. The
 * string is stored beside an identity: a text describing the SDL version, environment, device
 * nodes and GL library files. RecallGlRenderer hands the string back only if the identity passed
 * in equals the stored one exactly; any other outcome is nullopt, and the caller has to ask GL.
 * The identity is only compared, never parsed, so its line order must be the same on every run.
 */
#include "engine/sdl/GlMemory.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace eng::sdl {
namespace {

// A file with another version is ignored without a warning, so raise this when the meaning of the
// stored fields changes.
constexpr int kVersion = 1;
constexpr size_t kMaxBytes = 64 * 1024;

// Writes one line of path, device and inode, size, and modification and change times. An absent
// file writes nothing, so its later appearance changes the identity too. stat follows symlinks, so
// a library link is described by the file it leads to.
void AddFile(std::ostringstream& out, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return;
  out << path << ' ' << st.st_dev << ':' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
      << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec << '\n';
}

// Directory order is unspecified, so the names are sorted to keep the identity stable. The
// error_code overloads make a missing or unreadable folder yield an empty list instead of an
// exception.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::string GlIdentityHere() {
  std::ostringstream out;
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  out << "sdl " << int(sdl.major) << '.' << int(sdl.minor) << '.' << int(sdl.patch) << '\n';
  // An unset variable adds no line, while one set to nothing adds "NAME=", so the two states give
  // different identities.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "SDL_VIDEODRIVER", "SDL_VIDEO_X11_VISUALID",
                           "LD_LIBRARY_PATH", "LD_PRELOAD", "LIBGL_ALWAYS_SOFTWARE", "LIBGL_ALWAYS_INDIRECT",
                           "LIBGL_DRIVERS_PATH", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE",
                           "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_FILENAMES", "DRI_PRIME"})
    if (const char* value = std::getenv(name)) out << name << '=' << value << '\n';
  // The devices a GPU driver opens, and the libraries GL is loaded from: a driver
  // installed, updated or removed changes one of them.
  for (const char* folder : {"/dev/dri", "/dev"})
    for (const std::string& name : Names(folder))
      if (std::string(folder) == "/dev/dri" || name.rfind("nvidia", 0) == 0 || name == "dxg" ||
          name.rfind("mali", 0) == 0 || name.rfind("kgsl", 0) == 0 || name == "galcore" || name.rfind("pvr", 0) == 0) out << folder << '/' << name << '\n';
  // Folders from LD_LIBRARY_PATH come ahead of the system ones, so reordering that variable
  // changes the identity as well.
  std::vector<std::string> folders;
  if (const char* paths = std::getenv("LD_LIBRARY_PATH")) {
    std::istringstream in(paths);
    for (std::string p; std::getline(in, p, ':');)
      if (!p.empty()) folders.push_back(p);
  }
  for (const char* f : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib", "/lib64",
                        "/lib/x86_64-linux-gnu", "/usr/local/lib"})
    folders.emplace_back(f);
  for (const std::string& f : folders) {
    for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLX_nvidia.so.0", "libEGL.so.1",
                            "libOpenGL.so.0", "libGLdispatch.so.0"})
      AddFile(out, f + "/" + lib);
    // This describes the folder itself, not the drivers in it: adding, removing or renaming an
    // entry updates its modification time.
    AddFile(out, f + "/dri");
    for (const std::string& name : Names(f))
      if (name.rfind("libgallium", 0) == 0 || name.rfind("libLLVM", 0) == 0) AddFile(out, f + "/" + name);
  }
  return out.str();
}

// A missing file is the ordinary first run and stays silent; one that is unreadable or damaged
// logs a warning.
std::optional<std::string> RecallGlRenderer(const std::filesystem::path& file, const std::string& identity) {
  std::string text, why;
  const SafeFile::Read read = SafeFile::ReadCapped(file, kMaxBytes, text, why);
  if (read == SafeFile::Read::Missing) return std::nullopt;
  if (read != SafeFile::Read::Ok) {
    Log::Warning("renderer memory: " + file.string() + " not read (" + why + "); asking GL again");
    return std::nullopt;
  }
  // With exceptions turned off, bad JSON gives a discarded value that fails is_object. The type
  // checks below must precede the get calls, which throw on a wrong type.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer() || !j.contains("identity") ||
      !j["identity"].is_string() || !j.contains("gl") || !j["gl"].is_string()) {
    Log::Warning("renderer memory: " + file.string() + " is damaged; ignored, asking GL again");
    return std::nullopt;
  }
  if (j["version"].get<int>() != kVersion || j["identity"].get<std::string>() != identity) return std::nullopt;
  return j["gl"].get<std::string>();
}

// Failure is logged and returned as false, never fatal: the next run merely has nothing new to
// recall.
bool RememberGlRenderer(const std::filesystem::path& file, const std::string& identity, const std::string& gl) {
  const nlohmann::json j = {{"version", kVersion}, {"identity", identity}, {"gl", gl}};
  std::string why;
  if (SafeFile::Replace(file, j.dump(1) + "\n", why)) return true;
  Log::Warning("renderer memory: " + file.string() + " not saved (" + why + ")");
  return false;
}

}  // namespace eng::sdl
