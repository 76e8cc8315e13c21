// Peers that hold a server up on purpose or by accident: one that never reads, one that reads
// slowly, one that vanishes without a word, a host that never answers, and the system running
// out of threads. Everyone else goes on being served.
#include <atomic>
#include <map>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>

#include "net_test_support.h"
#include "services/net_thread.h"

using namespace nettest;
using Clock = std::chrono::steady_clock;

namespace {

// Events of one server, by connection, and what its callback does with received bytes.
struct ServerLog {
  // Guards every field that both the server's callbacks and the test thread use. The two flags are
  // written before the server starts, so the tests set them without it.
  std::mutex lock;
  std::map<vskHandle, std::vector<uint32_t>> codes;
  // Handles in the order of their accepted events, which is what acceptedNumber() indexes.
  std::vector<vskHandle> accepted;
  bool echo = false;
  bool frameAndBroadcast = false;             // 16-byte messages, sent on to everyone
  std::map<vskHandle, std::string> partial;   // touched by the serialised callbacks only
  size_t closed = 0;

  // Returns a copy, so the caller can look through it while callbacks go on appending. Asking for
  // an unknown connection adds an empty entry.
  std::vector<uint32_t> codesOf(vskHandle c) {
    std::lock_guard g(lock);
    return codes[c];
  }
  size_t acceptedCount() {
    std::lock_guard g(lock);
    return accepted.size();
  }
  size_t closedCount() {
    std::lock_guard g(lock);
    return closed;
  }
  // Takes the lock only through codesOf(); holding it here as well would deadlock, as std::mutex
  // is not recursive.
  bool ended(vskHandle c) {
    auto got = codesOf(c);
    return !got.empty() && got.back() == VSK_SERVER_CLOSED;
  }
};
// The callback has no parameter for user data, so it finds the running test's log through this
// pointer.
ServerLog* gLog = nullptr;

// Layout: 4 bytes of sender, 4 bytes of number, then the 8 characters "message.".
constexpr size_t kMessage = 16;

vskBool32 onServer(vskHandle server, uint32_t event, vskHandle connection) {
  ServerLog& log = *gLog;
  bool echo, frame;
  {
    // The lock covers the bookkeeping only. The flags are copied out so that the sends below run
    // without it and the test can poll the log meanwhile.
    std::lock_guard g(log.lock);
    log.codes[connection].push_back(event);
    if (event == VSK_SERVER_ACCEPTED)
      log.accepted.push_back(connection);
    if (event == VSK_SERVER_CLOSED)
      ++log.closed;
    echo = log.echo;
    frame = log.frameAndBroadcast;
  }
  void* data;
  int32_t size;
  if (event != VSK_SERVER_RECEIVED || !vskNetGetRecv(connection, &data, &size))
    return VSK_FALSE;
  if (echo)
    vskNetSend(connection, data, size);
  if (frame) {
    // Received pieces need not end where messages do, so the tail of each connection is kept until
    // its rest arrives. With 1000 bytes pending, 992 (62 messages) are sent on and 8 stay.
    // Broadcasting a partial message would let another sender's bytes land in its middle.
    std::string& pending = log.partial[connection];
    pending.append(static_cast<char*>(data), size_t(size));
    size_t whole = pending.size() / kMessage * kMessage;
    if (whole)
      vskNetBroadcastSend(server, pending.data(), int32_t(whole));
    pending.erase(0, whole);
  }
  return VSK_FALSE;
}

class NetPeers : public ::testing::Test {
protected:
  void SetUp() override { gLog = &log; }
  // Waits for the test's threads to be gone before clearing gLog, because a late callback would
  // dereference it. Each test therefore has to delete its server and clients before it ends.
  void TearDown() override {
    baseline.expectSettled();
    std::lock_guard last(log.lock);
    gLog = nullptr;
  }
  vskHandle startServer() {
    vskHandle s = vskCreateServer(0, 0, 0, 0, onServer);
    // EXPECT rather than ASSERT, since gtest's fatal checks need a function that returns void.
    EXPECT_NE(s, 0u);
    EXPECT_EQ(vskNetRunServer(s), VSK_TRUE);
    return s;
  }
  // Counts from zero: acceptedNumber(1) waits for the second accepted event. If that never comes,
  // the check fails and 0 is returned.
  vskHandle acceptedNumber(size_t i) {
    EXPECT_TRUE(eventually([&] { return log.acceptedCount() > i; }));
    std::lock_guard g(log.lock);
    return i < log.accepted.size() ? log.accepted[i] : 0;
  }

