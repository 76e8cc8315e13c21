// The object table under concurrent use: network threads create and destroy objects while the
// host thread looks handles up and reads values.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <vsk/vsk.h>

#include "core/object.h"

namespace {

TEST(ObjectTableThreads, RegisterReleaseAndLookUpConcurrently) {
  constexpr int kThreads = 4, kRounds = 2000;
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  std::atomic<int> duplicates{0};
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        vskHandle a = vskCreateList(), b = vskCreateList();
        if (a == b || !a || !b)
          duplicates++;
        vskSetValue(a, "n", i);
        if (vskGetValue(a, "n") != i)
          duplicates++;
        vskDeleteObject(a);
        vskDeleteObject(b);
      }
    });
  std::thread reader([&] {
    while (!stop) {
      for (vskHandle h = 1; h < 16; ++h) {
        vskIsValidHandle(h);
        vskGetObjectType(h);
        vskGetValue(h, "n");
      }
    }
  });
  for (auto& w : workers)
    w.join();
  stop = true;
  reader.join();
  EXPECT_EQ(duplicates.load(), 0);
}

TEST(ObjectTableThreads, HandlesAreUniqueAcrossThreads) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::vector<vskHandle>> made(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        made[t].push_back(vskCreateRowsBuffer(1, 1));
    });
  for (auto& w : workers)
    w.join();
  std::set<vskHandle> all;
  for (auto& v : made)
    all.insert(v.begin(), v.end());
  EXPECT_EQ(all.size(), size_t(kThreads * kEach));
  EXPECT_EQ(all.count(0), 0u);
  for (vskHandle h : all)
    vskDeleteBuffer(h);
}

// The table lock under contention: every increment made under it is kept (so a waiter that is
// woken really gets the lock to itself), re-entry by the holder does not block, and another thread
// cannot take it while it is held.
TEST(ObjectTableThreads, TableLockExcludesOtherThreadsAndLetsItsHolderIn) {
  vsk::TableLock& lock = vsk::objectTableLock();
  constexpr int kThreads = 4, kRounds = 20000;
  long counter = 0; // guarded by lock
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard outer(lock);
        std::lock_guard inner(lock);
        EXPECT_TRUE(lock.heldByThisThread());
        ++counter;
      }
      EXPECT_FALSE(lock.heldByThisThread());
    });
  for (auto& w : workers)
    w.join();
  EXPECT_EQ(counter, long(kThreads) * kRounds);

  std::lock_guard held(lock);
  bool taken = true;
  std::thread other([&] {
    taken = lock.try_lock();
    if (taken)
      lock.unlock();
  });
  other.join();
  EXPECT_FALSE(taken);
  EXPECT_TRUE(lock.try_lock()); // the holder itself gets in
  lock.unlock();
}

// Drawing between buffers while other threads make and delete buffers and lists, so handles are
// reused across kinds: a draw finds a buffer only where one lives, and every draw of the host's own
// pair succeeds with the right pixels.
TEST(ObjectTableThreads, DrawsFindTheirBuffersWhileHandlesChangeKind) {
  vskHandle target = vskCreateRowsBuffer(8, 8), source = vskCreateRowsBuffer(4, 4);
  tRGBA red;
  red.rgba = 0xFFFF0000u;
  ASSERT_TRUE(vskFillRect(source, 0, 0, 4, 4, red));
  std::atomic<bool> stop{false};
  std::vector<std::thread> churn;
  for (int t = 0; t < 3; ++t)
    churn.emplace_back([&, t] {
      for (int i = 0; i < 1500; ++i) {
        vskHandle h = (i + t) % 2 ? vskCreateRowsBuffer(2, 2) : vskCreateList();
        if ((i + t) % 2)
          vskDeleteBuffer(h);
        else
          vskDeleteObject(h);
      }
    });
  std::thread stray([&] {
    while (!stop)
      for (vskHandle h = 1; h < 12; ++h)
        if (h != target && h != source && h + 1 != target && h + 1 != source)
          vskDrawBuffer(h, h + 1, 0, 0); // whatever lives there: drawn or refused, never a crash
  });
  int failures = 0;
  for (int i = 0; i < 3000; ++i)
    if (!vskDrawBuffer(target, source, i % 5, i % 5))
      ++failures;
  for (auto& c : churn)
    c.join();
  stop = true;
  stray.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(vskGetPixelColor(target, 2, 2).rgba, 0x00FF0000u); // the blend keeps the target's alpha
  vskDeleteBuffer(target);
  vskDeleteBuffer(source);
}

} // namespace
