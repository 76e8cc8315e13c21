// Servers and connections on loopback: the events a host sees, in order, with real peers and
// with the library's own client, and that every thread, descriptor and handle goes away.
#include <atomic>
#include <csignal>
#include <set>

#include <dirent.h>
#include <sys/resource.h>

#include "net_test_support.h"
#include "services/net_socket.h"

using namespace nettest;

namespace {

// One callback call as the recorder keeps it. The received bytes are copied in, so tests can
// compare them long after the callback has returned.
struct Event {
  vskHandle object; // server, or the connection for connection events
  uint32_t event;
  vskHandle connection;
  // Stays false for events that carry no data, and also for a received event whose chunk could not
  // be fetched, which is how the end of a peer shows up.
  bool gotRecv = false;
  std::string bytes;
  int32_t size = 0;
};

// What the server callback does besides recording.
enum class OnData { Record, Echo, Broadcast, Close, Delete, SendAfterPeerClosed, DeleteServer };
// What the server callback does when a client is accepted.
enum class OnAccepted { Nothing, StopServer, DeleteServer };

// Shared between the test's thread and the threads that run callbacks. The lock guards the event
// list, and callbacks also read their instructions under it.
struct Recorder {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Event> events;
  OnData onData = OnData::Record;
  OnAccepted onAccepted = OnAccepted::Nothing;
  bool deleteClientOnData = false;
  std::vector<vskBool32> sendsAfterClose;

