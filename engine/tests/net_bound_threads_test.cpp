// The 4 MB bound of a connection's queue is on bytes waiting for a slow reader: a send of any
// size is taken when nothing waits (inside a callback, or a broadcast), and delivered whole;
// a send while bytes still wait that would take them past the bound is refused and closes.
#include <atomic>

#include "net_test_support.h"

using namespace nettest;

namespace {

constexpr size_t kBig = size_t{10} << 20;

std::string bigMessage() {
  std::string bytes(kBig, '\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
  return bytes;
}

// What the server's callback does when a peer says something: send the big message, and then
// (when asked) one more byte while it still waits.
struct BigSender {
  std::string message = bigMessage();
  bool thenOneMore = false;
  std::atomic<int> first{-1}, second{-1};
  std::atomic<bool> closed{false};
};
BigSender* gSender = nullptr;

vskBool32 onServer(vskHandle, uint32_t event, vskHandle connection) {
  BigSender& sender = *gSender;
  if (event == VSK_SERVER_CLOSED)
    sender.closed = true;
  void* data;
  int32_t size;
  if (event != VSK_SERVER_RECEIVED || !vskNetGetRecv(connection, &data, &size))
    return VSK_FALSE;
  sender.first = vskNetSend(connection, sender.message.data(), int32_t(sender.message.size()));
  if (sender.thenOneMore)
    sender.second = vskNetSend(connection, "!", 1);
  return VSK_FALSE;
}

class NetBound : public ::testing::Test {
protected:
  void SetUp() override { gSender = &sender; }
  void TearDown() override {
    baseline.expectSettled();
    gSender = nullptr;
  }
  vskHandle startServer() {
    vskHandle s = vskCreateServer(0, 0, 0, 0, onServer);
    EXPECT_NE(s, 0u);
    EXPECT_EQ(vskNetRunServer(s), VSK_TRUE);
    return s;
  }

  ResourceBaseline baseline;
  BigSender sender;
};

TEST_F(NetBound, TenMegabytesSentInACallbackArriveWhole) {
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(peer.send("go"));
  EXPECT_EQ(peer.receive(kBig), sender.message);
  EXPECT_EQ(sender.first.load(), VSK_TRUE);
  EXPECT_FALSE(sender.closed.load()) << "the connection stays";
  peer.close();
  vskDeleteObject(s);
}

TEST_F(NetBound, TenMegabytesBroadcastArriveWholeAtEveryPeer) {
  vskHandle s = startServer();
  Peer first = Peer::connectTo(serverPort(s)), second = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(eventually([&] { return vskNetBroadcastSend(s, "", 0) == 2; }));
  EXPECT_EQ(vskNetBroadcastSend(s, sender.message.data(), int32_t(sender.message.size())), 2);
  std::string atSecond;
  std::thread reading([&] { atSecond = second.receive(kBig); });
  EXPECT_EQ(first.receive(kBig), sender.message);
  reading.join();
  EXPECT_EQ(atSecond, sender.message);
  first.close();
  second.close();
  vskDeleteObject(s);
}

TEST_F(NetBound, ASendWhileTheBigOneStillWaitsIsRefusedAndCloses) {
  sender.thenOneMore = true;
  vskHandle s = startServer();
  Peer peer = Peer::connectTo(serverPort(s));
  ASSERT_TRUE(peer.send("go"));
  EXPECT_TRUE(eventually([&] { return sender.closed.load(); }));
  EXPECT_EQ(sender.first.load(), VSK_TRUE);
  EXPECT_EQ(sender.second.load(), VSK_FALSE);
  EXPECT_LT(peer.receive(kBig).size(), kBig) << "the waiting bytes are dropped with the connection";
  vskDeleteObject(s);
}

} // namespace
