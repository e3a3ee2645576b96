/*
 * Asks a time server for the current time over UDP and turns the reply into a Unix stamp.
 * QueryQuietly does the blocking work in order: split the host, resolve it, send 48 bytes, wait,
 * then pass the reply to ParseSntpReply and on to NtpToUnixStamp. Query adds a log line on
 * failure, while SntpQuery runs the quiet form on a detached thread and hands the result over
 * through a mutex-guarded slot that Poll empties once.
 */
#include "services/SntpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace svc {
namespace {

// 70 years with 17 leap days are 25567 days, or 2208988800 seconds; kept in milliseconds because
// NtpToUnixStamp rounds from milliseconds.
constexpr int64_t kMsFrom1900To1970 = 2208988800LL * 1000;

// Closes the socket on every way out of Query.
class SocketGuard {
 public:
  explicit SocketGuard(int fd) : fd_(fd) {}
  ~SocketGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  SocketGuard(const SocketGuard&) = delete;
  SocketGuard& operator=(const SocketGuard&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// "name" or "name:port". Anything with more than one colon is taken as a bare name, so an
// IPv6 literal reaches the resolver (and then fails the IPv4 check with a clear message).
bool SplitHostPort(const std::string& host, std::string& name, std::string& port,
                   std::string& error) {
  const size_t colon = host.find(':');
  if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) {
    name = host;
    port = std::to_string(SntpClient::kDefaultPort);
  } else {
    name = host.substr(0, colon);
    port = host.substr(colon + 1);
    int value = 0;
    const char* end = port.data() + port.size();
    auto [ptr, ec] = std::from_chars(port.data(), end, value);
    // from_chars stops at the first character that is not a digit, so \"123x\" is caught by ptr !=
    // end; an empty port or one too large for an int is caught by ec.
    if (ec != std::errc() || ptr != end || value < 1 || value > 65535) {
      error = "bad port '" + eng::Log::Excerpt(port) + "'";
      return false;
    }
  }
  if (name.empty()) {
    error = "empty host name";
    return false;
  }
  return true;
}

// No log line here: a query may run on a worker, and the log belongs to the main thread.
SntpResult Fail(const std::string&, std::string error) {
  SntpResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

std::optional<int32_t> NtpToUnixStamp(uint32_t seconds, uint32_t fraction) {
  // The fraction counts 2^-32 seconds, so 0x80000000 becomes 500 ms. Both products are widened to
  // 64 bits first, as they would overflow 32.
  const uint64_t ms1900 = uint64_t(seconds) * 1000 + ((uint64_t(fraction) * 1000) >> 32);
  const int64_t ms1970 = int64_t(ms1900) - kMsFrom1900To1970;
  int64_t whole = ms1970 / 1000;
  int64_t rest = ms1970 % 1000;
  // For -1500 ms the division gives -1 and -500, which becomes -2 and 500.
  if (rest < 0) {  // floor division, so the rest is always 0..999
    rest += 1000;
    whole -= 1;
  }
  // A half goes to the even second: 3 s 500 ms becomes 4, while 2 s 500 ms stays 2.
  if (rest > 500 || (rest == 500 && (whole & 1) != 0)) whole += 1;
  // Only early times can fall outside: a seconds field of 0 gives -2208988800, below the 32-bit
  // minimum, while the largest field gives about 2085978495, which fits.
  if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return int32_t(whole);
}

std::optional<int32_t> ParseSntpReply(const uint8_t* data, size_t size, std::string& error) {
  if (size < SntpClient::kPacketSize) {
    error = "reply too short (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  // The first byte packs leap (2 bits), version (3) and mode (3): 0x1C is leap 0, version 3, mode
  // 4. The version is not checked.
  const int leap = data[0] >> 6;
  const int mode = data[0] & 0x7;
  const int stratum = data[1];
  if (mode != 4) {
    error = "reply mode " + std::to_string(mode) + " is not a server reply";
    return std::nullopt;
  }
  // Tested before the leap bits, since a kiss reply may also carry leap 3 and its reason would
  // then be lost behind the synchronization message.
  if (stratum == 0) {
    // Kiss-o'-death: the reference id carries the server's reason, e.g. RATE or DENY.
    std::string code;
    // Only printable ASCII is kept, so the error text, which may be logged, gets no control bytes
    // from the reply.
    for (int i = 12; i < 16; ++i)
      if (data[i] >= 0x20 && data[i] < 0x7f) code += char(data[i]);
    error = "kiss-o'-death reply (" + code + ")";
    return std::nullopt;
  }
  if (leap == 3 || stratum > 15) {
    error = "server clock is not synchronized";
    return std::nullopt;
  }
  // The transmit time fills the last 8 of the 48 bytes, which the size check at the top guarantees
  // are there.
  const uint32_t seconds = ReadBigEndian32(data + 40);
  const uint32_t fraction = ReadBigEndian32(data + 44);
  if (seconds == 0 && fraction == 0) {
    error = "zero transmit time stamp";
    return std::nullopt;
  }
  std::optional<int32_t> stamp = NtpToUnixStamp(seconds, fraction);
  if (!stamp) error = "transmit time does not fit a 32-bit stamp";
  return stamp;
}

SntpResult SntpClient::Query(const std::string& host, int timeoutMs) {
  SntpResult result = QueryQuietly(host, timeoutMs);
  if (!result.ok) eng::Log::Info("sntp: " + eng::Log::Excerpt(host, 80) + ": " + result.error);
  return result;
}

SntpQuery SntpQuery::Start(const std::string& host, int timeoutMs) {
  SntpQuery query;
  // The worker holds its own reference, so the slot outlives an SntpQuery that is dropped early;
  // the late result is then simply discarded.
  query.shared_ = std::make_shared<Shared>();
  // Detached: a resolver that hangs keeps only its own thread, never the frame or the exit.
  std::thread([shared = query.shared_, host, timeoutMs] {
    SntpResult result = SntpClient::QueryQuietly(host, timeoutMs);
    // The lock is taken only after the query has ended, so Poll never waits on the network.
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->result = std::move(result);
  }).detach();
  return query;
}

std::optional<SntpResult> SntpQuery::Poll() {
  if (!shared_) return std::nullopt;
  std::optional<SntpResult> result;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    result = std::move(shared_->result);
    // Moving from an optional leaves it engaged, so it has to be emptied explicitly.
    shared_->result.reset();
  }
  if (!result) return std::nullopt;
  // Letting go of the slot makes later calls return empty at the first check.
  shared_.reset();
  return result;
}

SntpResult SntpClient::QueryQuietly(const std::string& host, int timeoutMs) {
  std::string name, port, error;
  if (!SplitHostPort(host, name, port, error)) return Fail(host, error);

  addrinfo hints{};
  // Any family is accepted so that an IPv6 answer gets its own message below instead of looking
  // like a failed lookup.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int gai = ::getaddrinfo(name.c_str(), port.c_str(), &hints, &found);
  if (gai != 0 || found == nullptr) {
    if (found) ::freeaddrinfo(found);
    return Fail(host, "cannot resolve '" + eng::Log::Excerpt(name, 80) + "': " + ::gai_strerror(gai));
  }
  // Only the first answer is tried, as one attempt per host keeps the frame stall short.
  const bool ipv4 = found->ai_family == AF_INET && found->ai_addrlen == sizeof(sockaddr_in);
  sockaddr_in address{};
  // Copied out because the address belongs to the list freed on the next line.
  if (ipv4) address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  ::freeaddrinfo(found);
  if (!ipv4) return Fail(host, "first address of '" + eng::Log::Excerpt(name, 80) + "' is not IPv4");

  SocketGuard socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
  if (socket.fd() < 0) return Fail(host, "socket: " + ErrnoText(errno));

  const int waitMs = timeoutMs < 1 ? 1 : timeoutMs;
  timeval timeout{};
  // 1500 ms becomes 1 s and 500000 us. This limits the receive only; the name lookup above has
  // already run without it.
  timeout.tv_sec = waitMs / 1000;
  timeout.tv_usec = (waitMs % 1000) * 1000;
  if (::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
    return Fail(host, "setsockopt: " + ErrnoText(errno));
  // Connecting a UDP socket sends nothing. It fixes the peer, so recv takes datagrams from that
  // address only, and a closed port can show up as ECONNREFUSED.
  if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return Fail(host, "connect: " + ErrnoText(errno));

  std::array<uint8_t, kPacketSize> packet{};
  packet[0] = 0x1B;  // leap 0, version 3, mode 3 (client)
  if (::send(socket.fd(), packet.data(), packet.size(), 0) != ssize_t(packet.size()))
    return Fail(host, "send: " + ErrnoText(errno));

  // A longer reply (extension fields, a MAC) is cut to the 48 bytes we read.
  ssize_t got = -1;
  do {
    got = ::recv(socket.fd(), packet.data(), packet.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // Saved at once, because building the message strings may change errno.
    const int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK)
      return Fail(host, "no reply within " + std::to_string(waitMs) + " ms");
    if (err == ECONNREFUSED) return Fail(host, "connection refused");
    return Fail(host, "recv: " + ErrnoText(err));
  }

  // The reply overwrote the request in the same buffer, so passing the received size matters: a
  // short reply is rejected rather than read together with leftover request bytes.
  std::optional<int32_t> stamp = ParseSntpReply(packet.data(), size_t(got), error);
  if (!stamp) return Fail(host, error);
  SntpResult result;
  result.ok = true;
  result.serverStamp = *stamp;
  return result;
}

}  // namespace svc