  void add(Event e) {
    std::lock_guard g(lock);
    events.push_back(std::move(e));
    changed.notify_all();
  }
  // Waits (bounded) until some event satisfies the predicate.
  bool waitFor(const std::function<bool(const std::vector<Event>&)>& done) {
    std::unique_lock g(lock);
    // The predicate runs with the lock held, so it must look only at the events passed to it.
    // Calling snapshot() or codesFor() from inside would lock the same mutex twice. The result is
    // false if 20 seconds pass first.
    return changed.wait_for(g, std::chrono::seconds(20), [&] { return done(events); });
  }
  // A connection of 0 matches the event for whichever connection it names.
  bool waitForEvent(uint32_t event, vskHandle connection = 0) {
    return waitFor([&](const auto& es) {
      for (auto& e : es)
        if (e.event == event && (!connection || e.connection == connection))
          return true;
      return false;
    });
  }
  // Returns a copy, so callers can loop over it while callbacks go on adding events.
  std::vector<Event> snapshot() {
    std::lock_guard g(lock);
    return events;
  }
  // Passing 0 selects the server's own events, such as listening and started, because those are
  // recorded with connection 0.
  std::vector<uint32_t> codesFor(vskHandle connection) {
    std::vector<uint32_t> codes;
    for (auto& e : snapshot())
      if (e.connection == connection)
        codes.push_back(e.event);
    return codes;
  }
  // Waits for the first accept and returns its connection, or 0 if none came in time. Tests that
  // need a particular peer's handle call this before they connect another peer.
  vskHandle firstAccepted() {
    waitForEvent(VSK_SERVER_ACCEPTED);
    for (auto& e : snapshot())
      if (e.event == VSK_SERVER_ACCEPTED)
        return e.connection;
    return 0;
  }
};

// The callbacks receive no user pointer, so they find the current test's recorders through these
// globals, which the fixture sets and clears.
Recorder* gServer = nullptr;
Recorder* gClient = nullptr;

// Called from within the callback, while the chunk belonging to this event is the connection's
// current one. If fetching fails, the size stays 0 and the bytes stay empty.
Event withChunk(vskHandle object, uint32_t event, vskHandle connection) {
  Event e{object, event, connection};
  void* data = nullptr;
  int32_t size = 0;
  e.gotRecv = vskNetGetRecv(connection, &data, &size) == VSK_TRUE;
  if (e.gotRecv) {
    e.size = size;
    e.bytes.assign(static_cast<char*>(data), size_t(size));
  }
  return e;
}

// Callbacks touch their recorder only under its lock: a callback that is still running when
// the host deletes its connection ends unseen, and the test's end must be ordered after it.
vskBool32 serverCallback(vskHandle server, uint32_t event, vskHandle connection) {
  Recorder& r = *gServer;
  OnData onData;
  OnAccepted onAccepted;
  {
    // The instructions are copied and the lock is let go before anything else happens. The library
    // calls below can cause further callbacks, such as the stopped event on deleting a server, and
    // those need this lock to record themselves.
    std::lock_guard g(r.lock);
    onData = r.onData;
    onAccepted = r.onAccepted;
  }
  if (event != VSK_SERVER_RECEIVED) {
    // Recording comes before stopping or deleting, so the accepted event stands ahead of the
    // stopped event that a deletion brings.
    r.add({server, event, connection});
    if (event == VSK_SERVER_ACCEPTED && onAccepted == OnAccepted::StopServer)
      vskNetStopServer(server);
    if (event == VSK_SERVER_ACCEPTED && onAccepted == OnAccepted::DeleteServer)
      vskDeleteObject(server);
    return VSK_FALSE;
  }
  Event e = withChunk(server, event, connection);
  // Recorded before acting, so a test that sees the action's effect also sees the event.
  r.add(e);
  // Without a chunk the peer has ended or failed, so there is nothing to echo or broadcast, and
  // the close event follows.
  if (!e.gotRecv) {
    if (onData == OnData::SendAfterPeerClosed) {
      // The peer is gone: the first send may still be buffered, later ones fail with EPIPE.
      std::vector<vskBool32> results;
      // Stops at the first failed send, or after 200 tries if none fails. The pause gives the
      // peer's reset time to arrive between sends.
      for (int i = 0; i < 200 && (results.empty() || results.back() == VSK_TRUE); ++i) {
        results.push_back(vskNetSend(connection, "late", 4));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::lock_guard g(r.lock);
      r.sendsAfterClose = results;
    }
    return VSK_FALSE;
  }
  switch (onData) {
  case OnData::Echo:
    vskNetSend(connection, e.bytes.data(), e.size);
    return VSK_FALSE;
  case OnData::Broadcast: // takes the server's lock a second time
    vskNetBroadcastSend(server, e.bytes.data(), e.size);
    return VSK_FALSE;
  case OnData::Close:
    // Answering VSK_TRUE asks the library to close the connection, which still reports the close
    // event. Deleting the handle, as the next case does, reports none.
    return VSK_TRUE;
  case OnData::Delete:
    vskDeleteObject(connection);
    return VSK_FALSE;
  case OnData::DeleteServer:
    vskDeleteObject(server);
    return VSK_FALSE;
  default:
    return VSK_FALSE;
  }
}

vskBool32 clientCallback(vskHandle connection, uint32_t event) {
  Recorder& r = *gClient;
  bool deleteOnData;
  {
    std::lock_guard g(r.lock);
    deleteOnData = r.deleteClientOnData;
  }
  // Only a received event has a chunk to fetch. For client events the object and the connection
  // are the same handle.
  Event e = event == VSK_CONNECTION_RECEIVED ? withChunk(connection, event, connection)
                                             : Event{connection, event, connection};
  r.add(std::move(e));
  // The event has been moved into the recorder by now, so the test uses the parameter. Deleting
  // after recording keeps the received event ahead of the close event that the deletion causes.
  if (event == VSK_CONNECTION_RECEIVED && deleteOnData)
    vskDeleteObject(connection);
  return VSK_FALSE;
}

// Gives each test fresh recorders and checks at the end that threads, descriptors and handles are
// back where they began. A test therefore has to delete the servers it creates, and its
// connections must have ended.
class NetEvents : public ::testing::Test {
protected:
  void SetUp() override {
    gServer = &server;
    gClient = &client;
  }
  void TearDown() override {
    // This wait has to come before the globals are cleared, because a callback still on its way
    // would otherwise follow a null recorder.
    baseline.expectSettled();
    // Every callback has ended; taking the locks orders their last touches before what follows.
    std::scoped_lock last(server.lock, client.lock);
    gServer = gClient = nullptr;
  }
  // A started server on a free port.
  vskHandle startServer(OnData onData = OnData::Record) {
    // Written without the lock, since the server that could call back is created only on the next
    // line.
    server.onData = onData;
    vskHandle s = vskCreateServer(AF_INET, SOCK_STREAM, 0, 0, serverCallback);
    EXPECT_NE(s, 0u);
    EXPECT_EQ(vskNetRunServer(s), VSK_TRUE);
    return s;
  }
  std::vector<uint32_t> serverCodes(vskHandle connection) { return server.codesFor(connection); }

  // Built with the fixture, before the test body creates any server or peer, so whatever the test
  // leaves behind stands out against it.
  ResourceBaseline baseline;
  Recorder server, client;
};

using Codes = std::vector<uint32_t>;

TEST_F(NetEvents, ServerStatesFollowCreateRunStopAndDelete) {
  vskHandle s = vskCreateServer(0, 0, 0, 0, serverCallback);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(vskGetObjectType(s), 0xF3);
  EXPECT_EQ(vskNetGetServerState(s), VSK_SS_READY);
  EXPECT_EQ(vskNetRunServer(s), VSK_TRUE);
  EXPECT_EQ(vskNetGetServerState(s), VSK_SS_STARTED);
  EXPECT_EQ(vskNetRunServer(s), VSK_FALSE) << "already started";
  EXPECT_EQ(vskNetStopServer(s), VSK_TRUE);
  EXPECT_EQ(vskNetGetServerState(s), VSK_SS_READY);
  EXPECT_EQ(vskNetRunServer(s), VSK_TRUE) << "a stopped server starts again";
  EXPECT_EQ(vskDeleteObject(s), 1);
  EXPECT_EQ(vskNetGetServerState(s), VSK_SS_ERROR);
  EXPECT_EQ(vskIsValidHandle(s), VSK_FALSE);

  Codes codes;
  for (auto& e : server.snapshot()) {
    EXPECT_EQ(e.object, s);
    EXPECT_EQ(e.connection, 0u);
    codes.push_back(e.event);
  }
  // Listening is reported once, by the creation, and started once for each successful run. The
  // refused second run and the explicit stop report nothing; stopped comes from the deletion.
  EXPECT_EQ(codes, (Codes{VSK_SERVER_LISTENING, VSK_SERVER_STARTED, VSK_SERVER_STARTED, VSK_SERVER_STOPPED}));
}

TEST_F(NetEvents, PortInUseFailsWithoutCallback) {
  // This server has no callback, so any event found in the recorder would have to come from the
  // failed creation.
  vskHandle first = vskCreateServer(0, 0, 0, 0, nullptr);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(vskCreateServer(0, 0, 0, serverPort(first), serverCallback), 0u);
  EXPECT_TRUE(server.snapshot().empty());
  vskDeleteObject(first);
}

TEST_F(NetEvents, PortIsFreeAgainRightAfterDelete) {
  vskHandle first = vskCreateServer(0, 0, 0, 0, nullptr);
  // Running it first means the deletion has to end an accepting thread as well as close the
  // listening socket before the port can be bound again.
  ASSERT_EQ(vskNetRunServer(first), VSK_TRUE);
  uint16_t port = serverPort(first);
  vskDeleteObject(first);
  vskHandle second = vskCreateServer(0, 0, 0, port, nullptr);
  EXPECT_NE(second, 0u);
  vskDeleteObject(second);
}

TEST_F(NetEvents, StopJoinsTheAcceptingThreadAndRunAcceptsTheWaitingClient) {
  vskHandle s = vskCreateServer(0, 0, 0, 0, serverCallback);
  // Taken after the creation, so the one extra thread seen next belongs to running the server and
  // not to creating it.
  size_t idle = threadCount();
  ASSERT_EQ(vskNetRunServer(s), VSK_TRUE);
  EXPECT_EQ(threadCount(), idle + 1);
  ASSERT_EQ(vskNetStopServer(s), VSK_TRUE);
  EXPECT_TRUE(eventually([&] { return threadCount() == idle; })) << "stopping ends the accepting thread";

  // The socket still listens: the client waits in the backlog until accepting resumes.
  Peer peer = Peer::connectTo(serverPort(s));
  ASSERT_GE(peer.fd, 0);
  // Nothing signals that an accept did not happen, so the test allows one some time to show up
  // before it counts the events.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.codesFor(0), (Codes{VSK_SERVER_LISTENING, VSK_SERVER_STARTED}));
  EXPECT_EQ(server.snapshot().size(), 2u) << "nothing accepted while stopped";
  ASSERT_EQ(vskNetRunServer(s), VSK_TRUE);
  vskHandle c = server.firstAccepted();
  EXPECT_NE(c, 0u);
  EXPECT_EQ(vskGetObjectType(c), 0xF4);
  peer.close();
  EXPECT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c));
  vskDeleteObject(s);
}

