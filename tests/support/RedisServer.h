#pragma once
// A real redis-server for one test: a free loopback port, its data in a temp folder,
// ready (answers PING) when the constructor returns. Restart keeps port and folder, so
// with the append-only file on the data comes back.
#include <gtest/gtest.h>
#include <hiredis.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/LoopbackPorts.h"
#include "support/TempFolder.h"

namespace testing_support {

class RedisServer {
 public:
  explicit RedisServer(bool appendOnly = false)
      : folder_("redis"), port_(UnusedLoopbackPort(SOCK_STREAM)), appendOnly_(appendOnly) {
    Start();
  }
  ~RedisServer() { process_.Stop(); }

  int port() const { return port_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  void Start() {
    process_.Start({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                    "--appendonly", appendOnly_ ? "yes" : "no", "--dir", folder_.path().string()},
                   (folder_.path() / "redis.log").string());
    for (int i = 0; i < 500; ++i) {
      if (Ping()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "redis-server did not start on port " << port_;
  }
  // SIGTERM: Redis flushes its append-only file and exits.
  void Stop() { process_.Stop(); }
  void Restart() {
    Stop();
    Start();
  }

  bool Ping() const {
    timeval tv{0, 200000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, tv);
    bool ok = false;
    if (c && !c->err) {
      auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
      ok = r && r->type == REDIS_REPLY_STATUS && std::string(r->str, r->len) == "PONG";
      if (r) freeReplyObject(r);
    }
    if (c) redisFree(c);
    return ok;
  }

 private:
  TempFolder folder_;
  int port_;
  bool appendOnly_;
  ChildProcess process_;
};

}  // namespace testing_support
