#pragma once
// A small hiredis wrapper: one connection, binary-safe commands, pipelines, and a pool the
// HTTP threads borrow from. A connection that fails is dropped and made again on next use,
// so Redis restarting costs the requests in flight, not the process.
#include <hiredis.h>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace board {

struct RedisEndpoint {
  std::string host = "127.0.0.1";
  int port = 6379;
  int timeoutMs = 2000;
};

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
  void Connect();
  void Drop();
  std::vector<Reply> Send(const std::vector<std::vector<std::string_view>>& commands);

  RedisEndpoint endpoint_;
  redisContext* context_ = nullptr;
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