// The lowest descriptor limit that leaves exactly `spare` descriptors free.
rlim_t limitLeaving(int spare) {
  std::set<int> open;
  // Listing the directory opens a descriptor of its own. It is left out of the set because it is
  // closed again before the limit is used.
  DIR* dir = ::opendir("/proc/self/fd");
  while (dirent* e = ::readdir(dir))
    if (e->d_name[0] != '.' && std::atoi(e->d_name) != ::dirfd(dir))
      open.insert(std::atoi(e->d_name));
  ::closedir(dir);
  rlim_t limit = 0;
  // A limit of n allows descriptor numbers below n. With 0, 1, 2 and 5 open and two to spare, the
  // free numbers are 3 and 4. The loop then steps past the open 5 and returns 6.
  for (int free = 0; free < spare || open.count(int(limit)); ++limit)
    if (!open.count(int(limit)))
      ++free;
  return limit;
}

TEST_F(NetEvents, AcceptingSurvivesRunningOutOfDescriptors) {
  vskHandle s = vskCreateServer(0, 0, 0, 0, serverCallback);
  auto accepted = [&] {
    size_t n = 0;
    for (auto& e : server.snapshot())
      n += e.event == VSK_SERVER_ACCEPTED ? 1 : 0;
    return n;
  };
  // One client through the whole path first: sanitizer runtimes need descriptors of their own
  // the first time they meet a type.
  ASSERT_EQ(vskNetRunServer(s), VSK_TRUE);
  // The temporary peer closes at the end of this statement, so its connection runs from accept to
  // close without further help.
  Peer::connectTo(serverPort(s)).send("warm");
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED));
  // Stopped so that the four clients below queue up in the backlog and are not accepted before the
  // limit is lowered.
  vskNetStopServer(s);
  const size_t before = accepted();
  // Until its socket is closed the count of free descriptors below would be off by one.
  ASSERT_TRUE(eventually([&] { return descriptorCount() == baseline.descriptors + 1; })) << "only the listener";

  std::vector<Peer> peers;
  for (int i = 0; i < 4; ++i)
    peers.push_back(Peer::connectTo(serverPort(s))); // waiting in the backlog
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without privileges.
  rlimit low = saved;
  low.rlim_cur = limitLeaving(2); // the accepting thread's wake-up descriptor and one client
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  ASSERT_EQ(vskNetRunServer(s), VSK_TRUE);
  // The outcome is stored and checked later, because an assertion that left the test here would
  // keep the low limit for everything that runs afterwards.
  bool one = eventually([&] { return accepted() == before + 1; });
  // Time for a second accept to appear, if one were possible. One client uses the last descriptor,
  // so the count should stay at 1.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  size_t whileShort = accepted() - before;
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(one);
  EXPECT_EQ(whileShort, 1u) << "the others wait for descriptors";
  EXPECT_TRUE(eventually([&] { return accepted() == before + 4; })) << "accepting resumes once there are some";
  peers.clear();
  // An empty broadcast sends no bytes but returns the number of open connections, so the test can
  // use it to wait until all of them have ended.
  EXPECT_TRUE(eventually([&] { return vskNetBroadcastSend(s, "", 0) == 0; }));
  vskDeleteObject(s);
}

