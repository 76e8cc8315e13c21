#include "services/net_thread.h"

#include <system_error>
#include <thread>

namespace vsk::net {

bool startDetachedThread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

namespace {
thread_local int tCallbackDepth = 0;
thread_local NetConnection* tCallbackConnection = nullptr;
} // namespace

CallbackScope::CallbackScope(NetConnection* about) : outer_(tCallbackConnection) {
  ++tCallbackDepth;
  tCallbackConnection = about;
}
CallbackScope::~CallbackScope() {
  --tCallbackDepth;
  tCallbackConnection = outer_;
}
bool insideCallback() { return tCallbackDepth > 0; }
NetConnection* callbackConnection() { return tCallbackConnection; }

} // namespace vsk::net
