/*
 * Wraps the POSIX calls for TCP over IPv4 so that callers handle a few plain results instead of
 * errno. Listening, accepted and connected descriptors belong to the caller once returned; a setup
 * that fails halfway closes its own. Accepted and connected sockets both go through
 * prepareConnected(), which applies the limits in force at that moment. Sending and receiving
 * retry interrupted calls themselves and report a socket that is not ready separately from one
 * that failed.
 */
#include "services/net_socket.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vsk::net {

namespace {

// The address is already in network order and is stored as it is; the port arrives in host order
// and is converted.
sockaddr_in ipv4Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  return a;
}

std::mutex gLimitsLock;
NetLimits gLimits;

void setIntOption(int fd, int level, int name, int value) { ::setsockopt(fd, level, name, &value, sizeof value); }

// Non-blocking, and a peer that vanishes (no FIN, no RST) is noticed.
void prepareConnected(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  // One copy serves all the options, so a concurrent setNetLimits() cannot mix old and new values.
  NetLimits limits = netLimits();
  setIntOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
  // With the defaults, a silent peer is given up after about 30 + 4 * 5 = 50 seconds, matching the
  // 50000 ms of userTimeoutMs.
  setIntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, limits.keepIdleS);
  setIntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, limits.keepIntervalS);
  setIntOption(fd, IPPROTO_TCP, TCP_KEEPCNT, limits.keepCount);
  setIntOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, limits.userTimeoutMs);
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

} // namespace

NetLimits netLimits() {
  std::lock_guard guard(gLimitsLock);
  return gLimits;
}

void setNetLimits(const NetLimits& limits) {
  std::lock_guard guard(gLimitsLock);
  gLimits = limits;
}

int openListener(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0)
    return -1;
  // Lets a restarted server bind while old connections linger in TIME_WAIT; a port that another
  // socket listens on is still refused.
  setIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  sockaddr_in a = ipv4Address(htonl(INADDR_ANY), port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

AcceptResult acceptClient(int listener, int& client) {
  // On Linux the new socket does not inherit O_NONBLOCK from the listener; prepareConnected() sets
  // it.
  client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (client >= 0) {
    prepareConnected(client);
    return AcceptResult::Accepted;
  }
  switch (errno) {
  case EAGAIN:
#if EAGAIN != EWOULDBLOCK
  // Where both names have the same value, a second case label would not compile.
  case EWOULDBLOCK:
#endif
  case EINTR:
  case ECONNABORTED:
  case EPROTO:
  case EPERM:
    return AcceptResult::Retry;
  // The client can stay in the backlog and keep the listener readable, so an immediate retry could
  // spin.
  case EMFILE:
  case ENFILE:
  case ENOBUFS:
  case ENOMEM:
    return AcceptResult::Pause;
  default:
    return AcceptResult::Failed;
  }
}

std::optional<uint32_t> resolveIPv4(const char* host) {
  if (!host || !*host)
    return std::nullopt;
  in_addr dotted{};
  if (::inet_pton(AF_INET, host, &dotted) == 1)
    return dotted.s_addr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
    return std::nullopt;
  // Only the first result is used, and it is copied out before the list is freed.
  uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return address;
}

int connectTo(uint32_t address, uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0)
    return -1;
  sockaddr_in a = ipv4Address(address, port);
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  // An interrupted connect goes on in the background, so it is waited for like one in progress
  // instead of being called again.
  if (!connected && (errno == EINPROGRESS || errno == EINTR)) {
    pollfd p{fd, POLLOUT, 0};
    int r;
    do
      r = ::poll(&p, 1, netLimits().connectMs);
    while (r < 0 && errno == EINTR);
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded. On a
    // timeout r is 0, which counts as failure.
    int error = 0;
    socklen_t len = sizeof error;
    connected = r == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
  }
  if (!connected) {
    ::close(fd);
    return -1;
  }
  prepareConnected(fd);
  return fd;
}

ssize_t sendSome(int fd, const void* data, size_t size) {
  for (;;) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0)
      return n;
    if (errno == EINTR)
      continue;
    return wouldBlock(errno) ? 0 : -1;
  }
}

std::optional<ssize_t> receiveSome(int fd, void* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::recv(fd, buffer, size, MSG_DONTWAIT);
    if (n >= 0)
      return n;
    if (errno == EINTR)
      continue;
    // A returned 0 already means that the peer closed, so having no bytes yet needs the empty
    // optional.
    if (wouldBlock(errno))
      return std::nullopt;
    return n;
  }
}

void shutdownSocket(int fd) {
  if (fd >= 0)
    ::shutdown(fd, SHUT_RDWR);
}

void closeSocket(int fd) {
  if (fd >= 0)
    ::close(fd);
}

uint16_t localPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return 0;
  return ntohs(a.sin_port);
}

} // namespace vsk::net
