/*
 * Accepts TCP connections, reads HTTP requests from them, passes each to one handler and writes
 * back its response. Impl accepts and counts a socket, then hands it to a Connection, which loops
 * through WaitForRequest, ReadRequest, OnRead and Answer until an error or a response without
 * keep-alive closes it. The connections share the options, the callbacks and the census of open
 * sockets. Bind has to succeed before Serve does anything, and Serve blocks its caller until Stop.
 */
#include "HttpFront.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace board {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Who is connected from where, shared by every connection of one front.
struct Census {
  // Guards both counts, since connections open and close on several threads.
  std::mutex mutex;
  // An address has an entry just while it has open connections, so the map doesn't grow with past
  // visitors.
  std::unordered_map<std::string, int> perAddress;
  int total = 0;
};

struct Shared {
  HttpFrontOptions options;
  // Called from any of the serving threads, possibly several at once, so the handler and the
  // observer must be thread-safe.
  HttpHandler handler;
  HttpObserver observer;
  Census census;

  // Compares text, so the options must list single addresses spelled as to_string() prints them;
  // ranges and host names don't match.
  bool Trusted(const std::string& address) const {
    for (const auto& p : options.trustedProxies)
      if (p == address) return true;
    return false;
  }
};

std::string Trim(std::string_view text) {
  const size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
  // For " ab " a is 1 and b is 2, which gives substr(1, 2). Blank text has no first non-blank and
  // becomes empty.
  return a == std::string_view::npos ? std::string() : std::string(text.substr(a, b - a + 1));
}

// The address the trusted proxy saw: the last of X-Forwarded-For, when it is an address.
std::string ForwardedAddress(std::string_view header, const std::string& peer) {
  const size_t comma = header.rfind(',');
  const std::string last = Trim(comma == std::string_view::npos ? header : header.substr(comma + 1));
  boost::system::error_code ec;
  const auto parsed = net::ip::make_address(last, ec);
  // Text that isn't an address falls back to the peer. A parsed one is printed again, so different
  // spellings of an address come out alike.
  return ec ? peer : parsed.to_string();
}

// Owned by its own pending operations: every handler captures a shared_ptr to it, and when the
// last handler ends without starting another, the connection is destroyed.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Shared& shared, std::string peer)
      : stream_(std::move(socket)), shared_(shared), peer_(std::move(peer)) {}
  ~Connection() {
    // Gives back the place that Admit counted, so the two must stay in step: one Connection for
    // each increment.
    std::lock_guard lock(shared_.census.mutex);
    --shared_.census.total;
    if (--shared_.census.perAddress[peer_] <= 0) shared_.census.perAddress.erase(peer_);
  }

  void WaitForRequest() {
    // Bytes of the next request may have arrived with the previous one. Waiting for the socket
    // then could sit out the idle time-out with a request already in hand.
    if (buffer_.size() > 0) return ReadRequest();
    // Idle between requests: the first byte of the next one starts its deadline.
    stream_.expires_after(std::chrono::milliseconds(shared_.options.idleTimeoutMs));
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
      if (ec) return self->Close();
      self->buffer_.commit(n);
      self->ReadRequest();
    });
  }

 private:
  void ReadRequest() {
    // A parser handles a single message, so each request needs a new one. The buffer is kept, as
    // it may hold bytes already read.
    parser_.emplace();
    parser_->body_limit(shared_.options.maxBodyBytes);
    parser_->header_limit(std::uint32_t(shared_.options.maxHeaderBytes));
    // The time given to the observer counts from here, so it includes reading the request but not
    // writing the response.
    started_ = Clock::now();
    stream_.expires_after(std::chrono::milliseconds(shared_.options.requestTimeoutMs));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    request_ = HttpRequest{};
    request_.address = peer_;
    // These refusals close the connection: the rest of the request is still unread and would be
    // taken for the next one.
    if (ec == http::error::body_limit) return Answer({413, "application/json", R"({"error":"body too large"})", {}}, false);
    if (ec == http::error::header_limit) return Answer({431, "application/json", R"({"error":"header too large"})", {}}, false);
    // Compares categories to catch every HTTP parse error at once; bad_target merely supplies the
    // category. The two exceptions mean that the peer closed the connection, and time-outs belong
    // to another category, so these end in Close.
    if (ec && ec.category() == http::make_error_code(http::error::bad_target).category() && ec != http::error::end_of_stream &&
        ec != http::error::partial_message)
      return Answer({400, "application/json", R"({"error":"malformed request"})", {}}, false);
    if (ec) return Close();  // the peer went, or was too slow: nobody to answer

    const auto& req = parser_->get();
    request_.method.assign(req.method_string().data(), req.method_string().size());
    const std::string_view target(req.target().data(), req.target().size());
    const size_t q = target.find('?');
    // For "/top?n=5" the path is "/top" and the query "n=5". Without a '?' q is npos, and substr
    // takes the whole target.
    request_.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) request_.query = std::string(target.substr(q + 1));
    const auto type = req[http::field::content_type];
    request_.contentType.assign(type.data(), type.size());
    const auto encodings = req[http::field::accept_encoding];
    request_.acceptEncoding.assign(encodings.data(), encodings.size());
    request_.body = req.body();
    // Other peers could write anything into this header, so for them the socket's address stands.
    if (shared_.Trusted(peer_) && req.count("X-Forwarded-For")) {
      const auto forwarded = req["X-Forwarded-For"];
      request_.address = ForwardedAddress(std::string_view(forwarded.data(), forwarded.size()), peer_);
    }
    HttpResponse response;
    // An exception that left this function would also leave io.run() and end the serving thread.
    try {
      response = shared_.handler(request_);
    } catch (const std::exception&) {
      response = {500, "application/json", R"({"error":"internal error"})", {}};
    }
    Answer(std::move(response), req.keep_alive());
  }

  void Answer(HttpResponse response, bool keepAlive) {
    // Kept in a member because async_write needs the message alive until its handler runs.
    reply_.emplace();
    reply_->result(unsigned(response.status));
    reply_->version(11);
    reply_->set(http::field::content_type, response.contentType);
    for (const auto& [k, v] : response.headers) reply_->set(k, v);
    reply_->body() = std::move(response.body);
    reply_->keep_alive(keepAlive);
    // Sets Content-Length from the body, so it has to follow the body assignment.
    reply_->prepare_payload();
    if (shared_.observer)
      shared_.observer(request_, response.status, std::chrono::duration<double>(Clock::now() - started_).count());
    // A fresh deadline for the write, so a client that doesn't read its response can't hold the
    // connection open.
    stream_.expires_after(std::chrono::milliseconds(shared_.options.requestTimeoutMs));
    http::async_write(stream_, *reply_, [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
      if (ec || !keepAlive) return self->Close();
      self->WaitForRequest();
    });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  Shared& shared_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> reply_;
  HttpRequest request_;
  Clock::time_point started_ = Clock::now();
};

}  // namespace

