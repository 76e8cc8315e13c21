/* minimal: the smallest host of the vsk library, built against the installed package alone:
 *   cc -std=c11 main.c $(pkg-config --cflags --libs vsk) -o minimal
 * A window, a sprite that follows the pointer, a line of text, a button and a check box read
 * back every frame. Its texts are UTF-8, which it tells the library first of all.
 * Escape or closing the window ends it; an argument N ends it after N frames. */
#define _POSIX_C_SOURCE 199309L
#include <vsk/vsk.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { WIDTH = 320, HEIGHT = 200, ID_BUTTON = 1, ID_CHECK = 2, PANEL_X = 180, PANEL_Y = 20 };
static int clicks = 0;

/* A button holds no value: a release over it is a click. Controls sit in the panel rectangle. */
static int32_t onMouse(const vskMouseEvent* e) {
  if (e->message == VSK_MOUSE_LEFT_UP && vskUiGetControlXY(e->x - PANEL_X, e->y - PANEL_Y, 1) == ID_BUTTON)
    ++clicks;
  return 0;
}

static vskHandle makeBall(void) { /* 24 x 24, transparent around a shaded disc */
  vskHandle ball = vskCreateRowsBuffer(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      if ((x - 12) * (x - 12) + (y - 12) * (y - 12) < 121)
        vskSetPixelColorA(ball, x, y, vskRGBA(255, 120 + 5 * x, 40 + 6 * y, 255));
  return ball;
}

int main(int argc, char** argv) {
  long frames = argc > 1 ? atol(argv[1]) : -1;
  vskSetCodePage(65001); /* texts and file names in UTF-8 */
  vskCreateWindow(WIDTH, HEIGHT, VSK_WINDOW_FRAMED); /* ends the process if there is no display */
  vskHandle back = vskWindowBuffer(), ball = makeBall();
  vskHandle font = vskCreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "DejaVu Sans");
  vskUiSetDialogRect(PANEL_X, PANEL_Y, WIDTH - 10, HEIGHT - 20);
  vskCreateUiControl(VSK_UI_BUTTON, ID_BUTTON, "Нажми (click)", 0, 0, 130, 26, 1, 0);
  vskCreateUiControl(VSK_UI_CHECK, ID_CHECK, "Отметь (tick)", 0, 40, 130, 20, 1, 0);
  vskSetMouseEvent(onMouse);
  char line[64] = "";
  while (vskWindow() && frames-- != 0 && vskGetKey() != 0x1B) { /* 0x1B: VK_ESCAPE */
    snprintf(line, sizeof line, "clicks %d, box %s", clicks, vskUiGetValue(ID_CHECK, 1) == 1 ? "ticked" : "clear");
    vskFillRect(back, 0, 0, WIDTH, HEIGHT, vskRGBA(70, 40, 24, 255)); /* blue, green, red, alpha */
    vskDrawBuffer(back, ball, vskMouseX() - 12, vskMouseY() - 12);
    vskTextOut(back, font, 10, HEIGHT - 24, line, vskRGBA(255, 255, 255, 255), 0);
    vskUiDisplay(back, 0, 0);
    vskFlipWindow(); /* shows the frame, then handles the input that waits */
    nanosleep(&(struct timespec){0, 16000000}, NULL);
  }
  printf("minimal: %s\n", line);
  vskDeleteObject(ball);
  vskDeleteObject(font);
  vskDestroyWindow();
  return 0;
}
