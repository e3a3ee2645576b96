/*
 * Starts real Redis processes for one test and waits until they work together. RedisText asks a
 * node one question over a short-lived hiredis connection, and the readiness loops are built on
 * such questions, each with a limit on its tries. RedisNode owns one server with its folder and
 * port. RedisCluster joins six of them through redis-cli, while RedisSentinels starts a primary,
 * then its replica, then the sentinels, since each needs the port of the one before. Tests then
 * kill nodes and ask the survivors what they see.
 */
#pragma once
// Real Redis set-ups for one test, on free loopback ports: a cluster of 3 masters with a
// replica each, or a primary with a replica watched by 3 sentinels. Ready (cluster_state
// ok, or the sentinels naming the primary) when the constructor returns.
#include <gtest/gtest.h>
#include <hiredis.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/LoopbackPorts.h"
#include "support/TempFolder.h"

namespace testing_support {

// One command's reply as text (status, string or the first element); empty when unreachable.
inline std::string RedisText(int port, const std::vector<std::string>& args) {
  // Gives up connecting after 0.3 s, so polling a dead node stays cheap.
  timeval tv{0, 300000};
  redisContext* c = redisConnectWithTimeout("127.0.0.1", port, tv);
  std::string out;
  if (c && !c->err) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    // argv points into args, which outlives the call. The lengths travel separately, so an
    // argument may be empty or hold any bytes.
    for (const auto& a : args) argv.push_back(a.c_str()), lengths.push_back(a.size());
    auto* r = static_cast<redisReply*>(redisCommandArgv(c, int(argv.size()), argv.data(), lengths.data()));
    // Error replies carry their text in str too, so a server that answers PING with an error while
    // loading does not pass for PONG.
    if (r && r->str) out.assign(r->str, r->len);
    // An array has no str of its own. ROLE, for one, answers with an array whose first element is
    // the role's name.
    if (r && r->type == REDIS_REPLY_ARRAY && r->elements > 0 && r->element[0]->str) out = r->element[0]->str;
    if (r) freeReplyObject(r);
  }
  if (c) redisFree(c);
  return out;
}

// A free port whose cluster bus port (10000 above) is free too.
inline int ClusterPort() {
  for (int i = 0; i < 1000; ++i) {
    const int port = UnusedLoopbackPort(SOCK_STREAM);
    // The bus port must fit in 16 bits: 55535 + 10000 = 65535, the highest port there is.
    if (port <= 0 || port > 55535) continue;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port + 10000));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding is the whole test. The socket is closed again at once so that the server can take
    // the port.
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (free) return port;
  }
  // No pair was found in 1000 tries. RedisNode reads 0 as no port given and picks one itself.
  return 0;
}