TEST_F(NetEvents, PeerSendsAbcAndCloses) {
  vskHandle s = startServer();
  {
    Peer peer = Peer::connectTo(serverPort(s));
    ASSERT_TRUE(peer.send("abc"));
  }
  vskHandle c = server.firstAccepted();
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c));
  auto events = server.snapshot();
  std::vector<Event> mine;
  for (auto& e : events)
    if (e.connection == c)
      mine.push_back(e);
  // Accepted, the chunk with abc, a received event without a chunk for the end of the stream, and
  // closed.
  ASSERT_EQ(mine.size(), 4u);
  EXPECT_EQ(mine[0].event, VSK_SERVER_ACCEPTED);
  EXPECT_EQ(mine[1].event, VSK_SERVER_RECEIVED);
  EXPECT_TRUE(mine[1].gotRecv);
  EXPECT_EQ(mine[1].bytes, "abc");
  EXPECT_EQ(mine[2].event, VSK_SERVER_RECEIVED);
  EXPECT_FALSE(mine[2].gotRecv) << "size 0 is not a chunk";
  EXPECT_EQ(mine[3].event, VSK_SERVER_CLOSED);
  // The handle can outlive the recording of its close event for a moment, hence the polling.
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); }));
  EXPECT_EQ(vskNetBroadcastSend(s, "x", 1), 0);
  vskDeleteObject(s);
}

TEST_F(NetEvents, CallbackAnswerTrueClosesTheConnection) {
  vskHandle s = startServer(OnData::Close);
  Peer peer = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(peer.send("bye"));
  vskHandle c = server.firstAccepted();
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c));
  // The server's side ended this connection, so there is no received event without a chunk as
  // there is when the peer closes.
  EXPECT_EQ(serverCodes(c), (Codes{VSK_SERVER_ACCEPTED, VSK_SERVER_RECEIVED, VSK_SERVER_CLOSED}));
  EXPECT_TRUE(peer.seesEnd());
  vskDeleteObject(s);
}

TEST_F(NetEvents, DeletingTheConnectionInsideItsCallbackEndsItQuietly) {
  vskHandle s = startServer(OnData::Delete);
  Peer peer = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(peer.send("go away"));
  vskHandle c = server.firstAccepted();
  EXPECT_TRUE(peer.seesEnd());
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); }));
  vskDeleteObject(s);
  // The handle was released by the host itself, so no close event names it afterwards.
  EXPECT_EQ(serverCodes(c), (Codes{VSK_SERVER_ACCEPTED, VSK_SERVER_RECEIVED}));
}

TEST_F(NetEvents, ResettingPeerEndsWithAFailedReceive) {
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  vskHandle c = server.firstAccepted();
  ASSERT_TRUE(peer.send("abc"));
  peer.reset();
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c));
  auto codes = serverCodes(c);
  // A reset can discard bytes that were not read yet, so the chunk with abc may be missing.
  // Accepted, the failed receive and closed are the least that must appear.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), VSK_SERVER_ACCEPTED);
  EXPECT_EQ(codes.back(), VSK_SERVER_CLOSED);
  // Checks everything between the first and the last code. With four codes these are indices 1 and
  // 2.
  for (size_t i = 1; i + 1 < codes.size(); ++i)
    EXPECT_EQ(codes[i], VSK_SERVER_RECEIVED);
  auto events = server.snapshot();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->connection == c && it->event == VSK_SERVER_RECEIVED) {
      EXPECT_FALSE(it->gotRecv) << "the last receive is the failure";
      break;
    }
  vskDeleteObject(s);
}

TEST_F(NetEvents, SilentPeerCanBeDeletedWhileItsThreadWaits) {
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  vskHandle c = server.firstAccepted();
  ASSERT_NE(c, 0u);
  // Shows that the connection is in the server's list before the deletion, so the 0 after it means
  // something.
  EXPECT_EQ(vskNetBroadcastSend(s, "", 0), 1);
  // Called from the test's thread while the connection's thread is waiting for data, so the
  // deletion must wake that thread. The fixture's final check would notice if it stayed.
  EXPECT_EQ(vskDeleteObject(c), 1);
  EXPECT_EQ(vskNetBroadcastSend(s, "", 0), 0) << "deleted at once from the server's list";
  EXPECT_TRUE(peer.seesEnd());
  EXPECT_EQ(vskNetSend(c, "x", 1), VSK_FALSE);
  vskDeleteObject(s);
  EXPECT_EQ(serverCodes(c), (Codes{VSK_SERVER_ACCEPTED}));
}

