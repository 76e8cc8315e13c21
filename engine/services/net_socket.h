// Thin POSIX TCP/IPv4 helpers for the networking objects. Every descriptor is close-on-exec,
// connected sockets are non-blocking (the connection objects wait in poll) and no send ever
// raises SIGPIPE.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include <sys/types.h>

namespace vsk::net {

constexpr size_t kReceiveChunk = 1024; // one receive reads at most this much
constexpr int kListenBacklog = 256;

// The limits that keep one peer from holding up a program. Read as each socket is made (and,
// for the queue and stall limits, at each send); tests shorten them.
struct NetLimits {
  // Bytes that may wait in one connection's outgoing queue.
  size_t queueBytes = size_t{4} << 20;
  // How long queued bytes may wait for a peer to take them before the connection is closed.
  int stallMs = 10000;
  // How long vskCreateConnection waits for the host to answer.
  int connectMs = 5000;
  // A silent peer is probed after keepIdleS seconds, keepCount times keepIntervalS apart, and
  // dropped when it never answers; sent bytes unacknowledged for userTimeoutMs drop it too.
  // Together a vanished peer is released within a minute.
  int keepIdleS = 30;
  int keepIntervalS = 5;
  int keepCount = 4;
  int userTimeoutMs = 50000;
};
NetLimits netLimits();
void setNetLimits(const NetLimits& limits);

// Listening socket bound to every local address at the port, non-blocking so a wake-up never
// leaves accept() stuck; -1 on failure (port in use, no permission...).
int openListener(uint16_t port);

enum class AcceptResult { Accepted, Retry, Pause, Failed };
// Accepts one pending client. Retry: nothing to take (or the client went away first); Pause:
// out of descriptors or memory for now; Failed: the listener is unusable.
AcceptResult acceptClient(int listener, int& client);

// The IPv4 address (network order) of a dotted address or a host name; nothing if unknown.
std::optional<uint32_t> resolveIPv4(const char* host);
// Connects, waiting at most the connect limit; -1 on failure or when the host never answers.
int connectTo(uint32_t address, uint16_t port);

// One non-blocking send: bytes taken, 0 when the socket takes none now, -1 once it failed.
ssize_t sendSome(int fd, const void* data, size_t size);
// One non-blocking receive of up to size bytes: >0 bytes, 0 orderly close, <0 error; nothing
// when no bytes are there yet.
std::optional<ssize_t> receiveSome(int fd, void* buffer, size_t size);
// Ends both directions so a thread blocked on the socket returns; the descriptor stays open.
void shutdownSocket(int fd);
void closeSocket(int fd);

// The local port a socket is bound to (tests bind port 0 and ask).
uint16_t localPort(int fd);

} // namespace vsk::net
