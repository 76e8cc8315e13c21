/* Part of <vsk/vsk.h>; include that header instead.
 *
 * Skinned user-interface controls shown inside the dialog rectangle of the game window:
 * labels, buttons, check boxes, edit fields, lists and drop-down lists. All controls of the
 * process form one list whose order is the drawing order (the last is on top). The game window
 * forwards its mouse, wheel, key and character events here; a host with a window of its own
 * calls the event entries itself with window coordinates. Results are read back with
 * vskUiGetValue; a host tells a button click in its mouse callback with vskUiGetControlXY.
 *
 * Every control keeps a rows buffer of its size that it paints itself into; vskUiDisplay
 * blends the visible ones onto the target. Deleting a control with vskDeleteObject removes it
 * from the list (a drop-down list takes its pop-up list along). The control layer owns its
 * controls, the default font, the skins and the icons, and destroys them when the library is
 * unloaded. */
#ifndef VSK_VSK_UI_H
#define VSK_VSK_UI_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of vskCreateUiControl. Kinds 4, 6, 9 and 0xFFFF make a control that draws nothing,
 * as does VSK_UI_MULTILABEL; any other kind creates nothing. */
#define VSK_UI_LABEL 1
#define VSK_UI_BUTTON 2
#define VSK_UI_CHECK 3   /* value 0 clear, 1 ticked */
#define VSK_UI_EDIT 5
#define VSK_UI_LIST 7    /* items are the lines of the text; value is the selected index */
#define VSK_UI_COMBO 8   /* drop-down list: items are the lines of its text */
#define VSK_UI_MULTILABEL 10

/* Keep-mask bits of vskCreateUiControl: keep the default left, top, width, height (the
 * default places a control below the previous one, as wide as the dialog rectangle and one
 * text line high). */
#define VSK_UI_KEEP_LEFT 1
#define VSK_UI_KEEP_TOP 2
#define VSK_UI_KEEP_WIDTH 4
#define VSK_UI_KEEP_HEIGHT 8
/* Keep-mask bits of vskUiSetPosition. */
#define VSK_UI_KEEP_POSITION 1
#define VSK_UI_KEEP_SIZE 2

/* The handle of the new control, 0 for a kind not listed above. Bit 0 of visible shows it.
 * text is 8-bit, in the library's code page (Windows-1251 unless VSK_CODEPAGE names another;
 * 65001 keeps UTF-8), as are the texts the controls give back. */
VSK_API vskHandle vskCreateUiControl(int32_t kind, int32_t id, const char* text, int32_t left,
                                     int32_t top, int32_t width, int32_t height, uint32_t visible,
                                     uint32_t keepMask);

/* The rectangle of the window the controls live in: control positions are relative to its
 * left and top. */
VSK_API vskBool8 vskUiSetDialogRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
VSK_API vskBool8 vskUiGetDialogRect(int32_t rect[4]);

/* Draws the visible controls, bottom first, onto target at the dialog rectangle moved by
 * (x, y); hosts call it each frame with (back buffer, 0, 0). */
VSK_API void vskUiDisplay(vskHandle target, int32_t x, int32_t y);

/* Event entries, in window (target-buffer) pixels. MouseDown is TRUE when a control was hit,
 * MouseUp when a control held the mouse capture. MouseScroll scrolls the list (or open
 * drop-down list) under the pointer by one line a notch, positive notches towards the top.
 * Characters below 256 are codes of the library's code page (as the game window types
 * them; in UTF-8, the bytes of a character in turn); larger ones are taken as UTF-16 units
 * and converted. */
VSK_API void vskUiMouseMove(int32_t x, int32_t y);
VSK_API vskBool32 vskUiMouseDown(int32_t x, int32_t y);
VSK_API vskBool32 vskUiMouseUp(int32_t x, int32_t y);
VSK_API void vskUiMouseScroll(int32_t notches);
VSK_API void vskUiKeyDown(int32_t key);
VSK_API void vskUiChar(int32_t character);

/* The control argument of these is a handle when byId is 0, otherwise a host identifier
 * naming the topmost control created with it. When there is no such control they fail with
 * last error 2; vskUiSetFont sets 2 for a handle that is no font, vskUiDisplay for a target
 * without pixels. No other export of this family sets a code. */
VSK_API int32_t vskUiGetValue(uint32_t control, uint32_t byId); /* -1 if no such control */
/* Additions of this library, for reading back what the player did:
 * vskUiGetText copies the control's text (what was typed into an edit field, the lines of a
 * list) into buffer, at most size - 1 bytes and a terminating 0, in the library's code page;
 * a text too long is cut at a character's start. It returns the length of the whole text in
 * bytes (so a host can tell it was cut, or pass size 0 to ask), -1 if no such control.
 * vskUiGetFocus tells which control has the keyboard focus: its identifier when wantId is
 * non-zero, else its handle; 0 when none has it. */
VSK_API int32_t vskUiGetText(uint32_t control, char* buffer, int32_t size, uint32_t byId);
VSK_API int32_t vskUiGetFocus(uint32_t wantId);
VSK_API vskBool32 vskUiSetValue(uint32_t control, int32_t value, uint32_t byId);
/* left, top, right, bottom relative to the dialog rectangle; right and bottom exclusive. */
VSK_API vskBool32 vskUiGetRect(uint32_t control, int32_t rect[4], uint32_t byId);
VSK_API vskBool32 vskUiSetPosition(uint32_t control, int32_t left, int32_t top, int32_t width,
                                   int32_t height, uint32_t keepMask, uint32_t byId);
VSK_API vskBool32 vskUiSandToBack(uint32_t control, uint32_t byId);   /* bottom of the z-order */
VSK_API vskBool32 vskUiBringToFront(uint32_t control, uint32_t byId); /* top of the z-order */
/* The topmost visible control at the dialog-relative point: its identifier when wantId is
 * non-zero, else its handle; -1 if none. */
VSK_API int32_t vskUiGetControlXY(int32_t x, int32_t y, uint32_t wantId);

/* Makes font the controls' font (the library then owns it: vskDeleteObject refuses it while
 * it is in use); with deleteOld the previous one is deleted, else it is the host's again.
 * FALSE and no change when font is no font. The library's default font, the skin picture and
 * the icon list are never the host's to delete. */
VSK_API vskBool32 vskUiSetFont(vskHandle font, uint32_t deleteOld);
/* The colour scheme. Buttons take the face colour (lighter bevels, darker when pressed) and a
 * shadow-coloured outline, boxes the window colour; captions use text (brighter when focused,
 * dimmer when pressed), boxes window text, selected list rows highlight and highlight text.
 * greyText is accepted and not used. Returns 1. */
VSK_API vskBool8 vskUiSetColor(tRGBA face, tRGBA text, tRGBA window, tRGBA windowText,
                               tRGBA shadow, tRGBA greyText, tRGBA highlight, tRGBA highlightText);
/* Size of the arrow icons of drop-down lists (16 at start); sizes outside 1..1024 are ignored.
 * Returns 1. */
VSK_API vskBool8 vskUiSetIconSize(int32_t size);
/* The milliseconds the controls time themselves by (the edit caret's blink); the platform's
 * tick count at start, and again after a null source. A host running on a clock of its own (a
 * scripted, virtual-time run) hands its clock in, so what the controls show follows it. */
VSK_API void vskUiSetTickSource(uint32_t (*source)(void));

#ifdef __cplusplus
}
#endif
#endif