TEST_F(NetEvents, FloodingPeerIsReadInChunksWithNothingLost) {
  vskHandle s = startServer();
  std::string flood(8 << 20, '\0');
  // The first term repeats every 256 bytes. The second changes every 512 bytes, so neighbouring
  // chunks differ and a lost or swapped one shows up in the comparison.
  for (size_t i = 0; i < flood.size(); ++i)
    flood[i] = char(i * 131 + (i >> 9));
  {
    Peer peer = Peer::connectTo(serverPort(s));
    ASSERT_TRUE(peer.send(flood));
  }
  vskHandle c = server.firstAccepted();
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c));
  std::string got;
  for (auto& e : server.snapshot())
    if (e.connection == c && e.gotRecv) {
      // At this size the 8 MiB arrive in at least 8192 received events, which are joined in the
      // order they were recorded.
      EXPECT_LE(e.size, 1024);
      got += e.bytes;
    }
  // Compared as a plain truth value so that a mismatch prints two sizes and not megabytes of data.
  EXPECT_TRUE(got == flood) << got.size() << " of " << flood.size() << " bytes";
  vskDeleteObject(s);
}

TEST_F(NetEvents, BroadcastReachesEveryOpenConnection) {
  vskHandle s = startServer();
  Peer a = Peer::connectTo(serverPort(s));
  Peer b = Peer::connectTo(serverPort(s));
  // Two server events and two accepts. Broadcasting earlier could miss a peer that is connected
  // but not yet accepted, and then the count would be 1.
  ASSERT_TRUE(server.waitFor([](const auto& es) { return es.size() >= 4; })); // 0, 1, 2, 2
  EXPECT_EQ(vskNetBroadcastSend(s, "xyz", 3), 2);
  EXPECT_EQ(a.receive(3), "xyz");
  EXPECT_EQ(b.receive(3), "xyz");
  vskDeleteObject(s);
}

TEST_F(NetEvents, CallbackMayBroadcastUnderTheServersOwnLock) {
  vskHandle s = startServer(OnData::Broadcast);
  Peer a = Peer::connectTo(serverPort(s));
  Peer b = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(server.waitFor([](const auto& es) { return es.size() >= 4; })); // 0, 1, 2, 2
  // The broadcast runs inside the callback for this data and also goes back to the sender, so both
  // peers read the same text.
  ASSERT_TRUE(a.send("from a"));
  EXPECT_EQ(a.receive(6), "from a");
  EXPECT_EQ(b.receive(6), "from a");
  vskDeleteObject(s);
}

TEST_F(NetEvents, DataReadOutsideTheCallbackIsTheLastChunk) {
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(peer.send("abc"));
  vskHandle c = server.firstAccepted();
  // The callback fetches the chunk before it records the event, so the data is there now. The peer
  // stays open and sends no more, so nothing replaces the chunk.
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_RECEIVED, c));
  void* data = nullptr;
  int32_t size = 0;
  ASSERT_EQ(vskNetGetRecv(c, &data, &size), VSK_TRUE);
  EXPECT_EQ(std::string(static_cast<char*>(data), size_t(size)), "abc");
  EXPECT_EQ(vskNetGetRecv(c, nullptr, &size), VSK_FALSE);
  vskDeleteObject(s);
}

TEST_F(NetEvents, SendingToAGonePeerFailsWithoutSignal) {
  vskHandle s = startServer(OnData::SendAfterPeerClosed);
  // The reset leads to a received event without a chunk, and the callback does its repeated sends
  // inside it. The close event must still follow.
  Peer::connectTo(serverPort(s)).reset();
  vskHandle c = server.firstAccepted();
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c)) << "sends queued in the callback end nothing early";
  vskDeleteObject(s);

  Listener listener;
  vskHandle client = vskCreateConnection("127.0.0.1", listener.port, nullptr);
  ASSERT_NE(client, 0u);
  listener.accept().reset();
  vskBool32 sent = VSK_TRUE;
  // The first sends may succeed because the reset has not been noticed yet. The loop ends with the
  // first failure, or gives up after 200 tries.
  for (int i = 0; i < 200 && sent == VSK_TRUE; ++i) {
    sent = vskNetSend(client, "late", 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(sent, VSK_FALSE) << "the process is still here: no SIGPIPE";
  vskDeleteObject(client);
}

// Sets how long queued bytes may wait for a peer, for the connections made while it lives.
struct ShortSendTimeout {
  explicit ShortSendTimeout(int ms) {
    // Starts from the default limits and changes just the stall time. The destructor puts the
    // defaults back.
    vsk::net::NetLimits limits;
    limits.stallMs = ms;
    vsk::net::setNetLimits(limits);
  }
  ~ShortSendTimeout() { vsk::net::setNetLimits({}); }
};

TEST_F(NetEvents, PeerThatNeverReadsIsDroppedWhenASendTimesOut) {
  // Has to exist before the peers connect, because the limit applies to connections made during
  // its lifetime.
  ShortSendTimeout timeout(200);
  vskHandle s = startServer();
  Peer stuck = Peer::connectTo(serverPort(s));
  // Fetched before the second peer connects, so c is certain to be the connection that never
  // reads.
  vskHandle c = server.firstAccepted();
  Peer reader = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(server.waitFor([](const auto& es) { return es.size() >= 4; })); // 0, 1, 2, 2

  // More than the kernel buffers on loopback, so the send to the peer that never reads waits.
  std::string big(48 << 20, 'b');
  // -1 means that the broadcast has not returned yet, since its results are counts from 0 upwards.
  std::atomic<int32_t> sentTo{-1};
  std::thread broadcaster([&] { sentTo = vskNetBroadcastSend(s, big.data(), int32_t(big.size())); });
  // Must run alongside the broadcast. If nobody read for this peer, it would stall and be dropped
  // like the other one.
  std::thread draining([&] { EXPECT_EQ(reader.receive(big.size()).size(), big.size()); });
  bool returned = eventually([&] { return sentTo.load() >= 0; });
  stuck.close(); // without a timeout the broadcast would wait here forever
  broadcaster.join();
  draining.join();
  EXPECT_TRUE(returned) << "the broadcast gave up on the peer that never reads";
  // The count includes the stuck peer. Its failure shows only afterwards, in the close event and
  // in the failing send below.
  EXPECT_EQ(sentTo.load(), 2);
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c)) << "the stuck connection ends with the usual events";
  EXPECT_EQ(vskNetSend(c, "x", 1), VSK_FALSE);
  EXPECT_EQ(vskNetBroadcastSend(s, "", 0), 1) << "the reading peer stays connected";
  vskDeleteObject(s);
}

