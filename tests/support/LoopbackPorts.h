#pragma once
// Loopback ports for test servers: bind a socket to 127.0.0.1 on a port the system
// picks, and find a port that nothing listens on.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

// The bound port, or 0 when binding failed (the socket is left for the caller to close).
inline int BindLoopback(int fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  return ntohs(address.sin_port);
}

// Bound, read back, released.
inline int UnusedLoopbackPort(int socketType) {
  const int fd = ::socket(AF_INET, socketType, 0);
  int port = BindLoopback(fd);
  ::close(fd);
  return port;
}

}  // namespace testing_support
