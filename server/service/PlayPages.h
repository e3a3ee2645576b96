#pragma once
// The browser build (make web) served at /play: the wasm with its own MIME type, the
// isolation headers that give the page its threads, and caching that never serves a
// page against an older .wasm.
#include <string>

namespace httplib {
class Server;
}

namespace board {

// False when the folder holds no index.html (the service then runs without /play).
bool MountPlay(httplib::Server& server, const std::string& webDir);

}  // namespace board
