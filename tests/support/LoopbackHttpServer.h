#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port), one connection at a time on its
// own thread. Every request gets the configured status and body (or the one set for its
// path), then the connection is closed. Silent mode reads the request and never answers (for time-outs).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackPorts.h"

namespace test {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("tcp socket");
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    port_ = testing_support::BindLoopback(fd_);
    if (port_ == 0 || ::listen(fd_, 8) != 0) {
      ::close(fd_);
      // A throwing constructor gets no destructor call, so the socket is closed by hand before
      // this.
      throw std::runtime_error("tcp bind");
    }
    // Started last, because Serve uses the listening socket at once.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackHttpServer() {
    // The order matters: the thread uses fd_ until the join returns, so the socket may be closed
    // only after that.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string Url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void SetReply(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  // The answer to requests for this path (without the query) in place of the default.
  void SetReplyFor(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    byPath_[path] = {status, std::move(body)};
  }
  // Without a length the body ends when the connection closes.
  void SetSendLength(bool on) { sendLength_ = on; }
  void SetSilent(bool on) { silent_ = on; }

  // The request lines seen so far, e.g. "GET /config.json HTTP/1.1".
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      const std::string head = ReadHead(client);
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(head.substr(0, head.find("\r\n")));
      }
      if (silent_) HoldUntilClosed(client);
      else Answer(client, head);
      ::close(client);
    }
  }

  std::string ReadHead(int client) {
    std::string head;
    char buffer[1024];
    // The blank line may arrive split over two reads, so the search runs over all the text
    // gathered so far.
    while (!stop_ && head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head.append(buffer, size_t(got));
    }
    return head;
  }

  void HoldUntilClosed(int client) {
    char buffer[256];
    while (!stop_) {
      pollfd p{client, POLLIN, 0};
      // Anything more the client sends is read and dropped; only its close, an error or stop_ ends
      // the wait.
      if (::poll(&p, 1, 10) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) return;
    }
  }

  void Answer(int client, const std::string& head) {
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      const size_t from = head.find(' ') + 1;
      const std::string path = head.substr(from, head.find_first_of(" ?", from) - from);
      auto it = byPath_.find(path);
      const int status = it != byPath_.end() ? it->second.first : status_;
      const std::string& body = it != byPath_.end() ? it->second.second : body_;
      reply = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" +
              "Content-Type: application/json\r\nConnection: close\r\n";
      if (sendLength_) reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
      reply += "\r\n" + body;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
      const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up (e.g. a body over its cap)
      sent += size_t(n);
    }
  }

  static std::string Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 204: return "No Content";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<bool> sendLength_{true};
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_ = "{}";
  std::map<std::string, std::pair<int, std::string>> byPath_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace test
