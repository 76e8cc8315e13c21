// The start-up dialog in a real window: events queued before it opens answer it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vsk/vsk.h>

#include "services/dialog.h"

using namespace vsk;

namespace {

void push(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void pushClick(SDL_Rect r) {
  int x = r.x + r.w / 2, y = r.y + r.h / 2;
  push(SDL_MOUSEMOTION, x, y);
  push(SDL_MOUSEBUTTONDOWN, x, y);
  push(SDL_MOUSEBUTTONUP, x, y);
}

class DialogWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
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
  music.w = music.h; // on the box
  pushClick(music);
  pushClick(start);
  vskGameSettings s{};
  s.size = sizeof s;
  s.offered = 0x1F;
  s.ticked = VSK_DLG_DOUBLE_SIZE;
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_TRUE);
  Resolution first = displayResolutions().front();
  EXPECT_EQ(s.width, first.width);
  EXPECT_EQ(s.height, first.height);
  EXPECT_EQ(s.ticked, VSK_DLG_DOUBLE_SIZE | VSK_DLG_MUSIC);
}

TEST_F(DialogWindow, EscapeAndExitAnswerFalse) {
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&esc);
  vskGameSettings s{};
  s.size = 20;
  s.offered = 0x1F;
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_FALSE);
  pushClick(rectOf(kDlgExit));
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_FALSE);
  EXPECT_EQ(s.width, 0);
}

} // namespace
