// A handle that names no server or connection is told apart from a network failure: the
// exports fail with last error 2 (a buffer's handle is no connection either).
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <vsk/vsk.h>

namespace {

TEST(NetHandles, EveryNetworkExportSetsErrorTwoForAHandleOfNoSuchObject) {
  const vskHandle buffer = vskCreateSolidBuffer(2, 2);
  void* data = nullptr;
  int32_t size = 0;
  for (vskHandle bad : {vskHandle(4321), buffer}) {
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"RunServer", [&] { EXPECT_EQ(vskNetRunServer(bad), VSK_FALSE); }},
        {"StopServer", [&] { EXPECT_EQ(vskNetStopServer(bad), VSK_FALSE); }},
        {"GetServerState", [&] { EXPECT_EQ(vskNetGetServerState(bad), VSK_SS_ERROR); }},
        {"BroadcastSend", [&] { EXPECT_EQ(vskNetBroadcastSend(bad, "x", 1), 0); }},
        {"Send", [&] { EXPECT_EQ(vskNetSend(bad, "x", 1), VSK_FALSE); }},
        {"GetRecv", [&] { EXPECT_EQ(vskNetGetRecv(bad, &data, &size), VSK_FALSE); }},
    };
    for (const auto& [name, call] : calls) {
      vskSetLastError(0);
      call();
      EXPECT_EQ(vskGetLastError(), 2u) << name << " with handle " << bad;
    }
  }
  vskDeleteObject(buffer);
}

} // namespace