TEST_F(NetEvents, DetachedConnectionsOutliveTheirServer) {
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  vskHandle c = server.firstAccepted();
  // Deleting the server lets go of its accepted connections without ending them. From here on c
  // works by itself but has no callback to report to.
  ASSERT_EQ(vskDeleteObject(s), 1);
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_STOPPED));
  EXPECT_EQ(vskGetObjectType(c), 0xF4);
  EXPECT_EQ(vskNetSend(c, "still here", 10), VSK_TRUE);
  EXPECT_EQ(peer.receive(10), "still here");
  ASSERT_TRUE(peer.send("and you?"));
  peer.close();
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); })) << "ends when the peer leaves";
  EXPECT_EQ(serverCodes(c), (Codes{VSK_SERVER_ACCEPTED})) << "no events after the server went away";
}

// One way to stop or delete a server from inside its own callback, and whether its handle is still
// usable afterwards.
struct InsideCallback {
  const char* name;
  OnAccepted onAccepted;
  OnData onData;
  bool serverSurvives;
};

class NetServerFromItsCallback : public NetEvents, public ::testing::WithParamInterface<InsideCallback> {};

TEST_P(NetServerFromItsCallback, KeepsTheConnectionWorking) {
  server.onAccepted = GetParam().onAccepted;
  vskHandle s = startServer(GetParam().onData);
  Peer peer = Peer::connectTo(serverPort(s));
  vskHandle c = server.firstAccepted();
  ASSERT_TRUE(peer.send("abc"));
  // A deleted server reports stopped and then nothing for its connections, so the test waits for a
  // different event in each case.
  if (GetParam().serverSurvives)
    ASSERT_TRUE(server.waitForEvent(VSK_SERVER_RECEIVED, c));
  else
    ASSERT_TRUE(server.waitForEvent(VSK_SERVER_STOPPED));
  EXPECT_EQ(vskNetGetServerState(s), GetParam().serverSurvives ? VSK_SS_READY : VSK_SS_ERROR);
  EXPECT_EQ(vskNetSend(c, "def", 3), VSK_TRUE);
  EXPECT_EQ(peer.receive(3), "def");
  peer.close();
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); }));
  // A stopped server still gets the close event of its connection and has to be deleted here. In
  // the other cases the callback has already done that.
  if (GetParam().serverSurvives) {
    EXPECT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, c));
    vskDeleteObject(s);
  }
}

INSTANTIATE_TEST_SUITE_P(Net, NetServerFromItsCallback,
                         ::testing::Values(InsideCallback{"StopOnAccept", OnAccepted::StopServer, OnData::Record, true},
                                           InsideCallback{"DeleteOnAccept", OnAccepted::DeleteServer, OnData::Record, false},
                                           InsideCallback{"DeleteOnData", OnAccepted::Nothing, OnData::DeleteServer, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetEvents, ConnectionDeletedByTheHostWhilePeerFloods) {
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  std::atomic<bool> peerFailed{false};
  std::thread flooder([&] {
    std::string block(64 << 10, 'f');
    // The flood ends with the first failed send. The upper bound keeps the thread from running
    // forever if the deletion did not cut the connection.
    for (int i = 0; i < 100000 && !peerFailed; ++i)
      peerFailed = !peer.send(block);
  });
  vskHandle c = server.firstAccepted();
  // Makes sure data is already flowing, so the deletion meets a connection that is busy reading.
  ASSERT_TRUE(server.waitForEvent(VSK_SERVER_RECEIVED, c));
  EXPECT_EQ(vskDeleteObject(c), 1);
  flooder.join();
  EXPECT_TRUE(peerFailed) << "the peer's sends fail once the connection is gone";
  vskDeleteObject(s);
  EXPECT_EQ(serverCodes(c).back(), VSK_SERVER_RECEIVED) << "no close event for a deleted handle";
}

TEST_F(NetEvents, ClientDeletedByTheHostWhileDataStreamsIn) {
  vskHandle s = startServer(OnData::Echo);
  vskHandle c = vskCreateConnection("127.0.0.1", serverPort(s), clientCallback);
  ASSERT_NE(c, 0u);
  // The echo comes back in many pieces, since the server reads at most 1024 bytes at a time. More
  // data is therefore likely to be under way when the first piece triggers the deletion.
  std::string block(256 << 10, 'e');
  ASSERT_EQ(vskNetSend(c, block.data(), int32_t(block.size())), VSK_TRUE);
  ASSERT_TRUE(client.waitForEvent(VSK_CONNECTION_RECEIVED, c));
  EXPECT_EQ(vskDeleteObject(c), 1);
  EXPECT_TRUE(client.waitForEvent(VSK_CONNECTION_CLOSED, c)) << "reported by the deletion";
  EXPECT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED));
  vskDeleteObject(s);
  auto codes = client.codesFor(c);
  // Both the deletion and the end of the reading thread could report the close; the host must hear
  // of it once.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), VSK_CONNECTION_CLOSED), 1);
}

