/*
 * Sends commands to Redis through hiredis and returns the replies as owned copies. Command goes
 * through Pipeline, which calls Send, which connects if needed. A failure drops the context before
 * throwing, so a null context_ means that the next use connects again. The pool lends whole
 * connections, so a Redis object itself has no lock.
 */
#include "Redis.h"

#include <sys/time.h>

namespace board {
namespace {

Reply Copy(const redisReply* r) {
  Reply out;
  out.type = r->type;
  out.integer = r->integer;
  // Copies by length, as a value may contain zero bytes; replies without text have a null str.
  if (r->str) out.str.assign(r->str, r->len);
  for (size_t i = 0; i < r->elements; ++i) out.elements.push_back(Copy(r->element[i]));
  return out;
}

// 2500 ms becomes 2 seconds and 500000 microseconds.
timeval ToTimeval(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

}  // namespace

Redis::Redis(RedisEndpoint endpoint) : endpoint_(std::move(endpoint)), timeoutMs_(endpoint_.timeoutMs) {}

Redis::~Redis() { Drop(); }

void Redis::Drop() {
  if (context_) redisFree(context_);
  context_ = nullptr;
}

void Redis::Connect() {
  if (context_) return;
  context_ = redisConnectWithTimeout(endpoint_.host.c_str(), endpoint_.port, ToTimeval(endpoint_.timeoutMs));
  if (!context_ || context_->err) {
    // The text is copied first because Drop frees the context that holds it.
    const std::string why = context_ ? context_->errstr : "out of memory";
    Drop();
    throw RedisError("redis " + endpoint_.host + ":" + std::to_string(endpoint_.port) + ": " + why);
  }
  // Uses timeoutMs_, not the endpoint's value, so a time-out set by SetTimeoutMs survives a
  // reconnect.
  redisSetTimeout(context_, ToTimeval(timeoutMs_));
}

void Redis::SetTimeoutMs(int ms) {
  timeoutMs_ = ms;
  if (context_) redisSetTimeout(context_, ToTimeval(ms));
}

Reply Redis::Command(const std::vector<std::string_view>& args) { return Pipeline({args}).front(); }

std::vector<Reply> Redis::Pipeline(const std::vector<std::vector<std::string_view>>& commands) {
  // A connection kept from before a Redis restart fails on first use: one fresh try then.
  const bool reused = context_ != nullptr;
  try {
    return Send(commands);
  } catch (const RedisError&) {
    if (!reused) throw;
  }
  // The failed Send has dropped the context, so this one opens a new connection; a second failure
  // reaches the caller.
  return Send(commands);
}

std::vector<Reply> Redis::Send(const std::vector<std::vector<std::string_view>>& commands) {
  Connect();
  for (const auto& args : commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (std::string_view a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    if (redisAppendCommandArgv(context_, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
      const std::string why = context_->errstr;
      Drop();
      throw RedisError("redis: " + why);
    }
  }
  std::vector<Reply> replies;
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    // Replies come in command order, one for each. Leaving early without Drop would hand the
    // unread ones to the next caller.
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
      const std::string why = context_->err ? context_->errstr : "no reply";
      Drop();
      throw RedisError("redis: " + why);
    }
    replies.push_back(Copy(static_cast<redisReply*>(raw)));
    freeReplyObject(raw);
  }
  return replies;
}

RedisPool::Lease RedisPool::Borrow() {
  std::unique_ptr<Redis> redis;
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      redis = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  // Constructing does not connect; the first command does. The pool therefore grows to the largest
  // number of leases held at once.
  if (!redis) redis = std::make_unique<Redis>(endpoint_);
  return Lease(*this, std::move(redis));
}

void RedisPool::Return(std::unique_ptr<Redis> redis) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(redis));
}

}  // namespace board