  // Built with the fixture, before the test body makes its server, so whatever the body leaves
  // behind shows up as a difference.
  ResourceBaseline baseline;
  ServerLog log;
};

// Sends without end and never reads, until told to stop.
struct FloodingPeer {
  Peer peer;
  std::atomic<bool> stop{false};
  std::thread thread;
  explicit FloodingPeer(uint16_t port) : peer(Peer::connectTo(port)) {
    // A send blocked on full buffers returns with EAGAIN after 100 ms, so the loop gets to look at
    // stop. Otherwise the join in the destructor could wait forever.
    timeval t{0, 100000};
    ::setsockopt(peer.fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    thread = std::thread([this] {
      std::string block(1024, 'f');
      while (!stop.load())
        if (::send(peer.fd, block.data(), block.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
          return; // dropped by the server
    });
  }
  ~FloodingPeer() {
    // The thread has to end before the members go, as the socket it sends on is closed by the
    // peer's destructor.
    stop = true;
    thread.join();
  }
};

TEST_F(NetPeers, PeersThatNeverOrSlowlyReadDoNotDelayTheOthersReplies) {
  vsk::net::NetLimits limits;
  // Twice the 1000 ms allowed for a reply below, so a server that held everyone up until the stuck
  // peer was dropped would be noticed. The prompt peers' 30 rounds with 100 ms pauses last at
  // least 3 s and so span this limit.
  limits.stallMs = 2000;
  ScopedNetLimits scoped(limits);
  log.echo = true;
  vskHandle s = startServer();
  const uint16_t port = serverPort(s);

  FloodingPeer stuck(port);
  // Waiting here, before the slow peer connects, makes sure that number 0 is the stuck one.
  vskHandle stuckConnection = acceptedNumber(0);
  FloodingPeer slow(port);
  // Takes at most 4 KB every 100 ms, far less than the flood being echoed. With nothing to read,
  // recv returns -1 and the loop goes on; only 0, the end of the stream, or stop ends it.
  std::thread slowReading([&] {
    char buffer[4096];
    while (!slow.stop.load() && ::recv(slow.peer.fd, buffer, sizeof buffer, MSG_DONTWAIT) != 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300)); // both have filled their buffers

  std::atomic<int64_t> slowestMs{0};
  std::atomic<int> wrongReplies{0};
  std::vector<std::thread> prompt;
  for (int i = 0; i < 4; ++i)
    prompt.emplace_back([&, i] {
      Peer peer = Peer::connectTo(port);
      // The number makes a reply meant for another peer count as wrong.
      const std::string ping = "ping " + std::to_string(i) + std::string(90, '.');
      for (int round = 0; round < 30; ++round) {
        auto start = Clock::now();
        if (!peer.send(ping) || peer.receive(ping.size()) != ping)
          ++wrongReplies;
        int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        int64_t seen = slowestMs.load();
        // Keeps the maximum across the four threads. A failed exchange reloads seen: with ms 9 and
        // seen 5, if another thread has stored 12 meanwhile, the loop ends and 12 stays.
        while (ms > seen && !slowestMs.compare_exchange_weak(seen, ms)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  for (auto& t : prompt)
    t.join();
  EXPECT_EQ(wrongReplies.load(), 0);
  EXPECT_LT(slowestMs.load(), 1000) << "a reply waited for a peer that does not read";

  EXPECT_TRUE(eventually([&] { return log.ended(stuckConnection); }, 10))
      << "the peer that never reads is dropped once it took nothing for the stall limit";
  auto codes = log.codesOf(stuckConnection);
  // Accepted, at least one received and closed; this also keeps the index below in range.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes[codes.size() - 2], VSK_SERVER_RECEIVED) << "ends like a peer that left";
  // Ends both threads of the slow peer, the flooding one and the reading one.
  slow.stop = true;
  slowReading.join();
  vskDeleteObject(s);
}

// A numbered message of 16 KB whose bytes tell where they belong.
std::string numbered(uint32_t n) {
  // The letter repeats every 26 messages, so 1 and 27 are both filled with 'b'; the number in the
  // first four bytes tells them apart.
  std::string m(16 << 10, char('a' + n % 26));
  std::memcpy(m.data(), &n, sizeof n);
  return m;
}

TEST_F(NetPeers, BroadcastPastTheQueueBoundClosesOnlyThePeerThatDoesNotRead) {
  vsk::net::NetLimits limits;
  // Room for 16 messages of 16 KB. The stall limit is set to a minute so that the queue bound, not
  // the stall, is what closes the peer.
  limits.queueBytes = 256 << 10;
  limits.stallMs = 60000;
  ScopedNetLimits scoped(limits);
  vskHandle s = startServer();
  Peer stuck;
  stuck.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connecting, which is why Peer::connectTo is not used: the receive window is settled
  // during the handshake. A small buffer makes the server's queue fill sooner.
  int small = 4096;
  ::setsockopt(stuck.fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(serverPort(s));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(stuck.fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  vskHandle stuckConnection = acceptedNumber(0);
  Peer reader = Peer::connectTo(serverPort(s));
  // The reader must be accepted before the first broadcast, or it would miss message 0 and report
  // a wrong order.
  acceptedNumber(1);

  std::atomic<uint32_t> readMessages{0};
  std::atomic<bool> inOrder{true};
  std::thread reading([&] {
    for (uint32_t n = 0;; ++n) {
      std::string message = reader.receive(16 << 10);
      if (message.empty())
        return; // shut by the test at the end
      if (message != numbered(n)) {
        inOrder = false;
        return;
      }
      // A count, not an index: after message 0 it is 1, which makes it comparable with sent.
      readMessages = n + 1;
    }
  });
  int64_t slowestMs = 0;
  uint32_t sent = 0;
  for (; sent < 2000 && !log.ended(stuckConnection) && inOrder.load(); ++sent) {
    // Keeps the reader at most 8 messages behind after each send, 128 KB or half the queue bound,
    // so the bound can only be reached by the peer that does not read.
    ASSERT_TRUE(eventually([&] { return sent - readMessages.load() < 8 || !inOrder.load(); }));
    std::string m = numbered(sent);
    auto start = Clock::now();
    vskNetBroadcastSend(s, m.data(), int32_t(m.size()));
    slowestMs = std::max<int64_t>(
        slowestMs, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }
  EXPECT_TRUE(eventually([&] { return log.ended(stuckConnection); }));
  EXPECT_TRUE(eventually([&] { return readMessages.load() == sent || !inOrder.load(); }))
      << "the reading peer got " << readMessages.load() << " of " << sent << " messages";
  EXPECT_TRUE(inOrder.load());
  EXPECT_LT(slowestMs, 500) << "a broadcast never waits for a peer";
  // An empty broadcast returns the number of connections it reached.
  EXPECT_EQ(vskNetBroadcastSend(s, "", 0), 1) << "the reading peer stays";
  ::shutdown(reader.fd, SHUT_RDWR);
  // The shutdown makes the blocked receive return an empty string, which ends the thread; without
  // it this join would hang.
  reading.join();
  vskDeleteObject(s);
}

// Per client: the next number expected from each sender, and whether anything came torn or
// out of order. Touched by that client's receiving thread only, read once it is done.
struct OrderCheck {
  std::atomic<size_t> messages{0};
  std::atomic<bool> broken{false};
  std::string pending;
  // A sender not seen yet starts at 0, the number of its first message.
  std::map<uint32_t, uint32_t> next;
};
std::map<vskHandle, OrderCheck>* gChecks = nullptr;

vskBool32 onOrderedClient(vskHandle connection, uint32_t event) {
  void* data;
  int32_t size;
  if (event != VSK_CONNECTION_RECEIVED || !vskNetGetRecv(connection, &data, &size))
    return VSK_FALSE;
  // Client threads share the map, so they look up with find; operator[] could insert and race with
  // the others.
  auto found = gChecks->find(connection);
  if (found == gChecks->end())
    return VSK_FALSE;
  OrderCheck& check = found->second;
  check.pending.append(static_cast<char*>(data), size_t(size));
  size_t at = 0;
  for (; at + kMessage <= check.pending.size(); at += kMessage) {
    uint32_t from, number;
    std::memcpy(&from, check.pending.data() + at, 4);
    std::memcpy(&number, check.pending.data() + at + 4, 4);
    // The expected number moves on even after a mismatch, and the message is still counted, so the
    // test's wait for the total ends and the fault is reported through broken.
    if (number != check.next[from]++ || check.pending.compare(at + 8, 8, "message.") != 0)
      check.broken = true;
    ++check.messages;
  }
  check.pending.erase(0, at);
  return VSK_FALSE;
}

TEST_F(NetPeers, BroadcastFromCallbacksKeepsEveryStreamInOrder) {
  log.frameAndBroadcast = true;
  vskHandle s = startServer();
  constexpr int kClients = 4;
  constexpr uint32_t kEach = 2000;
  std::map<vskHandle, OrderCheck> checks;
  std::vector<vskHandle> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(vskCreateConnection("127.0.0.1", serverPort(s), onOrderedClient));
    ASSERT_NE(clients.back(), 0u);
    // Creates the entry in place, since its atomics can be neither copied nor moved.
    checks[clients.back()];
  }
  // Everyone must be connected before the first send, as a broadcast reaches only the connections
  // there at that moment.
  ASSERT_TRUE(eventually([&] { return log.acceptedCount() == kClients; }));
  gChecks = &checks; // the map is complete before any client can receive
  std::vector<std::thread> senders;
  for (int i = 0; i < kClients; ++i)
    senders.emplace_back([&, i] {
      std::string burst;
      for (uint32_t n = 0; n < kEach; ++n) {
        char m[kMessage];
        uint32_t from = uint32_t(i);
        std::memcpy(m, &from, 4);
        std::memcpy(m + 4, &n, 4);
        std::memcpy(m + 8, "message.", 8);
        burst.append(m, kMessage);
        // Reached at 63 messages, 1008 bytes. 2000 messages make 31 such bursts, and the second
        // condition sends the remaining 47.
        if (burst.size() >= 1000 || n + 1 == kEach) { // pieces that split messages
          EXPECT_EQ(vskNetSend(clients[size_t(i)], burst.data(), int32_t(burst.size())), VSK_TRUE);
          burst.clear();
        }
      }
    });
  for (auto& t : senders)
    t.join();
  // Each client receives what all four send, its own messages included: 4 * 2000 = 8000.
  for (auto& [handle, check] : checks)
    EXPECT_TRUE(eventually([&] { return check.messages.load() == kClients * kEach; }))
        << check.messages.load() << " of " << kClients * kEach;
  // Deleted before broken is read and before gChecks is cleared, because the callbacks use the
  // local map.
  for (vskHandle c : clients)
    vskDeleteObject(c);
  for (auto& [handle, check] : checks)
    EXPECT_FALSE(check.broken.load()) << "a message came torn or out of order";
  vskDeleteObject(s);
  gChecks = nullptr;
}

// Runs body on a thread of its own network namespace, with a loopback interface of its own
// that the test may take down; false if this process may not make one.
bool inOwnNetworkNamespace(const std::function<void(const std::function<void(bool)>&)>& body) {
  bool made = false;
  // unshare moves only the calling thread to the new namespace, so the rest of the process keeps
  // its network. Threads started from body inherit it.
  std::thread([&] {
    if (::unshare(CLONE_NEWNET) != 0)
      return;
    // Only a handle for the interface requests; it acts on the namespace it was created in.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    auto setLoopback = [fd](bool up) {
      ifreq request{};
      std::strcpy(request.ifr_name, "lo");
      ::ioctl(fd, SIOCGIFFLAGS, &request);
      request.ifr_flags = short(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
      ::ioctl(fd, SIOCSIFFLAGS, &request);
    };
    // The loopback interface of a new namespace starts out down.
    setLoopback(true);
    // Set before body runs, so a failed check in there is not mistaken for a missing permission
    // and skipped.
    made = true;
    body(setLoopback);
    ::close(fd);
  }).join();
  return made;
}

TEST_F(NetPeers, PeersThatVanishWithoutAWordAreReleased) {
  vsk::net::NetLimits limits;
  // One idle second and two probes a second apart come to about 3 s, like the user timeout for
  // unacknowledged data, well inside the 15 s checked below.
  limits.keepIdleS = 1;
  limits.keepIntervalS = 1;
  limits.keepCount = 2;
  limits.userTimeoutMs = 3000;
  ScopedNetLimits scoped(limits);
  constexpr size_t kPeers = 20;
  std::atomic<int> clientClosed{0};
  // The callback is a plain function pointer, so its lambda cannot capture; it reaches the local
  // counter through this static.
  static std::atomic<int>* closedCount;
  closedCount = &clientClosed;
  auto onClient = [](vskHandle, uint32_t event) -> vskBool32 {
    if (event == VSK_CONNECTION_CLOSED)
      ++*closedCount;
    return VSK_FALSE;
  };
  bool made = inOwnNetworkNamespace([&](const std::function<void(bool)>& setLoopback) {
    vskHandle s = startServer();
    std::vector<Peer> peers;
    for (size_t i = 0; i < kPeers; ++i)
      peers.push_back(Peer::connectTo(serverPort(s)));
    ASSERT_TRUE(eventually([&] { return log.acceptedCount() == kPeers; }));
    Listener listener;
    vskHandle client = vskCreateConnection("127.0.0.1", listener.port, onClient);
    ASSERT_NE(client, 0u);
    Peer host = listener.accept();
    // A round of data proves that the connection works before the network is cut.
    ASSERT_EQ(vskNetSend(client, "hello", 5), VSK_TRUE);
    ASSERT_EQ(host.receive(5), "hello");

    setLoopback(false); // from here on nothing answers: the peers are gone without a word
    auto start = Clock::now();
    // Waits longer than the 15 s allowed, so a late release is reported as late rather than as
    // missing.
    EXPECT_TRUE(eventually([&] { return log.closedCount() == kPeers && clientClosed.load() == 1; }, 30))
        << log.closedCount() << " of " << kPeers << " released";
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    EXPECT_LE(seconds, 15) << "released by the keepalive limits set here";
    EXPECT_EQ(vskIsValidHandle(client), VSK_FALSE);
    vskDeleteObject(s);
  });
  if (!made)
    GTEST_SKIP() << "no network namespace may be made here";
}

TEST_F(NetPeers, ConnectingToAHostThatNeverAnswersGivesUp) {
  vsk::net::NetLimits limits;
  limits.connectMs = 500;
  ScopedNetLimits scoped(limits);
  BlackHole hole;
  static std::atomic<int> closeEvents;
  // A static keeps its value when the test is repeated in one process.
  closeEvents = 0;
  auto start = Clock::now();
  vskHandle c = vskCreateConnection("127.0.0.1", hole.port, [](vskHandle, uint32_t event) -> vskBool32 {
    closeEvents += event == VSK_CONNECTION_CLOSED;
    return VSK_FALSE;
  });
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_EQ(c, 0u);
  // Shows that the call really waited for the 500 ms limit, with some slack, instead of being
  // refused at once.
  EXPECT_GE(ms, 400);
  EXPECT_LT(ms, 3000);
  EXPECT_EQ(closeEvents.load(), 1);
}

TEST_F(NetPeers, ConnectionsWithoutAReceivingThreadStillEndWithTheirEvents) {
  vskHandle s = startServer();
  constexpr size_t kPeers = 6;
  // The next three thread starts fail, so three of the six connections are closed straight after
  // being accepted.
  vsk::net::refuseThreadStarts(3);
  std::vector<Peer> peers;
  for (size_t i = 0; i < kPeers; ++i)
    peers.push_back(Peer::connectTo(serverPort(s)));
  ASSERT_TRUE(eventually([&] { return log.acceptedCount() == kPeers; }));
  EXPECT_TRUE(eventually([&] { return log.closedCount() == 3; })) << "ended at once, with event 3";
  // Closes the far ends, which ends the three connections that did get a thread.
  peers.clear();
  EXPECT_TRUE(eventually([&] { return log.closedCount() == kPeers; })) << "every opened one closed";
  for (size_t i = 0; i < kPeers; ++i) {
    auto codes = log.codesOf(acceptedNumber(i));
    EXPECT_EQ(codes.front(), VSK_SERVER_ACCEPTED);
    EXPECT_EQ(codes.back(), VSK_SERVER_CLOSED);
  }
  vskDeleteObject(s);

  Listener listener;
  static std::atomic<int> clientEvents;
  clientEvents = 0;
  vsk::net::refuseThreadStarts(1);
  vskHandle c = vskCreateConnection("127.0.0.1", listener.port, [](vskHandle, uint32_t event) -> vskBool32 {
    // Tells the events apart in one number: 11 is one close and one other event, while two closes
    // would give 20.
    clientEvents += event == VSK_CONNECTION_CLOSED ? 10 : 1;
    return VSK_FALSE;
  });
  EXPECT_EQ(c, 0u);
  EXPECT_EQ(clientEvents.load(), 11) << "connected, then closed";
  // Clears any refusal left over, so that later tests can start their threads.
  vsk::net::refuseThreadStarts(0);
}

} // namespace
