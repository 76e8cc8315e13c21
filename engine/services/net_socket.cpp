#include "services/net_socket.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vsk::net {

namespace {

sockaddr_in ipv4Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  return a;
}

std::atomic<int> gSendTimeoutMs{kDefaultSendTimeoutMs};

void limitSendWait(int fd) {
  int ms = gSendTimeoutMs.load();
  timeval t{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

} // namespace

void setSendTimeoutMs(int ms) { gSendTimeoutMs.store(ms > 0 ? ms : kDefaultSendTimeoutMs); }
int sendTimeoutMs() { return gSendTimeoutMs.load(); }

int openListener(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0)
    return -1;
  // Lets a restarted server bind while old connections linger in TIME_WAIT; a port that another
  // socket listens on is still refused.
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = ipv4Address(htonl(INADDR_ANY), port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

AcceptResult acceptClient(int listener, int& client) {
  client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (client >= 0) {
    limitSendWait(client);
    return AcceptResult::Accepted;
  }
  switch (errno) {
  case EAGAIN:
#if EAGAIN != EWOULDBLOCK
  case EWOULDBLOCK:
#endif
  case EINTR:
  case ECONNABORTED:
  case EPROTO:
  case EPERM:
    return AcceptResult::Retry;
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
  uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return address;
}

int connectTo(uint32_t address, uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0)
    return -1;
  sockaddr_in a = ipv4Address(address, port);
  int r;
  do
    r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return -1;
  }
  limitSendWait(fd);
  return fd;
}

bool sendAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

ssize_t receiveSome(int fd, void* buffer, size_t size) {
  ssize_t n;
  do
    n = ::recv(fd, buffer, size, 0);
  while (n < 0 && errno == EINTR);
  return n;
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
