/* Part of <vsk/vsk.h>; include that header instead.
 *
 * The game window: one per process, showing a solid back buffer that the host draws into and
 * flips each frame. Input arrives while vskFlipWindow or vskProcessMessages runs (neither ever
 * waits): the library records the mouse position and the last key and character, calls the
 * host's key and mouse callbacks, and passes the events on to the UI controls.
 *
 * Mouse positions are back-buffer pixels in every mode. Key codes are Windows virtual-key
 * codes (either Shift, Control or Alt reports VK_SHIFT, VK_CONTROL, VK_MENU). Characters are
 * the 8-bit codes of the typed characters in the library's code page (Windows-1251 unless
 * VSK_CODEPAGE names another; with 65001, each byte of a character's UTF-8 form in turn);
 * Backspace, Tab, Return and Escape type 8, 9, 13 and 27. No export of this family sets a
 * last-error code; a window that cannot be made ends the process with SDL's reason.
 * Control+Shift+F1 opens the library's about box. */
#ifndef VSK_VSK_WINDOW_H
#define VSK_VSK_WINDOW_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/* Mode flags of vskCreateWindow. */
#define VSK_WINDOW_FRAMED 1     /* caption and close box; resizable with VSK_WINDOW_STRETCH */
#define VSK_WINDOW_FULLSCREEN 2 /* display mode of the window's size; all other flags cleared */
#define VSK_WINDOW_DOUBLE 4     /* twice the size, nearest-pixel; clears STRETCH and SMOOTH */
#define VSK_WINDOW_STRETCH 8    /* the back buffer fills the client area */
#define VSK_WINDOW_SMOOTH 16    /* with STRETCH: smooth (linear) scaling */
/* Neither FRAMED nor FULLSCREEN: a borderless window at the centre of the screen. */

/* Key states of vskKeyEvent. */
#define VSK_KEY_RELEASED 0
#define VSK_KEY_PRESSED 1
#define VSK_KEY_REPEATED 2 /* pressed while already down (auto-repeat) */

/* Message codes of vskMouseEvent. */
#define VSK_MOUSE_MOVE 0x200
#define VSK_MOUSE_LEFT_DOWN 0x201
#define VSK_MOUSE_LEFT_UP 0x202
#define VSK_MOUSE_LEFT_DOUBLE 0x203 /* the second press of a double click, instead of DOWN */
#define VSK_MOUSE_RIGHT_DOWN 0x204
#define VSK_MOUSE_RIGHT_UP 0x205
#define VSK_MOUSE_RIGHT_DOUBLE 0x206
#define VSK_MOUSE_MIDDLE_DOWN 0x207
#define VSK_MOUSE_MIDDLE_UP 0x208
#define VSK_MOUSE_MIDDLE_DOUBLE 0x209

/* The callbacks' records, 8 bytes each, valid only during the call. */
typedef struct vskKeyEvent {
  uint16_t key;       /* virtual-key code */
  uint16_t reserved0; /* 0 */
  uint8_t state;      /* VSK_KEY_... */
  uint8_t reserved1[3];
} vskKeyEvent;

typedef struct vskMouseEvent {
  uint32_t message; /* VSK_MOUSE_... */
  int16_t x, y;     /* back-buffer pixels */
} vskMouseEvent;

/* The result is not used. */
typedef int32_t (*vskKeyEventProc)(const vskKeyEvent* event);
typedef int32_t (*vskMouseEventProc)(const vskMouseEvent* event);

/* Opens the window for a back buffer of width x height and returns it (an SDL_Window*).
 * A window that is already open is destroyed first. If no window can be made, the library
 * says so and ends the process with exit code 1. */
VSK_API void* vskCreateWindow(int32_t width, int32_t height, uint32_t flags);
/* The window, or NULL when there is none (the user closed it, or vskDestroyWindow). */
VSK_API void* vskWindow(void);
/* The back buffer's handle (a solid buffer owned by the window), 0 without a window. */
VSK_API vskHandle vskWindowBuffer(void);
VSK_API void vskDestroyWindow(void);
/* Shows the back buffer and handles the waiting input. */
VSK_API void vskFlipWindow(void);
/* Handles the waiting input; vskGetKey and vskGetChar then tell only of this call's input. */
VSK_API void vskProcessMessages(void);

VSK_API int32_t vskMouseX(void);
VSK_API int32_t vskMouseY(void);
/* The movement since the previous call of the same export. */
VSK_API int32_t vskMouseOffsetX(void);
VSK_API int32_t vskMouseOffsetY(void);
/* Low byte of the last key pressed, 0 if none in the last vskProcessMessages/vskFlipWindow. */
VSK_API uint32_t vskGetKey(void);
/* The last character typed, 0 if none in the last vskProcessMessages/vskFlipWindow. */
VSK_API uint32_t vskGetChar(void);
/* NULL removes the callback. */
VSK_API void vskSetKeyEvent(vskKeyEventProc callback);
VSK_API void vskSetMouseEvent(vskMouseEventProc callback);

#ifdef __cplusplus
}
#endif
#endif
