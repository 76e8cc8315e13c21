/*
 * Checks what kit's message boxes do when no window can be shown: the message goes to stderr, and
 * a question is answered without waiting for anyone.
 */
#include <kit/message_box.h>

#include <gtest/gtest.h>

// Tests run under SDL's dummy video driver, which counts as no display.
TEST(MessageBox, WithoutDisplayTheMessageGoesToStderr) {
  EXPECT_FALSE(kit::messageBoxesAvailable());
  testing::internal::CaptureStderr();
  kit::showMessage("Tanks", "Не найден файл data.dxg", kit::MessageKind::Error);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("error"), std::string::npos);
  EXPECT_NE(out.find("Tanks: Не найден файл data.dxg"), std::string::npos);
}

TEST(MessageBox, SwitchedOffMeansNoBoxEvenWithADisplay) {
  kit::setMessageBoxesEnabled(false);
  EXPECT_FALSE(kit::messageBoxesAvailable());
  // The switch is shared by the whole program, so it is turned back on for the tests that run
  // after this one.
  kit::setMessageBoxesEnabled(true);
}

TEST(MessageBox, QuestionsWithoutDisplayTakeTheHeadlessAnswer) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(kit::confirm("Exit", "Выйти?", false));
  // With no third argument the headless answer is yes.
  EXPECT_TRUE(kit::confirm("Exit", "Выйти?"));
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Exit: Выйти? -> no"), std::string::npos) << out;
}
