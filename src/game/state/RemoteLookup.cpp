/*
 * Finds the remote config through the current platform on every read, so a change of platform
 * takes effect at once. With a remote present, its answer is returned as it is.
 */
#include "game/state/RemoteLookup.h"

#include "services/Platform.h"
#include "services/RemoteValues.h"

// The pointer is borrowed from the platform, which keeps ownership.
svc::RemoteConfig* CurrentRemote() {
  svc::Platform* p = svc::Platform::CurrentOrNull();
  return p && p->remote ? p->remote.get() : nullptr;
}

int RemoteInt(std::string_view key, int def) {
  auto* r = CurrentRemote();
  return r ? r->GetInt(key, def) : def;
}

float RemoteFloat(std::string_view key, float def) {
  auto* r = CurrentRemote();
  return r ? r->GetFloat(key, def) : def;
}

std::string RemoteString(std::string_view key, std::string_view def) {
  auto* r = CurrentRemote();
  return r ? r->GetString(key, def) : std::string(def);
}
