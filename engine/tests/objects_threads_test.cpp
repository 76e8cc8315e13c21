// The object table under concurrent use: network threads create and destroy objects while the
// host thread looks handles up and reads values.
#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
