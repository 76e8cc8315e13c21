// Echo throughput and connection set-up rate of vsk servers and clients, next to the same
// workload on plain blocking sockets with a thread per connection. Everything runs on loopback.
//
//   bench_net --benchmark_counters_tabular=true
//
// Both sides receive in 1024-byte reads (the library's receive size) and clients send in
// 16 KB writes, so the plain figures are the ceiling for the library's design.
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <vsk/vsk.h>

#include "core/object.h"
#include "services/net_server.h"

namespace {

constexpr size_t kReadSize = 1024;
constexpr size_t kWriteSize = 16 << 10;
// A whole multiple of kWriteSize, 512 pieces, so a round sends exactly this many bytes and the
// receivers can wait for that exact total.
constexpr size_t kBytesPerRound = 8 << 20; // per client and iteration

// Polls gently: a spinning waiter would take a core from the threads being measured.
void waitUntil(const std::function<bool()>& done) {
  while (!done())
    std::this_thread::sleep_for(std::chrono::microseconds(20));
}

// A blocking send may still take only part of the data, so the loop goes on from where it stopped.
// MSG_NOSIGNAL makes a closed peer show up as a false return instead of a SIGPIPE that would end
// the process.
bool sendAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
    if (r <= 0)
      return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}

// Sends kBytesPerRound in kWriteSize pieces through send(piece, size).
template <class Send>
void sendRound(Send send) {
  // Made once and only read afterwards, so all sender threads can share it.
  static const std::vector<char> block(kWriteSize, 'x');
  for (size_t sent = 0; sent < kBytesPerRound; sent += kWriteSize)
    send(block.data(), kWriteSize);
}

// ---- plain sockets ------------------------------------------------------------------------

int plainConnect(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

// Accepts on its own thread; each client gets a thread that echoes until the client leaves.
class PlainEchoServer {
public:
  // The port is left at 0 in the address, so the kernel picks a free one. The socket is listening
  // before the constructor returns, so a client may connect at once.
  PlainEchoServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 256);
    // Reads back the address with the port the kernel chose.
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] {
      for (;;) {
        int client = ::accept(listener_, nullptr, nullptr);
        // The destructor's shutdown makes accept fail, which is how this thread ends.
        if (client < 0)
          return;
        // Detached, so it may outlive the server object; it captures only the descriptor, touches
        // no member and closes its own socket.
        std::thread([client] {
          char buffer[kReadSize];
          ssize_t n;
          while ((n = ::recv(client, buffer, sizeof buffer, 0)) > 0)
            if (!sendAll(client, buffer, size_t(n)))
              break;
          ::close(client);
        }).detach();
      }
    });
  }
  // The order matters: shutdown wakes the blocked accept, join waits for the thread to leave, and
  // only then is the descriptor closed, so its number cannot be reused while accept still holds
  // it.
  ~PlainEchoServer() {
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
  }
  uint16_t port() const { return port_; }

private:
  int listener_;
  uint16_t port_;
  std::thread acceptor_;
};

void BM_EchoPlain(benchmark::State& state) {
  const int clients = int(state.range(0));
  PlainEchoServer server;
  std::vector<int> fds;
  // Sized up front because atomics cannot be moved, and the reader threads keep references to the
  // elements.
  std::vector<std::atomic<size_t>> received(static_cast<size_t>(clients));
  std::vector<std::thread> readers;
  for (int i = 0; i < clients; ++i) {
    fds.push_back(plainConnect(server.port()));
    // Reading has a thread of its own, because the echo comes back while the client is still
    // sending. If nobody drained it, the buffers in both directions would fill and both ends would
    // block.
    readers.emplace_back([fd = fds.back(), &count = received[size_t(i)]] {
      char buffer[kReadSize];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        count += size_t(n);
    });
  }
  size_t round = 0;
  for (auto _ : state) {
    // The counters are never reset between iterations, so the target grows with the round: after
    // round 2 each client must have 16 MB back.
    ++round;
    std::vector<std::thread> senders;
    for (int fd : fds)
      senders.emplace_back([fd] { sendRound([fd](const char* p, size_t n) { sendAll(fd, p, n); }); });
    for (auto& t : senders)
      t.join();
    for (auto& count : received)
      waitUntil([&] { return count.load() >= round * kBytesPerRound; });
  }
  // Shutdown makes each reader's recv return, so the joins finish; the descriptors are closed only
  // once no thread uses them.
  for (int fd : fds)
    ::shutdown(fd, SHUT_RDWR);
  for (auto& t : readers)
    t.join();
  for (int fd : fds)
    ::close(fd);
  // Echoed bytes count once, though they cross loopback twice: 4 clients make 32 MB an iteration.
  state.SetBytesProcessed(int64_t(state.iterations()) * clients * int64_t(kBytesPerRound));
}

