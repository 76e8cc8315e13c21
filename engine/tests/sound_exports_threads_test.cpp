// Hosts may load, play and free sounds from more than one thread at once.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include <vsk/vsk.h>

#include <mci/mci.h>

#include "../../platform/mci/tests/wav_file.h"
#include "services/sound.h"

namespace {

// Loader threads may raise error boxes at the same time, so the count is atomic.
std::atomic<int> gBoxes{0};

TEST(SoundThreadsTest, ConcurrentLoadsGetTheirOwnReferencesAndCopies) {
  vsk::MciPort saved = vsk::mciPort();
  vsk::mciPort().showError = [](const std::string&) { ++gBoxes; };
  mci::test::ScratchDir dir;
  mci::test::writeToneWav(dir.file("tick.wav"), 30);
  const std::string file = dir.file("tick.wav");
  constexpr int kThreads = 4, kRounds = 25;
  // The outer vector has its full size before the threads start, so each thread appends to its own
  // inner list without a lock.
  std::vector<std::vector<vskSoundRef>> refs(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        vskSoundRef s = vskMMLoadSound(file.c_str(), 2);
        vskMMPlaySound(s, 0);
        vskMMPlaySound(s, 1);
        refs[t].push_back(s);
        // Odd rounds free at once: of i = 0 to 24, 12 are freed and 13 kept, leaving 4 * 13 = 52
        // sounds.
        if (i % 2)
          vskMMFreeSound(s);
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  std::set<vskSoundRef> distinct;
  for (const auto& list : refs)
    for (vskSoundRef s : list) {
      EXPECT_NE(s, 0u);
      distinct.insert(s);
    }
  // Freed references are in the set too, so 100 distinct values mean none was handed out twice.
  EXPECT_EQ(distinct.size(), size_t(kThreads * kRounds));
  EXPECT_EQ(gBoxes.load(), 0);
  EXPECT_EQ(vsk::soundCount(), size_t(kThreads * ((kRounds + 1) / 2))); // the even rounds kept theirs
  // The odd rounds' references are freed a second time here, which must leave the count right.
  for (const auto& list : refs)
    for (vskSoundRef s : list)
      vskMMFreeSound(s);
  EXPECT_EQ(vsk::soundCount(), 0u);
  vsk::mciPort() = saved;
}

} // namespace