// The first of several equal keys wins, and a key without '=' yields an empty value. With
// "a=1&b=2" and key "b", the first pair ends at 3, start becomes 4, and the pair "b=2" gives "2".
bool HttpRequest::Param(const std::string& key, std::string* value) const {
  size_t start = 0;
  while (start <= query.size()) {
    const size_t amp = std::min(query.find('&', start), query.size());
    const std::string_view pair(query.data() + start, amp - start);
    const size_t eq = pair.find('=');
    if (pair.substr(0, eq) == key) {
      *value = eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1));
      return true;
    }
    // After the last pair amp equals the query's size, so start passes it and the loop ends.
    start = amp + 1;
  }
  return false;
}

struct HttpFront::Impl {
  // Declared before io so that it is destroyed after it: destroying io frees the pending handlers
  // and their connections, whose destructors still use the census.
  Shared shared;
  net::io_context io;
  tcp::acceptor acceptor{io};
  net::steady_timer retry{io};
  std::atomic<bool> bound{false};

  void Accept() {
    // Each socket gets its own strand, so the handlers of one connection don't run at the same
    // time although several threads serve io.
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == net::error::operation_aborted) return;
      if (ec) {
        // Out of descriptors, most likely: give closing connections a moment.
        retry.expires_after(std::chrono::milliseconds(20));
        retry.async_wait([this](beast::error_code e) { if (!e) Accept(); });
        return;
      }
      Admit(std::move(socket));
      Accept();
    });
  }

  void Admit(tcp::socket socket) {
    beast::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec) return;
    std::string peer = remote.address().to_string();
    socket.set_option(tcp::no_delay(true), ec);
    {
      std::lock_guard lock(shared.census.mutex);
      const int cap = shared.options.maxConnectionsPerAddress;
      // Creates a zero entry for a new address, which the refusal below has to erase again. With a
      // cap of 256, the 257th connection finds 256 here and is refused; a trusted proxy passes
      // this cap but not the total.
      int& mine = shared.census.perAddress[peer];
      if (shared.census.total >= shared.options.maxConnections || (cap > 0 && mine >= cap && !shared.Trusted(peer))) {
        if (mine == 0) shared.census.perAddress.erase(peer);
        socket.close(ec);  // over the cap: closed before a byte is read
        return;
      }
      ++mine;
      ++shared.census.total;
    }
    // The shared_ptr must exist before WaitForRequest, which calls shared_from_this.
    std::make_shared<Connection>(std::move(socket), shared, std::move(peer))->WaitForRequest();
  }
};

HttpFront::HttpFront(HttpFrontOptions options, HttpHandler handler, HttpObserver observer)
    : impl_(std::make_unique<Impl>()) {
  impl_->shared.options = std::move(options);
  impl_->shared.handler = std::move(handler);
  impl_->shared.observer = std::move(observer);
}

HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind(const std::string& host, int port, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    return -1;
  };
  beast::error_code ec;
  tcp::resolver resolver(impl_->io);
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) return fail("cannot resolve " + host + ": " + ec.message());
  // Just the first address that the name resolves to is tried.
  const tcp::endpoint endpoint = found.begin()->endpoint();
  tcp::acceptor& a = impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  // SO_REUSEADDR only (a restart need not wait for TIME_WAIT); a listening socket on the
  // port still makes bind fail, as no SO_REUSEPORT is set.
  if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (ec) return fail(ec.message());
  a.listen(impl_->shared.options.backlog, ec);
  if (ec) return fail(ec.message());
  impl_->bound = true;
  // Asked of the socket, as port 0 lets the system choose.
  return a.local_endpoint().port();
}

void HttpFront::Serve() {
  if (!impl_->bound) return;
  // Keeps run() from returning in a moment when no operation is pending.
  auto guard = net::make_work_guard(impl_->io);
  impl_->Accept();
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread serves too: 8 threads means 7 new ones, and 0 or less
  // still leaves the caller.
  for (int i = 1; i < std::max(1, impl_->shared.options.threads); ++i) threads.emplace_back([this] { impl_->io.run(); });
  impl_->io.run();
  for (auto& t : threads) t.join();
}

// Tells the threads to leave but doesn't wait for them. Serve joins them, so the front must
// outlive a running Serve.
void HttpFront::Stop() {
  if (!impl_) return;
  impl_->io.stop();
}

}  // namespace board
