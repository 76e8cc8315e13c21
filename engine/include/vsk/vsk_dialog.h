/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_DIALOG_H
#define VSK_VSK_DIALOG_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/** @file vsk_dialog.h
 * @brief The start-up dialog, the versions and the about box.
 *
 * Last errors: vskGamePrepareDlg() and vskVersionInfo() set 1 when memory for their window runs
 * out; nothing else here sets a code.
 *
 * Threads: the dialog and the about box open windows, so they run on the program's main thread
 * (SDL's rule for video), blocking it while they are shown; other threads may go on calling the
 * library meanwhile. vskVersion() and vskGetLibraryVersion() may be called from any thread. */

/** @name Option bits of vskGameSettings
 * In vskGameSettings::offered the options the game offers (a clear bit shows the option
 * greyed and inert); in vskGameSettings::ticked the check boxes that start ticked and, written
 * back, the player's ticks.
 * @{ */
#define VSK_DLG_RESOLUTION 1  /**< the list of display resolutions */
#define VSK_DLG_DOUBLE_SIZE 2 /**< "Double size" */
#define VSK_DLG_FULL_SCREEN 4 /**< "Full screen" */
#define VSK_DLG_SOUND_FX 8    /**< "Sound fx" */
#define VSK_DLG_MUSIC 16      /**< "Music" */
/** @} */

/** @brief The settings record of vskGamePrepareDlg(), 20 bytes.
 *
 * When size is at least 20 and the player presses "Start!", the chosen resolution goes to
 * width and height (only if the resolution list is offered and lists a mode) and the ticks to
 * ticked (bits 2, 4, 8 and 16; other bits are kept). Other fields are not touched. */
typedef struct vskGameSettings {
  uint32_t size;       /**< offset 0: how many bytes the library may read and write (at most 20) */
  int32_t width;       /**< offset 4: the resolution's width */
  int32_t height;      /**< offset 8: the resolution's height */
  uint8_t offered;     /**< offset 12: VSK_DLG_... bits of the options offered */
  uint8_t reserved[5]; /**< offsets 13 to 17: not used */
  uint8_t ticked;      /**< offset 18: VSK_DLG_... bits of the ticked check boxes */
  uint8_t reserved2;   /**< offset 19: not used */
} vskGameSettings;

/** @brief Shows the modal dialog "Start game!": the display resolutions, "Double size",
 * "Full screen", "Music", "Sound fx", "Start!" (Return) and "Exit" (Escape, the close box).
 *
 * The host's controls are left as they were.
 * @param settings A vskGameSettings record (or at least as many bytes as its size field says).
 * @return VSK_TRUE for "Start!", VSK_FALSE otherwise: at once, without a dialog, when settings
 *   is NULL, when there is no display (SDL's dummy or offscreen video driver) or when the dialog
 *   cannot open.
 * @errors 1 when memory runs out.
 * @threads The program's main thread; it blocks until the dialog closes. */
VSK_API vskBool32 vskGamePrepareDlg(void* settings);

/** @brief The interface version, fixed for this family of hosts.
 * @return 0x0001: low byte the major version (1), high byte the minor version (0).
 * @errors None.
 * @threads Any thread. */
VSK_API uint16_t vskVersion(void);
/** @brief The version of the library loaded at run time (compare VSK_VERSION_MAJOR and the
 * other macros of vsk_version.h for the headers compiled against).
 * @param major Receives the major version; may be NULL.
 * @param minor Receives the minor version; may be NULL.
 * @param patch Receives the patch version; may be NULL.
 * @errors None.
 * @threads Any thread. */
VSK_API void vskGetLibraryVersion(int* major, int* minor, int* patch);
/** @brief Shows the about box "Game engine": the library's version and which optional parts
 * (image decoder, audio, sockets) this machine has, with OK and Help (Help opens the maker's
 * page, which the environment variable `VSK_MAKER_PAGE` may name instead). Without a display
 * the text goes to stderr. The game window opens it on Control+Shift+F1.
 * @param owner The game window (the box is then modal to it), or NULL; anything else counts as
 *   NULL.
 * @param instance Not used.
 * @param commandLine Not used.
 * @param show Not used.
 * @errors 1 when memory runs out.
 * @threads The program's main thread; it blocks until the box closes. */
VSK_API void vskVersionInfo(void* owner, void* instance, const char* commandLine, int32_t show);

#ifdef __cplusplus
}
#endif
#endif