TEST_F(NetEvents, ClientSeesConnectChunksAndClose) {
  vskHandle s = startServer(OnData::Echo);
  vskHandle c = vskCreateConnection("127.0.0.1", serverPort(s), clientCallback);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(vskGetObjectType(c), 0xF4);
  // Checked without waiting: the connected event must be recorded by the time the creation
  // returns.
  EXPECT_EQ(client.codesFor(c), (Codes{VSK_CONNECTION_CONNECTED})) << "reported inside the call";
  ASSERT_EQ(vskNetSend(c, "ping", 4), VSK_TRUE);
  ASSERT_TRUE(client.waitForEvent(VSK_CONNECTION_RECEIVED, c));
  auto events = client.snapshot();
  EXPECT_EQ(events[1].bytes, "ping");
  EXPECT_EQ(vskDeleteObject(c), 1);
  EXPECT_EQ(client.codesFor(c), (Codes{VSK_CONNECTION_CONNECTED, VSK_CONNECTION_RECEIVED, VSK_CONNECTION_CLOSED}));
  vskHandle accepted = server.firstAccepted();
  EXPECT_TRUE(server.waitForEvent(VSK_SERVER_CLOSED, accepted));
  vskDeleteObject(s);
}

TEST_F(NetEvents, ClientEndsWhenTheServerCloses) {
  vskHandle s = startServer(OnData::Close);
  vskHandle c = vskCreateConnection("localhost", serverPort(s), clientCallback);
  ASSERT_NE(c, 0u) << "host names are looked up";
  ASSERT_EQ(vskNetSend(c, "x", 1), VSK_TRUE);
  ASSERT_TRUE(client.waitForEvent(VSK_CONNECTION_CLOSED, c));
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); }));
  // Unlike a server, a client gets no received event without a chunk when the other side ends; the
  // close event comes directly.
  EXPECT_EQ(client.codesFor(c), (Codes{VSK_CONNECTION_CONNECTED, VSK_CONNECTION_CLOSED}));
  vskDeleteObject(s);
}

TEST_F(NetEvents, ClientDeletedInsideItsOwnCallback) {
  vskHandle s = startServer(OnData::Echo);
  // Set before the connection exists, so no client callback can be reading it at the same time.
  client.deleteClientOnData = true;
  vskHandle c = vskCreateConnection("127.0.0.1", serverPort(s), clientCallback);
  ASSERT_NE(c, 0u);
  ASSERT_EQ(vskNetSend(c, "echo me", 7), VSK_TRUE);
  ASSERT_TRUE(client.waitForEvent(VSK_CONNECTION_CLOSED, c));
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); }));
  auto codes = client.codesFor(c);
  // The echo may arrive in more than one piece, so the number of received events is left open
  // while the close event must be last and single.
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.back(), VSK_CONNECTION_CLOSED);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), VSK_CONNECTION_CLOSED), 1);
  vskDeleteObject(s);
}

std::atomic<vskHandle> gFarewellServer{0};
std::atomic<bool> gServerInsideData{false};

// Holds the server's lock a while, then needs the object table.
vskBool32 slowServer(vskHandle, uint32_t event, vskHandle connection) {
  // The exchange lets just the first received event sleep. It also tells the test that the
  // callback is now inside the server's lock.
  if (event == VSK_SERVER_RECEIVED && !gServerInsideData.exchange(true)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The answer does not matter. The call is made because it has to look into the object table
    // while the server's lock is held.
    vskIsValidHandle(connection);
  }
  return VSK_FALSE;
}
vskBool32 farewellClient(vskHandle, uint32_t event) {
  if (event == VSK_CONNECTION_CLOSED)
    vskNetBroadcastSend(gFarewellServer, "bye", 3);
  return VSK_FALSE;
}

