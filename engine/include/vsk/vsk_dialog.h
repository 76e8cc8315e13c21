/* Part of <vsk/vsk.h>; include that header instead.
 *
 * The start-up dialog, the version and the about box. vskGamePrepareDlg and vskVersionInfo
 * set last error 1 when memory for their window runs out; nothing else here sets a code. */
#ifndef VSK_VSK_DIALOG_H
#define VSK_VSK_DIALOG_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/* Option bits of the settings record: at offset 12 the options the game offers (a clear bit
 * shows the option greyed and inert), at offset 18 the check boxes that start ticked (and,
 * written back, the player's ticks). */
#define VSK_DLG_RESOLUTION 1
#define VSK_DLG_DOUBLE_SIZE 2
#define VSK_DLG_FULL_SCREEN 4
#define VSK_DLG_SOUND_FX 8
#define VSK_DLG_MUSIC 16

/* The settings record. size is the number of bytes the library may read (at most 20) - and
 * write: when size is at least 20 and the player presses "Start!", the chosen resolution goes
 * to width and height (only if the resolution list is offered and lists a mode) and the ticks
 * to ticked (bits 2, 4, 8 and 16; other bits are kept). Other fields are not touched. */
typedef struct vskGameSettings {
  uint32_t size;      /* offset 0 */
  int32_t width;      /* offset 4 */
  int32_t height;     /* offset 8 */
  uint8_t offered;    /* offset 12 */
  uint8_t reserved[5];
  uint8_t ticked;     /* offset 18 */
  uint8_t reserved2;
} vskGameSettings;

/* Shows the modal dialog "Start game!": the display resolutions, "Double size",
 * "Full screen", "Music", "Sound fx", "Start!" (Return) and "Exit" (Escape, the close box).
 * TRUE for "Start!", FALSE otherwise - at once, without a dialog, when there is no display
 * (SDL's dummy or offscreen video driver) or the dialog cannot open. The host's controls are
 * left as they were. settings points to at least as many bytes as its size field says. */
VSK_API vskBool32 vskGamePrepareDlg(void* settings);

/* 0x0001: low byte the major version (1), high byte the minor version (0). */
VSK_API uint16_t vskVersion(void);
VSK_API void vskGetLibraryVersion(int* major, int* minor, int* patch);
/* The about box "Game engine": library version and which optional parts (image decoder,
 * audio, sockets) this machine has, with OK and Help (opens the maker's page, overridable with
 * the environment variable VSK_MAKER_PAGE). Only owner is used: the game window, or NULL.
 * The game window opens it on Control+Shift+F1. */
VSK_API void vskVersionInfo(void* owner, void* instance, const char* commandLine, int32_t show);

#ifdef __cplusplus
}
#endif
#endif
