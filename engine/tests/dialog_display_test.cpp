// The start-up dialog in a real window: events queued before it opens answer it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vsk/vsk.h>

#include "services/dialog.h"

#include "dialog_test_support.h"

using namespace vsk;
using namespace dialogtest;

namespace {

// A click is three events, a move, a press and a release, aimed at the middle of the rectangle.
// They wait in SDL's queue until the dialog reads them.
void pushClick(SDL_Rect r) {
  for (SDL_Event e : click(r.x + r.w / 2, r.y + r.h / 2))
    SDL_PushEvent(&e);
}

class DialogWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Events left over from earlier would reach the dialog ahead of the ones a test queues.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // Where a control of the dialog lies, from a dialog built the same way.
  static SDL_Rect rectOf(int id) {
    vskGameSettings probe{};
    probe.size = 20;
    probe.offered = 0x1F;
    StartupDialog d(&probe, displayResolutions());
    return d.rect(id);
  }
};

TEST_F(DialogWindow, StartAnswersTrueAndWritesTheChoicesBack) {
  ASSERT_FALSE(displayResolutions().empty());
  SDL_Rect music = rectOf(kDlgMusic), start = rectOf(kDlgStart);
  // With the width cut to the height, the middle of the rectangle falls on the box at its left
  // end.
  music.w = music.h; // on the box
  pushClick(music);
  pushClick(start);
  vskGameSettings s{};
  s.size = sizeof s;
  s.offered = 0x1F;
  // Double size starts ticked and must come back beside the music tick that the click adds.
  s.ticked = VSK_DLG_DOUBLE_SIZE;
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_TRUE);
  Resolution first = displayResolutions().front();
  EXPECT_EQ(s.width, first.width);
  EXPECT_EQ(s.height, first.height);
  EXPECT_EQ(s.ticked, VSK_DLG_DOUBLE_SIZE | VSK_DLG_MUSIC);
}

TEST_F(DialogWindow, EscapeAndExitAnswerFalse) {
  SDL_Event esc = key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  SDL_PushEvent(&esc);
  vskGameSettings s{};
  s.size = 20;
  s.offered = 0x1F;
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_FALSE);
  // The same record serves both calls, so a width still 0 at the end shows that neither wrote a
  // choice back.
  pushClick(rectOf(kDlgExit));
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_FALSE);
  EXPECT_EQ(s.width, 0);
}

} // namespace