// Guards against a lock cycle. If the deletion kept the object table locked while reporting the
// close, its broadcast would wait for the server's lock, whose holder in slowServer waits for the
// table.
TEST_F(NetEvents, ClientCloseEventMayBroadcastWhileAServerCallbackWaitsForTheTable) {
  // The flag outlives the test, so it is reset in case the test runs more than once in a process.
  gServerInsideData = false;
  vskHandle s = vskCreateServer(0, 0, 0, 0, slowServer);
  ASSERT_EQ(vskNetRunServer(s), VSK_TRUE);
  // Stored before the client is created, because the client's close event broadcasts through it.
  gFarewellServer = s;
  vskHandle c = vskCreateConnection("127.0.0.1", serverPort(s), farewellClient);
  ASSERT_NE(c, 0u);
  ASSERT_EQ(vskNetSend(c, "hi", 2), VSK_TRUE);
  ASSERT_TRUE(eventually([] { return gServerInsideData.load(); }));
  std::atomic<bool> deleted{false};
  // Deleting on a separate thread lets the test notice a hang and not get stuck in it.
  std::thread host([&] {
    vskDeleteObject(c); // its close event broadcasts while the server callback sleeps
    deleted = true;
  });
  // A thread stuck in a deadlock can be neither joined nor destroyed cleanly, so the process ends
  // at once with status 1.
  if (!eventually([&] { return deleted.load(); })) {
    std::fprintf(stderr, "deadlock: the deletion never returned\n");
    std::_Exit(1);
  }
  host.join();
  EXPECT_TRUE(eventually([&] { return vskNetBroadcastSend(s, "", 0) == 0; }));
  vskDeleteObject(s);
}

// The parameter chooses how the peer leaves: true resets the connection, false closes it in the
// normal way.
class NetClientPeerLeaves : public NetEvents, public ::testing::WithParamInterface<bool> {};

TEST_P(NetClientPeerLeaves, ConnectionEndsAndReleasesItsHandle) {
  const bool withReset = GetParam();
  Listener listener;
  vskHandle c = vskCreateConnection("127.0.0.1", listener.port, clientCallback);
  ASSERT_NE(c, 0u);
  Peer peer = listener.accept();
  ASSERT_TRUE(peer.send("hello"));
  ASSERT_TRUE(client.waitForEvent(VSK_CONNECTION_RECEIVED, c));
  EXPECT_EQ(vskNetSend(c, "hi", 2), VSK_TRUE);
  EXPECT_EQ(peer.receive(2), "hi");
  withReset ? peer.reset() : peer.close();
  ASSERT_TRUE(client.waitForEvent(VSK_CONNECTION_CLOSED, c));
  EXPECT_TRUE(eventually([&] { return !vskIsValidHandle(c); }));
  // Both ways of leaving must look the same to the client: no failed receive is reported, just the
  // close.
  EXPECT_EQ(client.codesFor(c), (Codes{VSK_CONNECTION_CONNECTED, VSK_CONNECTION_RECEIVED, VSK_CONNECTION_CLOSED}));
  EXPECT_EQ(client.snapshot()[1].bytes, "hello");
}

INSTANTIATE_TEST_SUITE_P(Net, NetClientPeerLeaves, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Reset" : "Close"); });

TEST_F(NetEvents, RefusedConnectionReportsCloseForAReleasedHandle) {
  vskHandle c = vskCreateConnection("127.0.0.1", refusingPort(), clientCallback);
  // The call returns 0, so the event is the one place where the host learns which handle had been
  // used for the attempt.
  EXPECT_EQ(c, 0u);
  auto events = client.snapshot();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, VSK_CONNECTION_CLOSED);
  EXPECT_NE(events[0].object, 0u);
  EXPECT_EQ(vskIsValidHandle(events[0].object), VSK_FALSE);
}

TEST_F(NetEvents, BadHandlesAndArgumentsFail) {
  vskHandle s = vskCreateServer(0, 0, 0, 0, nullptr);
  const uint32_t dead = 0xFFFFFF;
  // Valid places for the results, so the failures below are due to the handle alone.
  void* data = nullptr;
  int32_t size = 0;
  for (vskHandle h : {0u, dead}) {
    EXPECT_EQ(vskNetRunServer(h), VSK_FALSE);
    EXPECT_EQ(vskNetStopServer(h), VSK_FALSE);
    EXPECT_EQ(vskNetGetServerState(h), VSK_SS_ERROR);
    EXPECT_EQ(vskNetBroadcastSend(h, "x", 1), 0);
    EXPECT_EQ(vskNetSend(h, "x", 1), VSK_FALSE);
    EXPECT_EQ(vskNetGetRecv(h, &data, &size), VSK_FALSE);
  }
  // A server is not a connection.
  EXPECT_EQ(vskNetSend(s, "x", 1), VSK_FALSE);
  EXPECT_EQ(vskNetGetRecv(s, &data, &size), VSK_FALSE);
  EXPECT_EQ(vskNetBroadcastSend(s, nullptr, 5), 0);
  EXPECT_EQ(vskNetBroadcastSend(s, "x", -1), 0);
  EXPECT_EQ(vskCreateConnection(nullptr, 1, nullptr), 0u);
  EXPECT_EQ(vskCreateConnection("", 1, nullptr), 0u);
  vskDeleteObject(s);
}

} // namespace
