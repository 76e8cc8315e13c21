#include "services/net_server.h"


#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "services/net_connection.h"
#include "services/net_socket.h"
#include "services/net_thread.h"

namespace vsk::net {

// One started period of the server: its accepting thread and the means to wake it.
struct NetServer::AcceptRun {
  std::atomic<bool> stop{false};
  int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::thread thread;

  ~AcceptRun() {
    if (thread.joinable())
      thread.detach();
    closeSocket(wakeFd);
  }
  void wake() {
    stop.store(true);
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
  }
  // Sleeps up to ms unless woken; false once stopped.
  bool pause(int ms) const {
    pollfd p{wakeFd, POLLIN, 0};
    ::poll(&p, 1, ms);
    return !stop.load();
  }
};

NetServer::~NetServer() { closeSocket(fSocket); }

bool NetServer::open(uint16_t port) {
  fSocket = openListener(port);
  return fSocket >= 0;
}

void NetServer::ready(PServerSuncProc callback) {
  FServerSuncProc = callback;
  fState.store(VSK_SS_READY);
  if (FServerSuncProc) {
    CallbackScope scope;
    FServerSuncProc(fHandle, VSK_SERVER_LISTENING, 0);
  }
}

bool NetServer::run() {
  {
    std::lock_guard control(controlLock_);
    if (fState.load() != VSK_SS_READY)
      return false;
    auto run = std::make_shared<AcceptRun>();
    if (run->wakeFd < 0)
      return false;
    try {
      run->thread = std::thread([self = shared_from_this(), run] { self->acceptLoop(run); });
    } catch (const std::system_error&) {
      return false;
    }
    fAccepting = std::move(run);
    fConnectionsCount = 0;
    fState.store(VSK_SS_STARTED);
  }
  if (FServerSuncProc) {
    CallbackScope scope;
    FServerSuncProc(fHandle, VSK_SERVER_STARTED, 0);
  }
  return true;
}

void NetServer::end(const std::shared_ptr<AcceptRun>& run, bool join) {
  if (!run)
    return;
  run->wake();
  // A callback may stop the server, on the accepting thread itself or holding a lock the
  // accepting thread waits for; then the thread ends by itself once woken.
  if (join && !insideCallback())
    run->thread.join();
  else
    run->thread.detach();
}

void NetServer::stop() {
  std::shared_ptr<AcceptRun> run;
  {
    std::lock_guard control(controlLock_);
    if (fState.load() == VSK_SS_STARTED)
      fState.store(VSK_SS_READY);
    run = std::move(fAccepting);
  }
  end(run, true);
}

void NetServer::destroy() {
  std::shared_ptr<AcceptRun> run;
  {
    std::lock_guard control(controlLock_);
    run = std::move(fAccepting);
    fState.store(VSK_SS_STOP);
  }
  // Not joined: this may run under the object-table lock, which the accepting thread's callback
  // may be waiting for. Woken, it ends by itself.
  end(run, false);
  // Frees the port at once; the descriptor is closed by the last owner.
  shutdownSocket(fSocket);
  std::vector<std::shared_ptr<NetConnection>> detached;
  {
    std::lock_guard list(listLock_);
    destroyed_.store(true);
    detached.swap(FConnections);
  }
  for (auto& connection : detached)
    connection->attached.store(false);
  if (FServerSuncProc) {
    CallbackScope scope;
    FServerSuncProc(fHandle, VSK_SERVER_STOPPED, 0);
  }
}

void NetServer::acceptLoop(const std::shared_ptr<AcceptRun>& run) {
  while (!run->stop.load()) {
    pollfd p[2] = {{fSocket, POLLIN, 0}, {run->wakeFd, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    if (run->stop.load())
      return;
    if (!(p[0].revents & POLLIN)) {
      if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL))
        return;
      continue;
    }
    int client = -1;
    switch (acceptClient(fSocket, client)) {
    case AcceptResult::Accepted:
      adopt(client);
      break;
    case AcceptResult::Retry:
      break;
    case AcceptResult::Pause: // out of descriptors: let some connections end first
      if (!run->pause(50))
        return;
      break;
    case AcceptResult::Failed:
      return;
    }
  }
}

// A client accepted while the server is being stopped is still adopted: it was taken from the
// backlog and would otherwise be lost.
void NetServer::adopt(int client) {
  auto connection = std::make_shared<NetConnection>(client, shared_from_this(), nullptr);
  DeferredFlush deferred;
  std::lock_guard guard(FCSI);
  if (destroyed_.load())
    return; // the connection's destructor closes the socket
  {
    std::lock_guard table(objectTableLock());
    connection->createShell();
  }
  connection->FisConnect.store(true);
  {
    std::lock_guard list(listLock_); // destroy() detaches under the same lock
    if (!destroyed_.load()) {
      connection->attached.store(true);
      FConnections.push_back(connection);
    }
  }
  if (!connection->attached.load()) {
    // The server went away meanwhile: nobody will ever hear of this client.
    connection->destroyShell();
    return;
  }
  report(VSK_SERVER_ACCEPTED, *connection);
  if (connection->alive() && !connection->startReceiving()) {
    // No thread to spare: the host heard of the client, so it hears that it ended.
    if (connection->attached.load())
      report(VSK_SERVER_CLOSED, *connection);
    removeConnection(connection.get());
    connection->destroyShell();
  }
}

bool NetServer::report(uint32_t event, NetConnection& connection) {
  if (destroyed_.load() || !FServerSuncProc)
    return false;
  CallbackScope scope(&connection);
  return FServerSuncProc(fHandle, event, connection.handle()) != 0;
}

void NetServer::removeConnection(const NetConnection* connection) {
  std::lock_guard list(listLock_);
  std::erase_if(FConnections, [connection](const auto& c) { return c.get() == connection; });
}

size_t NetServer::connectionCount() const {
  std::lock_guard list(listLock_);
  return FConnections.size();
}

int32_t NetServer::broadcast(const void* data, size_t size) {
  // Called from the stop event, the lock could be held by a callback waiting for the table
  // lock that the destruction holds; there is nobody left to send to anyway.
  if (destroyed_.load())
    return 0;
  // A thread holding the object-table lock (a client's close event inside vskDeleteObject) must
  // not wait for the server's lock: a server callback holding it may be waiting for the table.
  // The list itself is guarded by its own lock, so only the ordering with callbacks is lost.
  // Each connection only queues the bytes (one copy for all of them), so a peer that reads
  // slowly or not at all holds up nobody; they go out once the lock is released.
  DeferredFlush deferred;
  std::unique_lock guard(FCSI, std::defer_lock);
  if (!objectTableLock().heldByThisThread())
    guard.lock();
  std::vector<std::shared_ptr<NetConnection>> all;
  {
    std::lock_guard list(listLock_);
    all = FConnections;
  }
  SharedBytes bytes = copyBytes(data, size);
  for (auto& connection : all)
    connection->queueSend(bytes, size);
  return static_cast<int32_t>(all.size());
}

uint16_t NetServer::port() const { return localPort(fSocket); }

TServer::TServer(std::shared_ptr<NetServer> core) : core_(std::move(core)) { core_->setHandle(fHandle); }

TServer::~TServer() { core_->destroy(); }

} // namespace vsk::net
