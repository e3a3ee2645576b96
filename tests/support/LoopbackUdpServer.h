/*
 * A thread receives each datagram, records it, passes it to the handler and sends any returned
 * bytes back to the sender. Requests copies the record under mutex_, so a test can read it while
 * the server runs.
 */
#pragma once
// A UDP server on 127.0.0.1 (ephemeral port) answering each datagram on its own thread.
// The handler returns the reply bytes, or nothing to stay silent.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackPorts.h"

namespace test {

class LoopbackUdpServer {
 public:
  using Bytes = std::vector<uint8_t>;
  using Handler = std::function<std::optional<Bytes>(const Bytes& request)>;

  // The handler runs on the server's thread, so state it shares with the test needs its own
  // protection. mutex_ is not held during the call, so the handler may use Requests.
  explicit LoopbackUdpServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("udp socket");
    port_ = testing_support::BindLoopback(fd_);
    if (port_ == 0) {
      ::close(fd_);
      throw std::runtime_error("udp bind");
    }
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackUdpServer() {
    // The thread must have ended before the socket it polls is closed.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }

  LoopbackUdpServer(const LoopbackUdpServer&) = delete;
  LoopbackUdpServer& operator=(const LoopbackUdpServer&) = delete;

  int Port() const { return port_; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

  std::vector<Bytes> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      // Longer datagrams are cut to 2048 bytes.
      Bytes buffer(2048);
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) continue;
      // Shrinks the buffer to what arrived; an empty datagram gives 0 and is still recorded and
      // handled.
      buffer.resize(size_t(got));
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(buffer);
      }
      if (std::optional<Bytes> reply = handler_(buffer))
        ::sendto(fd_, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from),
                 length);
    }
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Bytes> requests_;
  std::thread thread_;
};

}  // namespace test
