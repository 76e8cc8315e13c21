/*
 * Starts detached threads and tracks, per thread, how deep it is in host callbacks and which
 * connection they concern. Scopes nest: each saves the outer connection and restores it when it
 * ends.
 */
#include "services/net_thread.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace vsk::net {

namespace {
std::atomic<int> gRefusedStarts{0};
} // namespace

void refuseThreadStarts(int count) { gRefusedStarts.store(count); }

bool startDetachedThread(std::function<void()> body) {
  // With one refusal left, two threads may both pass the load, but only the one whose fetch_sub()
  // returns 1 is refused.
  if (gRefusedStarts.load() > 0 && gRefusedStarts.fetch_sub(1) > 0)
    return false;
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
