// Thin POSIX TCP/IPv4 helpers for the networking objects. Every descriptor is close-on-exec and
// no send ever raises SIGPIPE.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include <sys/types.h>

namespace vsk::net {

constexpr size_t kReceiveChunk = 1024; // one receive reads at most this much
constexpr int kListenBacklog = 256;

// Listening socket bound to every local address at the port, non-blocking so a wake-up never
// leaves accept() stuck; -1 on failure (port in use, no permission...).
int openListener(uint16_t port);

enum class AcceptResult { Accepted, Retry, Pause, Failed };
// Accepts one pending client as a blocking socket. Retry: nothing to take (or the client went
// away first); Pause: out of descriptors or memory for now; Failed: the listener is unusable.
AcceptResult acceptClient(int listener, int& client);

// The IPv4 address (network order) of a dotted address or a host name; nothing if unknown.
std::optional<uint32_t> resolveIPv4(const char* host);
// Blocking connect; -1 on failure.
int connectTo(uint32_t address, uint16_t port);

// How long one send may wait for a peer to take bytes before it fails: a peer that stops
// reading must not hold up the sending thread (and the server callbacks behind it) for good.
// Applied to each socket as it is accepted or connected; tests shorten it.
constexpr int kDefaultSendTimeoutMs = 10000;
void setSendTimeoutMs(int ms);
int sendTimeoutMs();

// Sends all bytes, resuming partial sends; false once the socket fails or the send times out.
bool sendAll(int fd, const void* data, size_t size);
// One receive of up to size bytes, retried on EINTR: >0 bytes, 0 orderly close, <0 error.
ssize_t receiveSome(int fd, void* buffer, size_t size);
// Ends both directions so a thread blocked on the socket returns; the descriptor stays open.
void shutdownSocket(int fd);
void closeSocket(int fd);

// The local port a socket is bound to (tests bind port 0 and ask).
uint16_t localPort(int fd);

} // namespace vsk::net
