#pragma once
// A small hiredis wrapper: binary-safe commands, pipelines, and a pool the HTTP threads
// borrow from. A connection that fails is dropped and made again on next use, so Redis
// restarting costs the requests in flight, not the process.
//
// Three ways to reach Redis (RedisEndpoint::mode):
// - Single: one server at host:port.
// - Sentinel: the primary the sentinels (seeds) name for `master`, asked again when it
//   is unreachable or answers READONLY (it was demoted).
// - Cluster: the seeds are any of its nodes; each command goes to the master of its key's
//   slot (CLUSTER SLOTS, refreshed on MOVED and on a node lost), MOVED and ASK are
//   followed, and while a failover runs a command is tried again for up to timeoutMs.
#include <hiredis.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace board {

struct HostPort {
  std::string host;
  int port = 0;
  std::string Text() const { return host + ":" + std::to_string(port); }
};

struct RedisEndpoint {
  enum class Mode { Single, Sentinel, Cluster };
  std::string host = "127.0.0.1";
  int port = 6379;
  int timeoutMs = 2000;
  Mode mode = Mode::Single;
  std::vector<HostPort> seeds;  // sentinels, or cluster nodes
  std::string master = "brinewick";  // the name the sentinels know the primary by
  std::string Describe() const;
};

// The cluster slot of a key (CRC16 of its {tag} when it has one).
int KeySlot(std::string_view key);

// A reply copied out of hiredis, so it can outlive the connection.
struct Reply {
  int type = REDIS_REPLY_NIL;
  long long integer = 0;
  std::string str;  // string, status or error text
  std::vector<Reply> elements;

  bool IsError() const { return type == REDIS_REPLY_ERROR; }
  bool IsNil() const { return type == REDIS_REPLY_NIL; }
};

class RedisError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Redis {
 public:
  explicit Redis(RedisEndpoint endpoint);
  ~Redis();
  Redis(const Redis&) = delete;
  Redis& operator=(const Redis&) = delete;

  // Throws RedisError when the connection fails (a Redis error reply is returned, not thrown).
  // A kept connection that turns out dead is made again and the commands sent once more:
  // should Redis have run them just before dying, a write is repeated (the verdict script
  // is idempotent; a repeated XADD is a second submission of the same run).
  Reply Command(const std::vector<std::string_view>& args);
  std::vector<Reply> Pipeline(const std::vector<std::vector<std::string_view>>& commands);
  // Blocking reads (XREADGROUP BLOCK) need a longer socket time-out than the default.
  void SetTimeoutMs(int ms);

 private:
  using Commands = std::vector<std::vector<std::string_view>>;
  redisContext* Connect(const HostPort& at);
  void Drop();
  void DropNode(const std::string& node);
  HostPort Primary();  // single or sentinel
  std::vector<Reply> Send(const Commands& commands);
  std::vector<Reply> SendTo(redisContext*& context, const std::string& node, const Commands& commands);
  std::vector<Reply> SendCluster(const Commands& commands);
  Reply ClusterOne(const std::vector<std::string_view>& args, std::string node);
  redisContext*& NodeContext(const std::string& node);
  void RefreshSlots();
  std::string NodeOfSlot(int slot);

  RedisEndpoint endpoint_;
  redisContext* context_ = nullptr;  // single or sentinel
  std::string primary_;
  std::vector<std::pair<std::string, redisContext*>> nodes_;  // cluster
  std::vector<std::string> slots_;                            // cluster: master of each slot
  int timeoutMs_;
};

// Connections shared by request threads: Borrow hands one back through the lease.
class RedisPool {
 public:
  explicit RedisPool(RedisEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

  class Lease {
   public:
    Lease(RedisPool& pool, std::unique_ptr<Redis> redis) : pool_(pool), redis_(std::move(redis)) {}
    ~Lease() { pool_.Return(std::move(redis_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Redis* operator->() { return redis_.get(); }
    Redis& operator*() { return *redis_; }

   private:
    RedisPool& pool_;
    std::unique_ptr<Redis> redis_;
  };

  Lease Borrow();

 private:
  void Return(std::unique_ptr<Redis> redis);

  RedisEndpoint endpoint_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Redis>> idle_;
};

}  // namespace board
