// A TCP server: listens on a port, accepts clients on a thread of its own while started, and
// reports its connections' events through the host's callback.
//
// As with connections, the handle-bearing TServer is a shell over NetServer, which the
// accepting thread and the server's connections own jointly with it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <vsk/vsk_net.h>

#include "core/object.h"
#include "services/net_lock.h"

namespace vsk::net {

class NetConnection;

class NetServer : public std::enable_shared_from_this<NetServer> {
public:
  NetServer() = default;
  ~NetServer();
  NetServer(const NetServer&) = delete;
  NetServer& operator=(const NetServer&) = delete;

  void setHandle(uint32_t handle) { fHandle = handle; }
  uint32_t handle() const { return fHandle; }
  void setState(uint8_t state) { fState.store(state); }
  uint8_t state() const { return fState.load(); }

  // ssOpening → listening on the port; false (nothing open) on failure.
  bool open(uint16_t port);
  // Stores the callback, enters ssReady and reports that the server listens.
  void ready(PServerSuncProc callback);
  // ssReady → ssStarted with a new accepting thread.
  bool run();
  // Back to ssReady; the accepting thread is woken and joined (the socket keeps listening).
  void stop();
  // The server object goes away: accepting ends, connections are detached and stay open.
  // Never waits for another thread.
  void destroy();

  int32_t broadcast(const void* data, size_t size);
  uint16_t port() const;

  // Serialises the callbacks of accepted connections; re-entrant.
  ServerLock& lock() { return FCSI; }
  // Calls the host's callback about a connection (the caller holds lock() and keeps the
  // connection alive); the callback's answer.
  bool report(uint32_t event, NetConnection& connection);
  void removeConnection(const NetConnection* connection);
  size_t connectionCount() const;

private:
  struct AcceptRun;
  void acceptLoop(const std::shared_ptr<AcceptRun>& run);
  void adopt(int client);
  void end(const std::shared_ptr<AcceptRun>& run, bool join);

  ServerLock FCSI;
  mutable std::mutex listLock_;
  std::vector<std::shared_ptr<NetConnection>> FConnections;
  int fSocket = -1;
  std::atomic<uint8_t> fState{VSK_SS_STOP};
  std::mutex controlLock_; // run, stop and destroy
  std::shared_ptr<AcceptRun> fAccepting;
  int32_t fConnectionsCount = 0;
  PServerSuncProc FServerSuncProc = nullptr;
  uint32_t fHandle = 0;
  std::atomic<bool> destroyed_{false};
};

class TServer final : public TvskObject {
public:
  explicit TServer(std::shared_ptr<NetServer> core);
  ~TServer() override;
  uint16_t GetType() const override { return kTypeServer; }
  const std::shared_ptr<NetServer>& core() const { return core_; }

private:
  std::shared_ptr<NetServer> core_;
};

} // namespace vsk::net