// One item is connect, one byte there and back, and close. Waiting for the echo makes sure the
// server has accepted the connection and started its thread, which connect alone does not show.
void BM_ConnectPlain(benchmark::State& state) {
  PlainEchoServer server;
  for (auto _ : state) {
    int fd = plainConnect(server.port());
    char c = 'c';
    sendAll(fd, &c, 1);
    ::recv(fd, &c, 1, 0);
    ::close(fd);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

// The same with the library's thread layout: the client reads on a thread of its own.
void BM_ConnectPlainClientThread(benchmark::State& state) {
  PlainEchoServer server;
  for (auto _ : state) {
    int fd = plainConnect(server.port());
    std::atomic<int> got{0};
    std::thread reader([fd, &got] {
      char c;
      while (::recv(fd, &c, 1, 0) > 0) {
        got = 1;
        got.notify_all();
      }
    });
    sendAll(fd, "c", 1);
    // Returns at once if the echo has already arrived, so a notification sent before the wait is
    // not missed.
    got.wait(0);
    ::shutdown(fd, SHUT_RDWR);
    // The reader refers to got on this stack frame, so it has to end before the iteration does.
    reader.join();
    ::close(fd);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

// ---- vsk ----------------------------------------------------------------------------------

std::vector<std::atomic<size_t>> gReceived(1 << 12); // bytes echoed back, by client handle

// Sends the received bytes straight back from within the callback; other events are ignored.
vskBool32 vskEcho(vskHandle, uint32_t event, vskHandle connection) {
  void* data;
  int32_t size;
  if (event == VSK_SERVER_RECEIVED && vskNetGetRecv(connection, &data, &size) == VSK_TRUE)
    vskNetSend(connection, data, size);
  return VSK_FALSE;
}

// The notification serves BM_ConnectVsk, which sleeps on the counter; BM_EchoVsk polls it instead.
vskBool32 vskCount(vskHandle connection, uint32_t event) {
  void* data;
  int32_t size;
  if (event == VSK_CONNECTION_RECEIVED && vskNetGetRecv(connection, &data, &size) == VSK_TRUE) {
    // The handle itself is the index, so client handles must stay below the table's 4096 entries.
    gReceived[connection] += size_t(size);
    gReceived[connection].notify_all();
  }
  return VSK_FALSE;
}

struct VskEchoServer {
  // Initialised before the constructor body runs, so the body can already start the server with
  // it.
  vskHandle handle = vskCreateServer(0, 0, 0, 0, vskEcho);
  uint16_t port;
  VskEchoServer() {
    vskNetRunServer(handle);
    // The table lock is held through the lookup and the use of the object it returns, until the
    // constructor ends.
    std::lock_guard table(vsk::objectTableLock());
    port = vsk::lookUpAs<vsk::net::TServer>(handle)->core()->port();
  }
  ~VskEchoServer() { vskDeleteObject(handle); }
};

void BM_EchoVsk(benchmark::State& state) {
  const int clients = int(state.range(0));
  VskEchoServer server;
  std::vector<vskHandle> handles;
  for (int i = 0; i < clients; ++i) {
    handles.push_back(vskCreateConnection("127.0.0.1", server.port, vskCount));
    // The table outlives each benchmark run, so a reused handle would otherwise start with an old
    // count.
    gReceived[handles.back()] = 0;
  }
  size_t round = 0;
  for (auto _ : state) {
    ++round;
    std::vector<std::thread> senders;
    for (vskHandle h : handles)
      senders.emplace_back([h] { sendRound([h](const char* p, size_t n) { vskNetSend(h, p, int32_t(n)); }); });
    for (auto& t : senders)
      t.join();
    for (vskHandle h : handles)
      waitUntil([&] { return gReceived[h].load() >= round * kBytesPerRound; });
  }
  // The clients go first; the server is deleted when the function returns.
  for (vskHandle h : handles)
    vskDeleteObject(h);
  state.SetBytesProcessed(int64_t(state.iterations()) * clients * int64_t(kBytesPerRound));
}

void BM_ConnectVsk(benchmark::State& state) {
  VskEchoServer server;
  for (auto _ : state) {
    vskHandle h = vskCreateConnection("127.0.0.1", server.port, vskCount);
    // Must come before the send: clearing the counter afterwards could wipe out an echo already
    // counted and leave the wait below sleeping for good.
    gReceived[h] = 0;
    vskNetSend(h, "c", 1);
    gReceived[h].wait(0); // woken by the echo, as the plain client is by its blocking recv
    vskDeleteObject(h);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

// Real time is used because most of the work happens on other threads, which the main thread's CPU
// time would leave out. The arguments are client counts.
BENCHMARK(BM_EchoPlain)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EchoVsk)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectPlain)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectPlainClientThread)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectVsk)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
