/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_WINDOW_H
#define VSK_VSK_WINDOW_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/** @file vsk_window.h
 * @brief The game window: one per process, showing a solid back buffer that the host draws into
 * and flips each frame, and the input that arrives through it.
 *
 * Input arrives while vskFlipWindow() or vskProcessMessages() runs (neither ever waits): the
 * library records the mouse position and the last key and character, calls the host's key and
 * mouse callbacks, and passes the events on to the UI controls (vsk_ui.h).
 *
 * Mouse positions are back-buffer pixels in every mode. Key codes are Windows virtual-key
 * codes (either Shift, Control or Alt reports VK_SHIFT, VK_CONTROL, VK_MENU). Characters are
 * the 8-bit codes of the typed characters in the library's code page (see vskSetCodePage();
 * with 65001, each byte of a character's UTF-8 form in turn); Backspace, Tab, Return and
 * Escape type 8, 9, 13 and 27. Control+Shift+F1 opens the library's about box.
 *
 * Last errors: no export of this family sets a code; a window that cannot be made ends the
 * process with SDL's reason.
 *
 * Threads: the window belongs to the thread that opened it, which must be the program's main
 * thread (SDL's rule for video); every export of this family is called on that thread only, and
 * the callbacks run on it, from inside vskFlipWindow(), vskProcessMessages(), vskCreateWindow()
 * and vskDestroyWindow(). */

/** @name Mode flags of vskCreateWindow()
 * Neither FRAMED nor FULLSCREEN: a borderless window at the centre of the screen.
 * @{ */
#define VSK_WINDOW_FRAMED 1     /**< caption and close box; resizable with VSK_WINDOW_STRETCH */
#define VSK_WINDOW_FULLSCREEN 2 /**< the display mode of the window's size; all other flags cleared */
#define VSK_WINDOW_DOUBLE 4     /**< twice the size, nearest pixel; clears STRETCH and SMOOTH */
#define VSK_WINDOW_STRETCH 8    /**< the back buffer fills the client area */
#define VSK_WINDOW_SMOOTH 16    /**< with STRETCH: smooth (linear) scaling */
/** @} */

/** @name Key states of vskKeyEvent
 * @{ */
#define VSK_KEY_RELEASED 0 /**< the key went up */
#define VSK_KEY_PRESSED 1  /**< the key went down */
#define VSK_KEY_REPEATED 2 /**< pressed while already down (auto-repeat) */
/** @} */

/** @name Message codes of vskMouseEvent
 * @{ */
#define VSK_MOUSE_MOVE 0x200          /**< the pointer moved */
#define VSK_MOUSE_LEFT_DOWN 0x201     /**< the left button went down */
#define VSK_MOUSE_LEFT_UP 0x202       /**< the left button went up */
#define VSK_MOUSE_LEFT_DOUBLE 0x203   /**< the second press of a double click, instead of DOWN */
#define VSK_MOUSE_RIGHT_DOWN 0x204    /**< the right button went down */
#define VSK_MOUSE_RIGHT_UP 0x205      /**< the right button went up */
#define VSK_MOUSE_RIGHT_DOUBLE 0x206  /**< the second press of a right double click */
#define VSK_MOUSE_MIDDLE_DOWN 0x207   /**< the middle button went down */
#define VSK_MOUSE_MIDDLE_UP 0x208     /**< the middle button went up */
#define VSK_MOUSE_MIDDLE_DOUBLE 0x209 /**< the second press of a middle double click */
/** @} */

/** @brief What the key callback is told: 8 bytes, valid only during the call. */
typedef struct vskKeyEvent {
  uint16_t key;         /**< the virtual-key code */
  uint16_t reserved0;   /**< 0 */
  uint8_t state;        /**< VSK_KEY_RELEASED, VSK_KEY_PRESSED or VSK_KEY_REPEATED */
  uint8_t reserved1[3]; /**< 0 */
} vskKeyEvent;

/** @brief What the mouse callback is told: 8 bytes, valid only during the call. */
typedef struct vskMouseEvent {
  uint32_t message; /**< one of the VSK_MOUSE_... codes */
  int16_t x;        /**< the pointer's column in back-buffer pixels */
  int16_t y;        /**< the pointer's row in back-buffer pixels */
} vskMouseEvent;

/** @brief A host's key callback, called for each key going down, repeating and going up.
 * @param event The key and its state.
 * @return Not used. */
typedef int32_t (*vskKeyEventProc)(const vskKeyEvent* event);
/** @brief A host's mouse callback, called for each move and button change over the window,
 * before the controls see the event.
 * @param event The message and the position.
 * @return Not used. */
typedef int32_t (*vskMouseEventProc)(const vskMouseEvent* event);

/** @brief Opens the game window for a back buffer of width x height.
 *
 * A window that is already open is destroyed first (its back buffer with it). If no window can
 * be made (no display), the library shows SDL's reason (in a message box, or on stderr without a
 * display) and ends the process with exit code 1.
 * @param width The back buffer's width in pixels.
 * @param height The back buffer's height in pixels.
 * @param flags VSK_WINDOW_... flags.
 * @return The window (an SDL_Window*).
 * @errors None.
 * @threads The program's main thread. */
VSK_API void* vskCreateWindow(int32_t width, int32_t height, uint32_t flags);
/** @brief The game window, the test a frame loop makes each frame.
 * @return The window (an SDL_Window*), or NULL when there is none (the user closed it, or
 *   vskDestroyWindow() ran).
 * @errors None.
 * @threads The window's thread. */
VSK_API void* vskWindow(void);
/** @brief The back buffer: a solid buffer of the window's size, owned by the window, that the
 * host draws each frame into.
 * @return Its handle, or 0 without a window (the handle dies with the window).
 * @errors None.
 * @threads The window's thread. */
VSK_API vskHandle vskWindowBuffer(void);
/** @brief Closes the game window and deletes its back buffer; nothing without a window.
 * @errors None.
 * @threads The window's thread. */
VSK_API void vskDestroyWindow(void);
/** @brief Shows the back buffer, then handles the waiting input as vskProcessMessages() does.
 * @errors None.
 * @threads The window's thread; the callbacks run inside it. */
VSK_API void vskFlipWindow(void);
/** @brief Handles the waiting input without waiting for more: calls the callbacks, passes the
 * events to the controls, and sets what vskGetKey() and vskGetChar() report to this call's
 * input alone.
 * @errors None.
 * @threads The window's thread; the callbacks run inside it. */
VSK_API void vskProcessMessages(void);

/** @brief The pointer's last column in back-buffer pixels.
 * @return The column.
 * @errors None.
 * @threads The window's thread. */
VSK_API int32_t vskMouseX(void);
/** @brief The pointer's last row in back-buffer pixels.
 * @return The row.
 * @errors None.
 * @threads The window's thread. */
VSK_API int32_t vskMouseY(void);
/** @brief The pointer's horizontal movement since the previous call of this export.
 * @return The movement in pixels (the first call: since column 0).
 * @errors None.
 * @threads The window's thread. */
VSK_API int32_t vskMouseOffsetX(void);
/** @brief The pointer's vertical movement since the previous call of this export.
 * @return The movement in pixels (the first call: since row 0).
 * @errors None.
 * @threads The window's thread. */
VSK_API int32_t vskMouseOffsetY(void);
/** @brief The last key that went down during the last vskProcessMessages() or vskFlipWindow().
 * @return Its virtual-key code's low byte, or 0 when none went down then (even if a key is
 *   still held).
 * @errors None.
 * @threads The window's thread. */
VSK_API uint32_t vskGetKey(void);
/** @brief The last character typed during the last vskProcessMessages() or vskFlipWindow().
 * @return Its 8-bit code in the library's code page (in UTF-8: the last byte of its
 *   sequence), or 0 when none was typed then.
 * @errors None.
 * @threads The window's thread. */
VSK_API uint32_t vskGetChar(void);
/** @brief Sets the key callback.
 * @param callback The host's function, or NULL to remove it.
 * @errors None.
 * @threads The window's thread. */
VSK_API void vskSetKeyEvent(vskKeyEventProc callback);
/** @brief Sets the mouse callback.
 * @param callback The host's function, or NULL to remove it.
 * @errors None.
 * @threads The window's thread. */
VSK_API void vskSetMouseEvent(vskMouseEventProc callback);

#ifdef __cplusplus
}
#endif
#endif
