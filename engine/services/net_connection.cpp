#include "services/net_connection.h"

#include "services/net_server.h"
#include "services/net_thread.h"

namespace vsk::net {

NetConnection::NetConnection(int sock, std::shared_ptr<NetServer> server, PConnectionSuncProc callback)
    : FServer(std::move(server)), FSock(sock), FConnectionSuncProc(callback) {}

NetConnection::~NetConnection() { closeSocket(FSock.load()); }

TConnection* NetConnection::createShell() {
  auto* shell = new TConnection(shared_from_this());
  shell_ = shell;
  handle_ = shell->handle();
  return shell;
}

void NetConnection::destroyShell() {
  std::lock_guard table(objectTableLock());
  delete shell_; // its destructor clears shell_
}

void NetConnection::onShellDestroyed() {
  shell_ = nullptr;
  shellGone_.store(true);
  reportClientClosedOnce();
  if (FServer)
    FServer->removeConnection(this);
  shutdownSocket(FSock.load()); // wakes the receiving thread and any blocked sender
}

bool NetConnection::reportClientClosedOnce() {
  if (FServer || !FConnectionSuncProc || closedReported_.exchange(true))
    return false;
  CallbackScope scope(this);
  FConnectionSuncProc(handle_, VSK_CONNECTION_CLOSED);
  return true;
}

bool NetConnection::send(const void* data, size_t size) {
  int sock = FSock.load();
  if (sock < 0)
    return false;
  std::lock_guard guard(sendLock_);
  if (sendAll(sock, data, size))
    return true;
  // Part of the bytes may be on the stream already (a send that timed out), so nothing sent
  // later could be framed by the peer: end the connection. Its receiving thread then reports
  // the end as for any other.
  shutdownSocket(sock);
  return false;
}

bool NetConnection::lastChunk(void** data, int32_t* size) const {
  std::lock_guard guard(chunkLock_);
  if (FDataSize <= 0)
    return false;
  *data = const_cast<void*>(FData);
  *size = FDataSize;
  return true;
}

void NetConnection::setChunk(ssize_t received) {
  std::lock_guard guard(chunkLock_);
  FData = buffer_;
  FDataSize = static_cast<int32_t>(received);
}

bool NetConnection::startReceiving() {
  auto self = shared_from_this();
  if (FServer)
    return startDetachedThread([self] { self->serverReceiveLoop(); });
  return startDetachedThread([self] { self->clientReceiveLoop(); });
}

void NetConnection::clientReceiveLoop() {
  while (alive()) {
    ssize_t received = receiveSome(FSock.load(), buffer_, sizeof buffer_);
    if (received <= 0 || !alive())
      break;
    setChunk(received);
    if (FConnectionSuncProc) {
      CallbackScope scope(this);
      FConnectionSuncProc(handle_, VSK_CONNECTION_RECEIVED);
    }
  }
  // The close event goes out before the table lock is taken, so the host's callback does not
  // hold up every other thread's handle look-ups.
  if (alive())
    reportClientClosedOnce();
  destroyShell();
}

void NetConnection::serverReceiveLoop() {
  NetServer& server = *FServer;
  bool ended = false;
  while (!ended) {
    ssize_t received = receiveSome(FSock.load(), buffer_, sizeof buffer_);
    std::lock_guard guard(server.lock());
    if (!alive())
      return; // deleted by the host: no more events for a released handle
    setChunk(received);
    if (attached.load())
      ended = server.report(VSK_SERVER_RECEIVED, *this);
    if (received <= 0)
      ended = true;
  }
  std::lock_guard guard(server.lock());
  if (alive() && attached.load())
    server.report(VSK_SERVER_CLOSED, *this);
  server.removeConnection(this);
  destroyShell();
}

TConnection::TConnection(std::shared_ptr<NetConnection> core) : core_(std::move(core)) {}

TConnection::~TConnection() { core_->onShellDestroyed(); }

} // namespace vsk::net
