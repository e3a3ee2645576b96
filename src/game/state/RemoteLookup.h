#pragma once
// Remote values as the game reads them: the running platform's remote config when there
// is one, else the default given (tests and tools run without a platform).
#include <string>
#include <string_view>

namespace svc {
class RemoteConfig;
}

svc::RemoteConfig* CurrentRemote();
int RemoteInt(std::string_view key, int def);
float RemoteFloat(std::string_view key, float def);
std::string RemoteString(std::string_view key, std::string_view def);
