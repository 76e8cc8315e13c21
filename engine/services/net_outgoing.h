// The bytes a connection still has to send, in the order they were sent.
//
// Senders append and one of them at a time (the writer) hands bytes to the socket without ever
// waiting for it, so a send made under a server's lock costs a copy, not a wait on the peer.
// Whatever the socket does not take at once stays queued for the connection's receiving thread
// (or a waiting host send) to hand over once the socket takes bytes again.
//
// The queue is bounded: an append that would take it past its bound fails the connection, and
// so does a peer that takes none of the waiting bytes for the stall limit (counted for the
// queue as a whole: from when bytes began to wait or the peer last took some). A failed queue drops
// its bytes and refuses new ones.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace vsk::net {

// Bytes shared by every queue they were broadcast to.
using SharedBytes = std::shared_ptr<const char[]>;
SharedBytes copyBytes(const void* data, size_t size);

class OutgoingQueue {
public:
  using Clock = std::chrono::steady_clock;
  OutgoingQueue(size_t boundBytes, int stallMs) : bound_(boundBytes), stall_(std::chrono::milliseconds(stallMs)) {}

  // Queues bytes owned by the queue (shared with other queues). False if the queue failed or
  // the bytes would pass the bound (which fails it); a message larger than the bound is still
  // taken when nothing waits before it.
  bool append(SharedBytes bytes, size_t size);
  // Queues bytes the caller keeps alive until waitUntilSent() returns; they do not count
  // towards the bound. Sets end to the stream position just past them.
  bool appendBorrowed(const void* data, size_t size, uint64_t& end);

  enum class Flush { Empty, Pending, Busy, Failed };
  // Hands queued bytes to the socket until it takes no more. Busy: another writer is at it.
  Flush flush(int fd);

  bool sentThrough(uint64_t end) const;
  // Waits until another writer made progress, at most ms.
  void waitForProgress(int ms);
  // Waits until no writer is at work (their sends return at once), so borrowed bytes are free.
  void waitForNoWriter();

  // Milliseconds until the peer has taken nothing for the stall limit (0: it has); -1 when
  // nothing waits.
  int msUntilStalled() const;
  size_t queuedBytes() const;
  bool failed() const;
  // Drops the queue; every later append fails.
  void fail();

private:
  struct Entry {
    SharedBytes owner; // none for borrowed bytes
    const char* data;
    size_t size;
    size_t offset = 0;
  };
  bool admit(size_t size, bool counted);
  void dropIfFailed();

  const size_t bound_;
  const Clock::duration stall_;
  mutable std::mutex lock_;
  std::condition_variable progress_;
  std::deque<Entry> entries_; // appended at the back while the writer sends from the front
  size_t counted_ = 0;        // queued owned bytes, measured against the bound
  uint64_t appended_ = 0, sent_ = 0; // stream positions
  bool writing_ = false, failed_ = false;
  Clock::time_point lastTaken_; // bytes began to wait, or the socket last took some
};

} // namespace vsk::net
