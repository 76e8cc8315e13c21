// Network threads run detached: each one holds shared ownership of what it uses, ends by
// itself once its socket is shut, and is never killed or waited for by a destructor (a
// destructor may run under the object-table lock that the thread's callbacks also take).
#pragma once
#include <functional>

namespace vsk::net {

// Starts body on a new detached thread; false if the system has no thread to spare.
bool startDetachedThread(std::function<void()> body);
// Makes the next count thread starts fail as if the system had no thread to spare (tests).
void refuseThreadStarts(int count);

class NetConnection;

// Marks the host's network callbacks on this thread. A callback may hold locks (a server's, the
// object table's) that a network thread needs, so code running inside one never waits for a
// network thread to end. The scope also names the connection the callback is about, which the
// caller keeps alive meanwhile: the callback's own calls on it skip the object-table look-up.
class CallbackScope {
public:
  explicit CallbackScope(NetConnection* about = nullptr);
  ~CallbackScope();
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

private:
  NetConnection* outer_;
};
bool insideCallback();
NetConnection* callbackConnection();

} // namespace vsk::net
