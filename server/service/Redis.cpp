#include "Redis.h"

#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace board {
namespace {

constexpr int kSlots = 16384;

Reply Copy(const redisReply* r) {
  Reply out;
  out.type = r->type;
  out.integer = r->integer;
  if (r->str) out.str.assign(r->str, r->len);
  for (size_t i = 0; i < r->elements; ++i) out.elements.push_back(Copy(r->element[i]));
  return out;
}

timeval ToTimeval(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

std::uint16_t Crc16(std::string_view bytes) {
  std::uint16_t crc = 0;
  for (unsigned char b : bytes) {
    crc ^= std::uint16_t(b << 8);
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
  }
  return crc;
}

// The key a command of ours acts on (one slot per command: see BoardStore.h); empty for none.
std::string_view KeyOf(const std::vector<std::string_view>& args) {
  if (args.empty()) return {};
  std::string name(args[0]);
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (name == "EVAL" || name == "EVALSHA") return args.size() > 3 && args[2] != "0" ? args[3] : std::string_view();
  if (name == "XGROUP") return args.size() > 2 ? args[2] : std::string_view();
  if (name == "XREADGROUP" || name == "XREAD") {
    for (size_t i = 1; i + 1 < args.size(); ++i)
      if (args[i] == "STREAMS") return args[i + 1];
    return {};
  }
  if (name == "PING" || name == "ROLE" || name == "INFO" || name == "CLUSTER" || name == "ASKING") return {};
  return args.size() > 1 ? args[1] : std::string_view();
}

// "MOVED 3999 127.0.0.1:6381" -> the node; empty when not a redirection of `kind`.
std::string Redirect(const Reply& r, std::string_view kind) {
  if (!r.IsError() || r.str.rfind(std::string(kind) + " ", 0) != 0) return {};
  const size_t space = r.str.rfind(' ');
  return r.str.substr(space + 1);
}

HostPort Parse(const std::string& node) {
  const size_t colon = node.rfind(':');
  return {node.substr(0, colon), std::atoi(node.c_str() + colon + 1)};
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string RedisEndpoint::Describe() const {
  std::string list;
  for (const auto& s : seeds) list += (list.empty() ? "" : ",") + s.Text();
  switch (mode) {
    case Mode::Single: return "redis " + host + ":" + std::to_string(port);
    case Mode::Sentinel: return "redis primary '" + master + "' of sentinels " + list;
    case Mode::Cluster: return "redis cluster " + list;
  }
  return {};
}

int KeySlot(std::string_view key) {
  const size_t open = key.find('{');
  if (open != std::string_view::npos) {
    const size_t close = key.find('}', open + 1);
    if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
  }
  return Crc16(key) % kSlots;
}

Redis::Redis(RedisEndpoint endpoint) : endpoint_(std::move(endpoint)), timeoutMs_(endpoint_.timeoutMs) {}

Redis::~Redis() {
  Drop();
  for (auto& [node, context] : nodes_)
    if (context) redisFree(context);
}

void Redis::Drop() {
  if (context_) redisFree(context_);
  context_ = nullptr;
}

void Redis::DropNode(const std::string& node) {
  for (auto& [name, context] : nodes_)
    if (name == node && context) {
      redisFree(context);
      context = nullptr;
    }
}

redisContext* Redis::Connect(const HostPort& at) {
  redisContext* c = redisConnectWithTimeout(at.host.c_str(), at.port, ToTimeval(endpoint_.timeoutMs));
  if (!c || c->err) {
    const std::string why = c ? c->errstr : "out of memory";
    if (c) redisFree(c);
    throw RedisError("redis " + at.Text() + ": " + why);
  }
  redisSetTimeout(c, ToTimeval(timeoutMs_));
  return c;
}

HostPort Redis::Primary() {
  if (endpoint_.mode != RedisEndpoint::Mode::Sentinel) return {endpoint_.host, endpoint_.port};
  for (const HostPort& sentinel : endpoint_.seeds) {
    try {
      redisContext* c = Connect(sentinel);
      auto* r = static_cast<redisReply*>(
          redisCommand(c, "SENTINEL get-master-addr-by-name %s", endpoint_.master.c_str()));
      HostPort found;
      if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 2)
        found = {std::string(r->element[0]->str, r->element[0]->len), std::atoi(r->element[1]->str)};
      if (r) freeReplyObject(r);
      redisFree(c);
      if (found.port > 0) return found;
    } catch (const RedisError&) {
      // the next sentinel
    }
  }
  throw RedisError("redis: no sentinel names a primary for '" + endpoint_.master + "'");
}

void Redis::SetTimeoutMs(int ms) {
  timeoutMs_ = ms;
  if (context_) redisSetTimeout(context_, ToTimeval(ms));
  for (auto& [node, context] : nodes_)
    if (context) redisSetTimeout(context, ToTimeval(ms));
}

Reply Redis::Command(const std::vector<std::string_view>& args) { return Pipeline({args}).front(); }

std::vector<Reply> Redis::Pipeline(const Commands& commands) {
  if (endpoint_.mode == RedisEndpoint::Mode::Cluster) return SendCluster(commands);
  // A connection kept from before a Redis restart fails on first use: one fresh try then.
  const bool reused = context_ != nullptr;
  std::vector<Reply> replies;
  try {
    replies = Send(commands);
  } catch (const RedisError&) {
    if (!reused && endpoint_.mode == RedisEndpoint::Mode::Single) throw;
    replies = Send(commands);
  }
  // A primary demoted by a failover: ask the sentinels again, once.
  for (const Reply& r : replies)
    if (endpoint_.mode == RedisEndpoint::Mode::Sentinel && r.IsError() && r.str.rfind("READONLY", 0) == 0) {
      Drop();
      return Send(commands);
    }
  return replies;
}

std::vector<Reply> Redis::Send(const Commands& commands) {
  if (!context_) {
    const HostPort at = Primary();
    context_ = Connect(at);
    primary_ = at.Text();
  }
  return SendTo(context_, primary_, commands);
}

std::vector<Reply> Redis::SendTo(redisContext*& context, const std::string& node, const Commands& commands) {
  auto fail = [&](const std::string& why) {
    redisFree(context);
    context = nullptr;
    throw RedisError("redis " + node + ": " + why);
  };
  for (const auto& args : commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (std::string_view a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    if (redisAppendCommandArgv(context, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK)
      fail(context->errstr);
  }
  std::vector<Reply> replies;
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(context, &raw) != REDIS_OK || !raw) fail(context->err ? context->errstr : "no reply");
    replies.push_back(Copy(static_cast<redisReply*>(raw)));
    freeReplyObject(raw);
  }
  return replies;
}

redisContext*& Redis::NodeContext(const std::string& node) {
  for (auto& [name, context] : nodes_)
    if (name == node) {
      if (!context) context = Connect(Parse(node));
      return context;
    }
  nodes_.emplace_back(node, Connect(Parse(node)));
  return nodes_.back().second;
}

void Redis::RefreshSlots() {
  std::vector<std::string> candidates;
  for (const auto& [name, context] : nodes_) candidates.push_back(name);
  for (const auto& seed : endpoint_.seeds) candidates.push_back(seed.Text());
  for (const std::string& node : candidates) {
    try {
      Reply map = SendTo(NodeContext(node), node, {{"CLUSTER", "SLOTS"}}).front();
      if (map.IsError() || map.elements.empty()) continue;
      std::vector<std::string> slots(kSlots);
      for (const Reply& range : map.elements) {
        if (range.elements.size() < 3 || range.elements[2].elements.size() < 2) continue;
        const std::string master = range.elements[2].elements[0].str + ":" +
                                   std::to_string(range.elements[2].elements[1].integer);
        for (long long s = range.elements[0].integer; s <= range.elements[1].integer && s < kSlots; ++s)
          slots[size_t(s)] = master;
      }
      slots_ = std::move(slots);
      return;
    } catch (const RedisError&) {
      DropNode(node);  // the next node
    }
  }
  throw RedisError("redis: no cluster node answers CLUSTER SLOTS");
}

std::string Redis::NodeOfSlot(int slot) {
  if (slots_.empty() || slots_[size_t(slot)].empty()) RefreshSlots();
  if (slots_[size_t(slot)].empty()) throw RedisError("redis: no master serves slot " + std::to_string(slot));
  return slots_[size_t(slot)];
}

// One command, to `node` or its slot's master, redirections followed. While a master is
// failed over its slot answers CLUSTERDOWN or not at all: tried again until timeoutMs.
Reply Redis::ClusterOne(const std::vector<std::string_view>& args, std::string node) {
  const std::int64_t deadline = NowMs() + endpoint_.timeoutMs;
  const std::string_view key = KeyOf(args);
  bool asking = false;
  for (int hop = 0;; ++hop) {
    try {
      if (node.empty()) node = NodeOfSlot(KeySlot(key));
      Commands send;
      if (asking) send.push_back({"ASKING"});
      send.push_back(args);
      Reply r = SendTo(NodeContext(node), node, send).back();
      if (std::string moved = Redirect(r, "MOVED"); !moved.empty() && hop < 8) {
        slots_[size_t(KeySlot(key))] = moved;  // and the rest of the map may have moved with it
        RefreshSlots();
        node = moved;
        asking = false;
        continue;
      }
      if (std::string ask = Redirect(r, "ASK"); !ask.empty() && hop < 8) {
        node = ask;
        asking = true;
        continue;
      }
      const bool down = r.IsError() && (r.str.rfind("CLUSTERDOWN", 0) == 0 || r.str.rfind("TRYAGAIN", 0) == 0);
      if (!down || NowMs() > deadline) return r;
    } catch (const RedisError&) {
      if (!node.empty()) DropNode(node);
      if (NowMs() > deadline) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    slots_.clear();
    node.clear();
    asking = false;
  }
}

std::vector<Reply> Redis::SendCluster(const Commands& commands) {
  // Each node's share of the commands goes as one pipeline; what comes back redirected
  // or fails is sent again on its own.
  std::vector<Reply> replies(commands.size());
  std::vector<std::string> nodeOf(commands.size());
  std::vector<bool> done(commands.size(), false);
  try {
    for (size_t i = 0; i < commands.size(); ++i) nodeOf[i] = NodeOfSlot(KeySlot(KeyOf(commands[i])));
    std::vector<std::string> order;
    for (const auto& n : nodeOf)
      if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    for (const std::string& node : order) {
      Commands share;
      std::vector<size_t> index;
      for (size_t i = 0; i < commands.size(); ++i)
        if (nodeOf[i] == node) share.push_back(commands[i]), index.push_back(i);
      try {
        std::vector<Reply> got = SendTo(NodeContext(node), node, share);
        for (size_t k = 0; k < index.size(); ++k) {
          if (!Redirect(got[k], "MOVED").empty() || !Redirect(got[k], "ASK").empty() ||
              (got[k].IsError() && got[k].str.rfind("CLUSTERDOWN", 0) == 0))
            continue;
          replies[index[k]] = std::move(got[k]);
          done[index[k]] = true;
        }
      } catch (const RedisError&) {
        DropNode(node);
      }
    }
  } catch (const RedisError&) {
    // no slot map yet: every command on its own below
  }
  for (size_t i = 0; i < commands.size(); ++i)
    if (!done[i]) replies[i] = ClusterOne(commands[i], {});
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
  if (!redis) redis = std::make_unique<Redis>(endpoint_);
  return Lease(*this, std::move(redis));
}

void RedisPool::Return(std::unique_ptr<Redis> redis) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(redis));
}

}  // namespace board
