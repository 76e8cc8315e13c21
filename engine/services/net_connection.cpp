#include "services/net_connection.h"

#include <algorithm>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "services/net_server.h"
#include "services/net_thread.h"

namespace vsk::net {

namespace {

// Past this many queued bytes a connection stops reading its peer until they went out, as a
// blocking echo would, so a peer that never reads cannot make it queue without end.
constexpr size_t kPauseReadingBytes = 256 << 10;

thread_local DeferredFlush* tDeferred = nullptr;

} // namespace

DeferredFlush::DeferredFlush() : outermost_(tDeferred == nullptr) {
  if (outermost_)
    tDeferred = this;
}

DeferredFlush::~DeferredFlush() {
  if (!outermost_)
    return;
  tDeferred = nullptr;
  for (auto& connection : pending_)
    connection->flushOrHandOver();
}

bool DeferredFlush::defer(const std::shared_ptr<NetConnection>& connection) {
  if (!tDeferred)
    return false;
  auto& pending = tDeferred->pending_;
  if (std::find(pending.begin(), pending.end(), connection) == pending.end())
    pending.push_back(connection);
  return true;
}

NetConnection::NetConnection(int sock, std::shared_ptr<NetServer> server, PConnectionSuncProc callback)
    : FServer(std::move(server)), FSock(sock), FConnectionSuncProc(callback),
      outgoing_(netLimits().queueBytes, netLimits().stallMs),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NetConnection::~NetConnection() {
  closeSocket(FSock.load());
  closeSocket(wakeFd_);
}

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
  failConnection(); // wakes the receiving thread and any waiting sender
}

bool NetConnection::reportClientClosedOnce() {
  if (FServer || !FConnectionSuncProc || closedReported_.exchange(true))
    return false;
  CallbackScope scope(this);
  FConnectionSuncProc(handle_, VSK_CONNECTION_CLOSED);
  return true;
}

bool NetConnection::send(const void* data, size_t size) {
  if (FSock.load() < 0 || wakeFd_ < 0)
    return false;
  if (insideCallback())
    return queueSend(copyBytes(data, size), size);
  return sendAndWait(data, size);
}

bool NetConnection::queueSend(const SharedBytes& bytes, size_t size) {
  if (FSock.load() < 0 || wakeFd_ < 0)
    return false;
  if (!outgoing_.append(bytes, size)) {
    failConnection();
    return false;
  }
  if (!DeferredFlush::defer(shared_from_this()))
    flushOrHandOver();
  return true;
}

void NetConnection::flushOrHandOver() {
  switch (outgoing_.flush(FSock.load())) {
  case OutgoingQueue::Flush::Pending:
    wakeReceiver();
    break;
  case OutgoingQueue::Flush::Failed:
    failConnection();
    break;
  default: // empty, or another writer goes on with it
    break;
  }
}

// The caller's bytes stay in the queue, borrowed, until the socket took them; the queue keeps
// them in order with what callbacks queue meanwhile.
bool NetConnection::sendAndWait(const void* data, size_t size) {
  const int sock = FSock.load();
  uint64_t end = 0;
  if (!outgoing_.appendBorrowed(data, size, end))
    return false;
  for (;;) {
    auto result = outgoing_.flush(sock);
    if (outgoing_.sentThrough(end)) {
      if (result == OutgoingQueue::Flush::Pending)
        wakeReceiver();
      return true;
    }
    int stallIn = outgoing_.msUntilStalled();
    if (result == OutgoingQueue::Flush::Failed || result == OutgoingQueue::Flush::Empty || stallIn == 0) {
      failConnection();
      outgoing_.waitForNoWriter(); // then the borrowed bytes are out of the queue
      return false;
    }
    if (result == OutgoingQueue::Flush::Pending) {
      pollfd p{sock, POLLOUT, 0};
      ::poll(&p, 1, stallIn);
    } else {
      outgoing_.waitForProgress(stallIn);
    }
  }
}

void NetConnection::failConnection() {
  outgoing_.fail();
  shutdownSocket(FSock.load());
}

void NetConnection::wakeReceiver() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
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

ssize_t NetConnection::receiveNext() {
  const int sock = FSock.load();
  for (;;) {
    if (outgoing_.flush(sock) == OutgoingQueue::Flush::Failed)
      failConnection(); // the receive below then sees the end
    if (auto received = receiveSome(sock, buffer_, sizeof buffer_))
      return *received;
    waitForSocket(sock);
  }
}

// Sleeps until the peer sent bytes or takes queued ones, or other threads queued more.
void NetConnection::waitForSocket(int sock) {
  int stallIn = outgoing_.msUntilStalled();
  if (stallIn == 0) {
    failConnection();
    return;
  }
  short events = stallIn > 0 ? POLLOUT : 0;
  if (outgoing_.queuedBytes() <= kPauseReadingBytes)
    events |= POLLIN;
  pollfd p[2] = {{sock, events, 0}, {wakeFd_, POLLIN, 0}};
  if (::poll(p, 2, stallIn) > 0 && (p[1].revents & POLLIN)) {
    uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
  }
}

void NetConnection::clientReceiveLoop() {
  while (alive()) {
    ssize_t received = receiveNext();
    if (received <= 0 || !alive())
      break;
    setChunk(received);
    if (FConnectionSuncProc) {
      DeferredFlush deferred;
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
    ssize_t received = receiveNext();
    DeferredFlush deferred; // what the callback sends goes out once the lock is released
    std::lock_guard guard(server.lock());
    if (!alive())
      return; // deleted by the host: no more events for a released handle
    setChunk(received);
    if (attached.load())
      ended = server.report(VSK_SERVER_RECEIVED, *this);
    if (received <= 0)
      ended = true;
  }
  DeferredFlush deferred;
  std::lock_guard guard(server.lock());
  if (alive() && attached.load())
    server.report(VSK_SERVER_CLOSED, *this);
  server.removeConnection(this);
  destroyShell();
}

TConnection::TConnection(std::shared_ptr<NetConnection> core) : core_(std::move(core)) {}

TConnection::~TConnection() { core_->onShellDestroyed(); }

} // namespace vsk::net
