// Loopback peers, event recording and leak accounting shared by the networking tests.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <vsk/vsk.h>

#include "core/object.h"
#include "services/net_server.h"
#include "services/net_socket.h"

namespace nettest {

inline size_t entriesIn(const char* dir) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir))
    ++n;
  return n;
}
// What each open descriptor is, for the message of a failed check.
inline std::string describeDescriptors() {
  std::string out;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    out += e.path().filename().string() + "=" + std::filesystem::read_symlink(e.path(), ec).string() + " ";
  }
  return out;
}
inline size_t threadCount() { return entriesIn("/proc/self/task"); }
inline size_t descriptorCount() { return entriesIn("/proc/self/fd"); }
inline size_t liveObjects() {
  size_t n = 0;
  for (uint32_t h = 1; h < vsk::objectTableSize(); ++h)
    n += vskIsValidHandle(h) ? 1 : 0;
  return n;
}

// Polls until the condition holds; gives up after a bound so a failing test still ends.
inline bool eventually(const std::function<bool()>& condition, int seconds = 20) {
  if (condition())
    return true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Threads, descriptors and handles at construction; settled() waits until they are back.
// The first thread a process makes can bring helpers of the runtime along (the sanitizers'
// background thread); make them before counting. A joined thread can stay listed in
// /proc/self/task a moment longer, so wait for it to go (the helpers stay).
inline bool warmUpThreads() {
  static const bool done = [] {
#if defined(__SANITIZE_THREAD__)
    const size_t helpers = 1;
#else
    const size_t helpers = 0;
#endif
    size_t before = threadCount();
    std::thread([] {}).join();
    eventually([&] { return threadCount() <= before + helpers; }, 1);
    return true;
  }();
  return done;
}

struct ResourceBaseline {
  bool warmedUp = warmUpThreads();
  size_t threads = threadCount(), descriptors = descriptorCount(), objects = liveObjects();
  void expectSettled() const {
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; })) << threadCount() << " vs " << threads;
    EXPECT_TRUE(eventually([&] { return descriptorCount() == descriptors; }))
        << descriptorCount() << " vs " << descriptors << ": " << describeDescriptors();
    EXPECT_EQ(liveObjects(), objects);
  }
};

inline uint16_t serverPort(vskHandle server) {
  std::lock_guard table(vsk::objectTableLock());
  auto* s = vsk::lookUpAs<vsk::net::TServer>(server);
  return s ? s->core()->port() : 0;
}

// A plain blocking loopback socket, the far end of the library's objects.
struct Peer {
  int fd = -1;
  Peer() = default;
  explicit Peer(int f) : fd(f) {}
  Peer(Peer&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Peer& operator=(Peer&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~Peer() { close(); }

  static Peer connectTo(uint16_t port) {
    Peer p(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(p.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
      p.close();
    return p;
  }
  bool send(const std::string& bytes) const {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // Reads exactly n bytes (or until the stream ends).
  std::string receive(size_t n) const {
    std::string out(n, '\0');
    size_t got = 0;
    while (got < n) {
      ssize_t r = ::recv(fd, out.data() + got, n - got, 0);
      if (r <= 0)
        break;
      got += size_t(r);
    }
    out.resize(got);
    return out;
  }
  // True once the other side has closed (recv returns 0 or an error).
  bool seesEnd() const {
    char c;
    return ::recv(fd, &c, 1, 0) <= 0;
  }
  void close() {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
  // Closes with a reset instead of an orderly shutdown.
  void reset() {
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
  }
};

// A plain listening socket on loopback, for the library's client to talk to.
struct Listener {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  uint16_t port = 0;
  Listener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd); }
  Peer accept() const { return Peer(::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)); }
};

// A port that nothing listens on: bound to a socket that is closed again.
inline uint16_t refusingPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

} // namespace nettest

namespace nettest {

// Sets the library's network limits for the sockets made while it lives.
struct ScopedNetLimits {
  explicit ScopedNetLimits(const vsk::net::NetLimits& limits) { vsk::net::setNetLimits(limits); }
  ~ScopedNetLimits() { vsk::net::setNetLimits({}); }
};

// A loopback port that takes no new connection and refuses none: its listener's queue is full
// with one client it never accepts, so further connection requests go unanswered.
struct BlackHole {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Peer filler;
  uint16_t port = 0;
  BlackHole() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    filler = Peer::connectTo(port);
  }
  ~BlackHole() { ::close(fd); }
};

} // namespace nettest
