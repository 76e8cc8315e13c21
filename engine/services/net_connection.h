// A TCP connection: accepted by a server or opened by the host as a client.
//
// The handle-bearing TConnection is a thin shell; what the receiving thread, the server and the
// host's calls share is NetConnection, owned jointly by all of them. So the shell can be deleted
// from any thread at any time (by the host, from inside the connection's own callback, by the
// receiving thread ending) while the others still hold valid memory and a valid descriptor; the
// socket is only shut at deletion and closed when the last owner lets go.
//
// Sends go through the connection's outgoing queue. A send from a callback only queues (the
// callback may hold the server's lock, which must never wait for a peer); the bytes are handed
// to the socket once the lock is released, and what the socket does not take at once goes out
// from the receiving thread as the peer reads. A send from any other thread waits until its
// bytes were handed to the socket. A peer that takes nothing for the stall limit, or whose queue
// passes its bound, is shut down: it then ends like a peer that left.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/types.h>

#include <vsk/vsk_net.h>

#include "core/object.h"
#include "services/net_outgoing.h"
#include "services/net_socket.h"

namespace vsk::net {

class NetServer;
class TConnection;

class NetConnection : public std::enable_shared_from_this<NetConnection> {
public:
  // sock may be -1 for a client that has not connected yet.
  NetConnection(int sock, std::shared_ptr<NetServer> server, PConnectionSuncProc callback);
  ~NetConnection();
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  // Makes and registers the shell; the caller holds objectTableLock().
  TConnection* createShell();
  // Deletes the shell (releasing the handle) unless someone already did.
  void destroyShell();
  bool alive() const { return !shellGone_.load(); }
  uint32_t handle() const { return handle_; }

  void setSocket(int sock) { FSock.store(sock); }
  // Queued inside a callback, waited for elsewhere; false once the connection failed.
  bool send(const void* data, size_t size);
  // Queues bytes that may be shared with other connections; never waits.
  bool queueSend(const SharedBytes& bytes, size_t size);
  // Hands queued bytes to the socket now; what it does not take goes to the receiving thread.
  void flushOrHandOver();
  bool lastChunk(void** data, int32_t* size) const;

  // Starts the receiving thread that matches the kind of connection.
  bool startReceiving();

  // Still in its server's list; false for clients and once the server is destroyed.
  std::atomic<bool> attached{false};
  std::atomic<bool> FisConnect{false};
  const std::shared_ptr<NetServer> FServer;

private:
  friend class TConnection;
  void onShellDestroyed();
  bool reportClientClosedOnce();
  void setChunk(ssize_t received);
  bool sendAndWait(const void* data, size_t size);
  // Shuts the socket, so the receiving thread ends the connection as for a peer that left.
  void failConnection();
  void wakeReceiver();
  // The next receive result, sending queued bytes meanwhile.
  ssize_t receiveNext();
  void waitForSocket(int sock);
  void clientReceiveLoop();
  void serverReceiveLoop();

  std::atomic<int> FSock;
  const PConnectionSuncProc FConnectionSuncProc;
  uint32_t handle_ = 0;
  TConnection* shell_ = nullptr; // guarded by objectTableLock()
  std::atomic<bool> shellGone_{false};
  std::atomic<bool> closedReported_{false};

  OutgoingQueue outgoing_;
  int wakeFd_; // tells the receiving thread that queued bytes wait
  mutable std::mutex chunkLock_;
  const void* FData = nullptr;
  int32_t FDataSize = 0;
  char buffer_[kReceiveChunk]; // written by the receiving thread only
};

// Collects the connections sent to while a lock is held (a server callback, a broadcast) and
// hands their bytes to the sockets once it is released. Nested scopes join the outermost one.
class DeferredFlush {
public:
  DeferredFlush();
  ~DeferredFlush();
  DeferredFlush(const DeferredFlush&) = delete;
  DeferredFlush& operator=(const DeferredFlush&) = delete;
  // False when no scope is open on this thread.
  static bool defer(const std::shared_ptr<NetConnection>& connection);

private:
  bool outermost_;
  std::vector<std::shared_ptr<NetConnection>> pending_;
};

class TConnection final : public TvskObject {
public:
  explicit TConnection(std::shared_ptr<NetConnection> core);
  ~TConnection() override;
  uint16_t GetType() const override { return kTypeConnection; }
  const std::shared_ptr<NetConnection>& core() const { return core_; }

private:
  std::shared_ptr<NetConnection> core_;
};

} // namespace vsk::net
