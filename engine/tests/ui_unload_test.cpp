// Unloading the library with controls still alive (hot, captured, focused, a pop-up open)
// destroys them, the skins, the icons and the font without touching freed memory.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <vsk/vsk.h>

namespace {

void leaveControlsBehind() {
  vskUiSetDialogRect(0, 0, 300, 300);
  vskHandle combo = vskCreateUiControl(VSK_UI_COMBO, 1, "a\nb\nc", 0, 0, 120, 20, 1, 0);
  vskCreateUiControl(VSK_UI_EDIT, 2, "text", 0, 100, 120, 20, 1, 0);
  vskCreateUiControl(VSK_UI_LIST, 3, "x\ny", 0, 150, 120, 60, 1, 0);
  vskCreateUiControl(VSK_UI_CHECK, 4, "check", 0, 220, 120, 20, 1, 0);
  vskUiMouseMove(115, 10); // open the pop-up list on the arrow
  vskUiMouseDown(115, 10);
  vskUiMouseUp(115, 10);
  vskUiMouseMove(10, 160);
  vskUiMouseDown(10, 160); // the list keeps the capture
  vskHandle target = vskCreateSolidBuffer(300, 300);
  vskUiDisplay(target, 0, 0);
  vskUiSetFont(vskCreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "sans"), 0);
  (void)combo;
}

TEST(UiUnload, DestroysLiveControlsAtExit) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    leaveControlsBehind();
    std::exit(0); // static destruction: the control layer's unload step
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
