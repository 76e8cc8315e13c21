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
}

CallbackScope::CallbackScope() { ++tCallbackDepth; }
CallbackScope::~CallbackScope() { --tCallbackDepth; }
bool insideCallback() { return tCallbackDepth > 0; }

} // namespace vsk::net
