#pragma once
// The board's HTTP/1.1 front on Boost.Beast: asynchronous sockets, so idle or slow
// connections cost memory, not threads. Each request has one deadline for its whole
// header and body (a byte a second does not keep it alive); a kept connection may wait
// idle between requests for longer, with no cap on its number of requests. Bodies over
// the limit are refused (413) from their Content-Length or as a chunked body passes it,
// never read to the end. Connections per address are capped, except for the trusted
// proxies, whose X-Forwarded-For (its last address, the one the proxy added) is then
// the client's address. The port is bound without SO_REUSEPORT: one already in use is
// an error, not shared.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace board {

struct HttpRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // after '?', undecoded
  std::string contentType;
  std::string acceptEncoding;
  std::string body;
  std::string address;  // the client's
  // A query parameter's raw value; false when absent.
  bool Param(const std::string& key, std::string* value) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpFrontOptions {
  int threads = 8;
  std::size_t maxBodyBytes = 256 * 1024;
  std::size_t maxHeaderBytes = 16 * 1024;
  int requestTimeoutMs = 5000;  // the whole header and body of one request
  int idleTimeoutMs = 30000;    // a kept connection waiting for its next request
  int maxConnectionsPerAddress = 256;  // 0: no cap
  int maxConnections = 60000;
  int backlog = 4096;  // the kernel may lower it to net.core.somaxconn
  std::vector<std::string> trustedProxies;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// After each answer, also the ones the front makes itself (413, 400, 431).
using HttpObserver = std::function<void(const HttpRequest&, int status, double seconds)>;

class HttpFront {
 public:
  HttpFront(HttpFrontOptions options, HttpHandler handler, HttpObserver observer);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // The bound port (port 0 picks one), or -1 with the reason in `why`.
  int Bind(const std::string& host, int port, std::string* why = nullptr);
  // Serves on the option's threads until Stop; returns at once when not bound.
  void Serve();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace board
