// The code page changed on one thread while another measures and draws text: each text is
// measured wholly in one page or the other, never in a half-rendered font.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <vsk/vsk.h>

namespace {

constexpr const char* kHelloUtf8 = "Привет";

TEST(CodePageThreads, TextIsMeasuredInOnePageWhileAnotherThreadSwitches) {
  vskHandle font = vskCreateFont(-16, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 4, 0, "DejaVu Sans");
  vskHandle target = vskCreateSolidBuffer(120, 24);
  ASSERT_NE(font, 0u);
  const int in1251 = vskGetTextWidth(font, kHelloUtf8);
  ASSERT_EQ(vskSetCodePage(65001), VSK_TRUE);
  const int inUtf8 = vskGetTextWidth(font, kHelloUtf8);
  ASSERT_NE(in1251, inUtf8);

  std::atomic<bool> done{false};
  std::thread switcher([&] {
    for (int i = 0; i < 40; ++i)
      vskSetCodePage(i % 2 ? 65001 : 1251);
    done = true;
  });
  int measured = 0, strange = 0;
  while (!done) {
    int width = vskGetTextWidth(font, kHelloUtf8);
    strange += width != in1251 && width != inUtf8;
    vskTextOut(target, font, 0, 0, kHelloUtf8, vskRGBA(255, 255, 255, 255), 0);
    ++measured;
  }
  switcher.join();
  EXPECT_EQ(strange, 0) << "of " << measured;
  EXPECT_EQ(vskGetCodePage(), 65001u);
  vskSetCodePage(1251);
  vskDeleteObject(font);
  vskDeleteObject(target);
}

} // namespace
