// The server's lock: re-entrant, and a thread that finds it taken spins a moment before it
// sleeps. Server callbacks are short and come one after another from several receiving
// threads, so a sleeping waiter would leave the lock idle while it is woken and scheduled.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

namespace vsk::net {

class ServerLock {
public:
  void lock() {
    const auto me = std::this_thread::get_id();
    if (owner_.load(std::memory_order_relaxed) == me) {
      ++depth_;
      return;
    }
    for (int i = 0; i < kSpins; ++i) {
      if (owner_.load(std::memory_order_relaxed) == std::thread::id() && mutex_.try_lock())
        return take(me);
      relax();
    }
    mutex_.lock();
    take(me);
  }
  void unlock() {
    if (--depth_ > 0)
      return;
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }

private:
  // About one callback's send on loopback; beyond that sleeping costs less than spinning.
  static constexpr int kSpins = 200;

  static void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
  // The owner is only ever set to the holder's own id and cleared before the last unlock, so
  // a thread that reads its own id holds the lock.
  void take(std::thread::id me) {
    owner_.store(me, std::memory_order_relaxed);
    depth_ = 1;
  }

  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0; // touched by the holder only
};

} // namespace vsk::net