class RedisNode {
 public:
  RedisNode(const std::string& name, std::vector<std::string> extra, int port = 0)
      : folder_("redis-" + name), port_(port ? port : UnusedLoopbackPort(SOCK_STREAM)) {
    // Snapshots and the append-only file are both off, so a node keeps its data in memory only.
    std::vector<std::string> args = {"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                     "--save", "", "--appendonly", "no", "--dir", folder_.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    process_.Start(args, (folder_.path() / "redis.log").string());
    // About 5 s of sleeps at most, plus the time the connects take. The constructor returns after
    // that whether or not PONG came.
    for (int i = 0; i < 500 && RedisText(port_, {"PING"}) != "PONG"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  int port() const { return port_; }
  void Kill() { process_.Kill(); }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  // Members are destroyed in reverse order, so process_ goes before the folder that holds its log
  // and working directory.
  TempFolder folder_;
  int port_;
  ChildProcess process_;
};

class RedisCluster {
 public:
  RedisCluster() {
    std::vector<std::string> create = {"redis-cli", "--cluster", "create"};
    for (int i = 0; i < 6; ++i) {
      // Held by pointer because a RedisNode cannot be copied or moved: its TempFolder forbids it.
      // A node timeout of 1000 ms makes a killed master count as failed quickly, and validity
      // factor 0 lets a replica stand for election however long it has been cut off.
      nodes_.push_back(std::make_unique<RedisNode>(
          "cluster" + std::to_string(i),
          std::vector<std::string>{"--cluster-enabled", "yes", "--cluster-node-timeout", "1000",
                                   "--cluster-replica-validity-factor", "0"},
          ClusterPort()));
      create.push_back("127.0.0.1:" + std::to_string(nodes_.back()->port()));
    }
    // One replica per master turns six nodes into 3 masters and 3 replicas. The last flag answers
    // the tool's confirmation prompt, which nobody is there to type.
    create.insert(create.end(), {"--cluster-replicas", "1", "--cluster-yes"});
    ChildProcess cli(create, (nodes_[0]->folder() / "create.log").string());
    // Up to 30 s. Whether the cluster formed is judged by WaitOk, not by the tool's exit.
    for (int i = 0; i < 3000 && cli.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!WaitOk()) ADD_FAILURE() << "the cluster did not come up";
  }
  // "a:b,c:d" of every node, as --redis-cluster takes it.
  std::string Seeds() const {
    std::string out;
    for (const auto& n : nodes_) out += (out.empty() ? "" : ",") + std::string("127.0.0.1:") + std::to_string(n->port());
    return out;
  }
  // The index is the order of starting and says nothing about the role, which a failover can move.
  // Ask IsMaster; it is false for a killed node, whose reply is empty.
  int port(size_t i) const { return nodes_[i]->port(); }
  bool IsMaster(size_t i) const { return RedisText(port(i), {"ROLE"}) == "master"; }
  void Kill(size_t i) { nodes_[i]->Kill(); }
  // Every live node says the cluster is ok.
  bool WaitOk() {
    for (int i = 0; i < 1500; ++i) {
      bool ok = true;
      for (const auto& n : nodes_) {
        const std::string info = RedisText(n->port(), {"CLUSTER", "INFO"});
        // A node that cannot be reached gives empty text and is passed over, so this also works
        // after Kill, waiting for the survivors to agree.
        if (!info.empty() && info.find("cluster_state:ok") == std::string::npos) ok = false;
      }
      if (ok) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::vector<std::unique_ptr<RedisNode>> nodes_;
};

class RedisSentinels {
 public:
  RedisSentinels() : folder_("sentinels") {
    primary_ = std::make_unique<RedisNode>("primary", std::vector<std::string>{});
    replica_ = std::make_unique<RedisNode>(
        "replica", std::vector<std::string>{"--replicaof", "127.0.0.1", std::to_string(primary_->port())});
    for (int i = 0; i < 3; ++i) {
      const int port = UnusedLoopbackPort(SOCK_STREAM);
      const auto conf = folder_.path() / ("sentinel" + std::to_string(i) + ".conf");
      // Each sentinel gets a file of its own because Sentinel writes its state back into it. Two
      // of the three must agree that the primary is down, which takes 1000 ms of silence.
      std::ofstream(conf) << "port " << port << "\nbind 127.0.0.1\nsentinel resolve-hostnames no\n"
                          << "sentinel monitor brinewick 127.0.0.1 " << primary_->port() << " 2\n"
                          << "sentinel down-after-milliseconds brinewick 1000\n"
                          << "sentinel failover-timeout brinewick 3000\n";
      ports_.push_back(port);
      sentinels_.push_back(std::make_unique<ChildProcess>(
          std::vector<std::string>{"redis-sentinel", conf.string()}, (folder_.path() / "sentinel.log").string()));
    }
    // Waits until a sentinel answers with the port the primary was started on.
    for (int i = 0; i < 500 && PrimaryPort() != primary_->port(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The replica in sync and known to the sentinels, so a failover has somewhere to go.
    for (int i = 0; i < 1000; ++i) {
      const std::string info = RedisText(primary_->port(), {"INFO", "replication"});
      if (info.find("connected_slaves:1") != std::string::npos && info.find("state=online") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::string Seeds() const {
    std::string out;
    for (int p : ports_) out += (out.empty() ? "" : ",") + std::string("127.0.0.1:") + std::to_string(p);
    return out;
  }
  // The primary the first answering sentinel names, or 0.
  int PrimaryPort() const {
    for (int p : ports_) {
      timeval tv{0, 300000};
      redisContext* c = redisConnectWithTimeout("127.0.0.1", p, tv);
      int port = 0;
      if (c && !c->err) {
        auto* r = static_cast<redisReply*>(redisCommand(c, "SENTINEL get-master-addr-by-name brinewick"));
        // The answer is a pair of strings, address and port, so the second one, such as "6400",
        // becomes 6400. Any other reply leaves 0 and the next sentinel is asked.
        if (r && r->type == REDIS_REPLY_ARRAY && r->elements == 2) port = std::atoi(r->element[1]->str);
        if (r) freeReplyObject(r);
      }
      if (c) redisFree(c);
      if (port) return port;
    }
    return 0;
  }
  // The node started as primary, fixed for the object's life. After a failover PrimaryPort names
  // the promoted one instead.
  int primaryPort() const { return primary_->port(); }
  int replicaPort() const { return replica_->port(); }
  void KillPrimary() { primary_->Kill(); }

 private:
  // Declared first, so destroyed last: the sentinels' configuration and log live here.
  TempFolder folder_;
  std::unique_ptr<RedisNode> primary_, replica_;
  std::vector<int> ports_;
  std::vector<std::unique_ptr<ChildProcess>> sentinels_;
};

}  // namespace testing_support
