/*
 * Keeps one byte stream in order between the threads that append and the single thread that sends.
 * Appends add entries at the back under lock_, while flush() claims the writer role through
 * writing_, releases the lock around each send and then books what the socket took. appended_ and
 * sent_ are positions in the stream, so a sender of borrowed bytes can compare its end with sent_.
 * Failure is permanent: once failed_ is set, appends are refused and the entries go as soon as no
 * writer uses them.
 */
#include "services/net_outgoing.h"

#include <algorithm>
#include <cstring>

#include "services/net_socket.h"

namespace vsk::net {

SharedBytes copyBytes(const void* data, size_t size) {
  auto bytes = std::make_shared_for_overwrite<char[]>(std::max<size_t>(size, 1));
  if (size)
    std::memcpy(bytes.get(), data, size);
  return bytes;
}

bool OutgoingQueue::admit(size_t size, bool counted) {
  if (failed_)
    return false;
  // With a bound of 100 and 80 counted bytes waiting, 20 more fit but 21 fail the queue; with none
  // counted, even 500 are taken.
  if (counted && counted_ > 0 && counted_ + size > bound_) {
    failed_ = true;
    dropIfFailed();
    return false;
  }
  return true;
}

bool OutgoingQueue::append(SharedBytes bytes, size_t size) {
  std::lock_guard guard(lock_);
  if (!admit(size, true))
    return false;
  // An empty entry would make sendSome() return 0, which flush() takes for a full socket.
  if (size == 0)
    return true;
  const char* data = bytes.get();
  if (entries_.empty())
    lastTaken_ = Clock::now();
  entries_.push_back({std::move(bytes), data, size, 0});
  counted_ += size;
  appended_ += size;
  return true;
}

bool OutgoingQueue::appendBorrowed(const void* data, size_t size, uint64_t& end) {
  std::lock_guard guard(lock_);
  if (!admit(size, false))
    return false;
  if (size) {
    if (entries_.empty())
      lastTaken_ = Clock::now();
    entries_.push_back({nullptr, static_cast<const char*>(data), size, 0});
  }
  appended_ += size;
  end = appended_;
  return true;
}

OutgoingQueue::Flush OutgoingQueue::flush(int fd) {
  std::unique_lock guard(lock_);
  if (failed_)
    return Flush::Failed;
  if (writing_)
    return Flush::Busy;
  writing_ = true;
  Flush result = Flush::Empty;
  while (!entries_.empty() && !failed_) {
    Entry& front = entries_.front(); // stays put while others append at the back
    guard.unlock();
    ssize_t n = sendSome(fd, front.data + front.offset, front.size - front.offset);
    guard.lock();
    if (n < 0) {
      failed_ = true;
      break;
    }
    if (n == 0) {
      result = Flush::Pending;
      break;
    }
    // If the socket takes 600 of 1000 bytes, the entry stays in front and the next pass sends the
    // remaining 400.
    front.offset += size_t(n);
    sent_ += uint64_t(n);
    lastTaken_ = Clock::now();
    if (front.owner)
      counted_ -= size_t(n);
    if (front.offset == front.size)
      entries_.pop_front();
  }
  writing_ = false;
  // fail() may have run while the lock was released; it left the entries to this writer because
  // writing_ was set.
  if (failed_) {
    dropIfFailed();
    result = Flush::Failed;
  }
  progress_.notify_all();
  return result;
}

bool OutgoingQueue::sentThrough(uint64_t end) const {
  std::lock_guard guard(lock_);
  return sent_ >= end;
}

void OutgoingQueue::waitForProgress(int ms) {
  std::unique_lock guard(lock_);
  if (writing_)
    progress_.wait_for(guard, std::chrono::milliseconds(ms));
}

void OutgoingQueue::waitForNoWriter() {
  std::unique_lock guard(lock_);
  progress_.wait(guard, [&] { return !writing_; });
}

int OutgoingQueue::msUntilStalled() const {
  std::lock_guard guard(lock_);
  if (entries_.empty())
    return -1;
  auto left = lastTaken_ + stall_ - Clock::now();
  // Rounded up, so 0.4 ms left gives 1 and not the 0 that means stalled.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 0 ? int(ms) : 0;
}

size_t OutgoingQueue::queuedBytes() const {
  std::lock_guard guard(lock_);
  return size_t(appended_ - sent_);
}

bool OutgoingQueue::failed() const {
  std::lock_guard guard(lock_);
  return failed_;
}

void OutgoingQueue::fail() {
  std::lock_guard guard(lock_);
  failed_ = true;
  dropIfFailed();
  progress_.notify_all();
}

// A writer may still be sending from the front entry; it drops the queue when it returns.
void OutgoingQueue::dropIfFailed() {
  if (!failed_ || writing_)
    return;
  entries_.clear();
  counted_ = 0;
}

} // namespace vsk::net
