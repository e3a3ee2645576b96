/*
 * Loads libcurl at run time and hands out a table of its functions. The first call to Curl() runs
 * Open(), which finds the library, fills the table and then initialises curl. Later callers get
 * the same pointer, null included, so a failed load is not tried again in this process.
 */
#include "network/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace svc {
namespace {

// The type of the table entry drives the cast, so each name must be paired with its own entry; a
// wrong pairing would still compile.
template <class Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& missing) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn) missing = name;
  return fn != nullptr;
}

const CurlApi* Open() {
  void* library = nullptr;
  // The versioned name comes first because the plain one is often installed only with development
  // packages.
  for (const char* name : {"libcurl.so.4", "libcurl.so"})
    if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!library) {
    eng::Log::Error(std::string("libcurl cannot be loaded, nothing is fetched: ") + dlerror());
    return nullptr;
  }
  // Static, because the returned pointer has to outlive this call.
  static CurlApi api;
  std::string missing;
  // The chain stops at the first absent function, so the log names that one.
  const bool bound = Bind(library, "curl_global_init", api.global_init, missing) &&
                     Bind(library, "curl_multi_init", api.multi_init, missing) &&
                     Bind(library, "curl_multi_cleanup", api.multi_cleanup, missing) &&
                     Bind(library, "curl_multi_add_handle", api.multi_add_handle, missing) &&
                     Bind(library, "curl_multi_remove_handle", api.multi_remove_handle, missing) &&
                     Bind(library, "curl_multi_perform", api.multi_perform, missing) &&
                     Bind(library, "curl_multi_info_read", api.multi_info_read, missing) &&
                     Bind(library, "curl_easy_init", api.easy_init, missing) &&
                     Bind(library, "curl_easy_cleanup", api.easy_cleanup, missing) &&
                     Bind(library, "curl_easy_setopt", api.easy_setopt, missing) &&
                     Bind(library, "curl_easy_getinfo", api.easy_getinfo, missing) &&
                     Bind(library, "curl_easy_strerror", api.easy_strerror, missing) &&
                     Bind(library, "curl_slist_append", api.slist_append, missing) &&
                     Bind(library, "curl_slist_free_all", api.slist_free_all, missing);
  if (!bound) {
    eng::Log::Error("libcurl lacks " + missing + ", nothing is fetched");
    // Closing is still possible here because curl's global setup has not run yet.
    dlclose(library);
    return nullptr;
  }
  // Never closed: curl keeps global state for the process's life.
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    eng::Log::Error("libcurl does not start, nothing is fetched");
    return nullptr;
  }
  return &api;
}

}  // namespace

const CurlApi* Curl() {
  static std::once_flag once;
  static const CurlApi* api = nullptr;
  // Threads arriving during the first call wait for it to end, so none of them reads the pointer
  // before it is set.
  std::call_once(once, [] { api = Open(); });
  return api;
}

}  // namespace svc
