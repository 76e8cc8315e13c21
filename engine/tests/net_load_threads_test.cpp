// Many clients at once through one echoing server: every byte comes back in order, and once
// everyone has left the server holds no connection, thread or descriptor more than before.
#include <atomic>
#include <random>

#include "net_test_support.h"

using namespace nettest;

namespace {

constexpr int kClients = 200;
#if defined(__SANITIZE_THREAD__)
constexpr size_t kBytesPerClient = 256 << 10; // the race detector is many times slower
#else
constexpr size_t kBytesPerClient = 4 << 20;
#endif
constexpr size_t kMaxChunk = 64 << 10;

// Every client sends the same random pattern from its own starting offset; the pattern is
// followed by a copy of its first kMaxChunk bytes so any chunk is contiguous.
constexpr size_t kPatternSize = (1 << 20) + 4099;
const std::vector<char>& pattern() {
  static const std::vector<char> bytes = [] {
    std::vector<char> b(kPatternSize + kMaxChunk);
    std::mt19937 random(12345);
    for (size_t i = 0; i < kPatternSize; ++i)
      b[i] = char(random());
    std::copy_n(b.begin(), kMaxChunk, b.begin() + kPatternSize);
    return b;
  }();
  return bytes;
}

struct Client {
  vskHandle handle = 0;
  size_t start = 0; // offset into the pattern
  std::atomic<size_t> received{0};
  std::atomic<bool> corrupt{false};
  std::atomic<int> closeEvents{0};
  const char* expected(size_t position) const { return &pattern()[(start + position) % kPatternSize]; }
};

std::vector<std::atomic<Client*>> gByHandle(1 << 14);
std::atomic<int> gClientsDone{0};
std::atomic<int> gServerClosed{0};
std::atomic<int> gServerFailures{0};

Client* clientOf(vskHandle h) { return h < gByHandle.size() ? gByHandle[h].load() : nullptr; }

std::atomic<int> gInsideServerCallback{0};
std::atomic<bool> gServerCallbacksOverlapped{false};

vskBool32 echo(vskHandle, uint32_t event, vskHandle connection) {
  if (gInsideServerCallback.fetch_add(1) != 0)
    gServerCallbacksOverlapped = true;
  struct Leave {
    ~Leave() { --gInsideServerCallback; }
  } leave;
  if (event == VSK_SERVER_CLOSED)
    ++gServerClosed;
  void* data;
  int32_t size;
  if (event == VSK_SERVER_RECEIVED && vskNetGetRecv(connection, &data, &size) == VSK_TRUE) {
    if (size > 1024 || vskNetSend(connection, data, size) != VSK_TRUE)
      ++gServerFailures;
  }
  return VSK_FALSE;
}

vskBool32 verify(vskHandle connection, uint32_t event) {
  Client* c = clientOf(connection);
  if (!c)
    return VSK_FALSE;
  if (event == VSK_CONNECTION_CLOSED)
    ++c->closeEvents;
  void* data;
  int32_t size;
  if (event != VSK_CONNECTION_RECEIVED || vskNetGetRecv(connection, &data, &size) != VSK_TRUE)
    return VSK_FALSE;
  size_t at = c->received.load();
  if (at + size_t(size) > kBytesPerClient || std::memcmp(data, c->expected(at), size_t(size)) != 0)
    c->corrupt = true;
  c->received = at + size_t(size);
  if (c->received.load() == kBytesPerClient)
    ++gClientsDone;
  return VSK_FALSE;
}

// How far a client may run ahead of its echo. Without a bound 200 clients fill the kernel's
// socket memory on loopback, which then drops segments and stalls for many seconds.
constexpr size_t kWindow = 512 << 10;

void sendAll(Client& c, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> chunk(1, kMaxChunk);
  for (size_t sent = 0; sent < kBytesPerClient;) {
    if (!eventually([&] { return sent - c.received.load() <= kWindow || c.corrupt.load(); }, 120) || c.corrupt) {
      c.corrupt = true;
      return;
    }
    size_t n = std::min(chunk(random), kBytesPerClient - sent);
    if (vskNetSend(c.handle, c.expected(sent), int32_t(n)) != VSK_TRUE) {
      c.corrupt = true;
      return;
    }
    sent += n;
  }
}

TEST(NetLoad, TwoHundredClientsEchoEveryByteAndLeaveNothingBehind) {
  ResourceBaseline before;
  vskHandle server = vskCreateServer(0, 0, 0, 0, echo);
  ASSERT_NE(server, 0u);
  ASSERT_EQ(vskNetRunServer(server), VSK_TRUE);
  uint16_t port = serverPort(server);
  ResourceBaseline started; // the server with its accepting thread, no clients

  std::vector<Client> clients(kClients);
  for (int i = 0; i < kClients; ++i) {
    Client& c = clients[size_t(i)];
    c.start = size_t(i) * 7919 % kPatternSize;
    c.handle = vskCreateConnection("127.0.0.1", port, verify);
    ASSERT_NE(c.handle, 0u) << "client " << i;
    ASSERT_LT(c.handle, gByHandle.size());
    gByHandle[c.handle] = &c;
  }
  ASSERT_TRUE(eventually([&] { return vskNetBroadcastSend(server, "", 0) == kClients; }));

  std::vector<std::thread> senders;
  for (int i = 0; i < kClients; ++i)
    senders.emplace_back(sendAll, std::ref(clients[size_t(i)]), unsigned(i));
  for (auto& t : senders)
    t.join();
  ASSERT_TRUE(eventually([&] { return gClientsDone.load() == kClients; }, 120)) << gClientsDone.load();

  std::vector<std::thread> leavers;
  for (auto& c : clients)
    leavers.emplace_back([&c] { EXPECT_EQ(vskDeleteObject(c.handle), 1); });
  for (auto& t : leavers)
    t.join();
  EXPECT_TRUE(eventually([&] { return gServerClosed.load() == kClients; })) << gServerClosed.load();

  for (auto& c : clients) {
    EXPECT_FALSE(c.corrupt.load()) << "client " << c.handle;
    EXPECT_EQ(c.received.load(), kBytesPerClient);
    EXPECT_EQ(c.closeEvents.load(), 1);
    gByHandle[c.handle] = nullptr;
  }
  EXPECT_EQ(gServerFailures.load(), 0);
  EXPECT_FALSE(gServerCallbacksOverlapped.load()) << "the server's lock lets one callback run at a time";
  EXPECT_EQ(vskNetGetServerState(server), VSK_SS_STARTED);
  EXPECT_EQ(vskNetBroadcastSend(server, "", 0), 0);
  started.expectSettled();

  EXPECT_EQ(vskDeleteObject(server), 1);
  before.expectSettled();
}

} // namespace
