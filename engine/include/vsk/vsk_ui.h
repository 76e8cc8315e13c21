/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_UI_H
#define VSK_VSK_UI_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/** @file vsk_ui.h
 * @brief Skinned user-interface controls shown inside the dialog rectangle of the game window:
 * labels, buttons, check boxes, edit fields, lists and drop-down lists.
 *
 * All controls of the process form one list whose order is the drawing order (the last is on
 * top). The game window forwards its mouse, wheel, key and character events here; a host with
 * a window of its own calls the event entries itself with window coordinates. Results are read
 * back with vskUiGetValue() and vskUiGetText(); a host tells a button click in its mouse
 * callback with vskUiGetControlXY().
 *
 * Every control keeps a rows buffer of its size that it paints itself into; vskUiDisplay()
 * blends the visible ones onto the target. Deleting a control with vskDeleteObject() removes it
 * from the list (a drop-down list takes its pop-up list along). The control layer owns its
 * controls, the default font, the skins and the icons, and destroys them when the library is
 * unloaded.
 *
 * Texts (captions, the lines of lists, what is typed) are 8-bit in the library's code page
 * (see vskSetCodePage()), and so are the texts the controls give back.
 *
 * Naming a control: the control argument of the exports that take one is a handle when byId
 * is 0, otherwise a host identifier naming the topmost control created with it.
 *
 * Last errors: the exports that name a control set 2 when there is no such control;
 * vskCreateUiControl() sets 3 for an unknown kind, vskUiSetFont() 2 for a handle that is no
 * font, vskUiDisplay() 2 for a target without pixels. Any of them sets 1 when memory runs out.
 *
 * Threads: any thread; every export runs under the library's object lock. The game window
 * calls the event entries on its own thread, so a host that drives the controls from another
 * thread shares them with the window's events. */

/** @name Kinds of vskCreateUiControl()
 * Kinds 4, 6, 9 and 0xFFFF make a control that draws nothing, as does VSK_UI_MULTILABEL; any
 * other kind creates nothing.
 * @{ */
#define VSK_UI_LABEL 1      /**< a line of text */
#define VSK_UI_BUTTON 2     /**< a push button; a click is a press and release over it */
#define VSK_UI_CHECK 3      /**< a check box: value 0 clear, 1 ticked */
#define VSK_UI_EDIT 5       /**< a one-line edit field; the text is what was typed */
#define VSK_UI_LIST 7       /**< a list: items are the lines of the text; value is the selected index */
#define VSK_UI_COMBO 8      /**< a drop-down list: items are the lines of its text; value the selected index */
#define VSK_UI_MULTILABEL 10 /**< accepted, draws nothing */
/** @} */

/** @name Keep-mask bits of vskCreateUiControl()
 * A set bit keeps the default instead of the argument: the default places a control below the
 * previous one, as wide as the dialog rectangle and one text line high.
 * @{ */
#define VSK_UI_KEEP_LEFT 1   /**< keep the default left */
#define VSK_UI_KEEP_TOP 2    /**< keep the default top */
#define VSK_UI_KEEP_WIDTH 4  /**< keep the default width */
#define VSK_UI_KEEP_HEIGHT 8 /**< keep the default height */
/** @} */
/** @name Keep-mask bits of vskUiSetPosition()
 * @{ */
#define VSK_UI_KEEP_POSITION 1 /**< leave left and top as they are */
#define VSK_UI_KEEP_SIZE 2     /**< leave width and height as they are */
/** @} */

/** @brief Makes a control and puts it on top of the list.
 * @param kind One of the VSK_UI_... kinds.
 * @param id The host's identifier, for the exports that name controls by identifier.
 * @param text The caption, or the items one per line for lists; NULL is empty.
 * @param left The left edge, relative to the dialog rectangle.
 * @param top The top edge, relative to the dialog rectangle.
 * @param width The width in pixels.
 * @param height The height in pixels.
 * @param visible Bit 0: shown (drawn and hit) from the start.
 * @param keepMask VSK_UI_KEEP_... bits of the arguments left at their default.
 * @return The new control's handle, or 0.
 * @errors 3 for a kind not listed above; 1 when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateUiControl(int32_t kind, int32_t id, const char* text, int32_t left,
                                     int32_t top, int32_t width, int32_t height, uint32_t visible,
                                     uint32_t keepMask);

/** @brief Sets the rectangle of the window the controls live in; control positions are
 * relative to its left and top.
 * @param left The left edge in window pixels.
 * @param top The top edge.
 * @param right The right edge.
 * @param bottom The bottom edge.
 * @return 1.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskUiSetDialogRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
/** @brief Reads the dialog rectangle.
 * @param rect Receives left, top, right and bottom.
 * @return 1, or 0 when rect is NULL.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskUiGetDialogRect(int32_t rect[4]);

/** @brief Draws the visible controls, bottom first, onto a target at the dialog rectangle
 * moved by (x, y); hosts call it each frame with (back buffer, 0, 0), after their own drawing.
 * @param target A solid or rows buffer.
 * @param x Added to the dialog rectangle's left.
 * @param y Added to the dialog rectangle's top.
 * @errors 2 when target is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API void vskUiDisplay(vskHandle target, int32_t x, int32_t y);

/** @name Event entries
 * In window (target-buffer) pixels. The game window calls them itself; a host with a window of
 * its own calls them from its event handling.
 * @{ */

/** @brief The pointer moved: updates which control is under it (and a held drag).
 * @param x The pointer's column in window pixels.
 * @param y The pointer's row in window pixels.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API void vskUiMouseMove(int32_t x, int32_t y);
/** @brief The left button went down: the control under the pointer takes the focus and the
 * mouse capture; a press outside every control takes the focus away.
 * @param x The pointer's column in window pixels.
 * @param y The pointer's row in window pixels.
 * @return VSK_TRUE when a control was hit.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiMouseDown(int32_t x, int32_t y);
/** @brief The left button went up: the control holding the capture takes the release (a
 * button or check box acts when it is over itself).
 * @param x The pointer's column in window pixels.
 * @param y The pointer's row in window pixels.
 * @return VSK_TRUE when a control held the mouse capture.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiMouseUp(int32_t x, int32_t y);
/** @brief The wheel turned: scrolls the list (or open drop-down list) under the pointer.
 * @param notches Lines to scroll, one a notch; positive towards the top.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API void vskUiMouseScroll(int32_t notches);
/** @brief A key went down: Tab (9) moves the focus to the next control; other keys go to the
 * focused control (arrows move a list's choice, Home, End and Delete edit a field...).
 * @param key The virtual-key code.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API void vskUiKeyDown(int32_t key);
/** @brief A character was typed: the focused control takes it (an edit field inserts it;
 * Backspace, 8, erases a character).
 * @param character Below 256: a code of the library's code page, as the game window types it
 *   (in UTF-8, the bytes of a character in turn); larger: a UTF-16 unit, converted to the code
 *   page.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API void vskUiChar(int32_t character);
/** @} */

/** @name Reading and changing controls
 * @{ */

/** @brief A control's value: a check box's state, a list's selected index.
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param byId Non-zero: control is an identifier.
 * @return The value, or -1 when there is no such control.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskUiGetValue(uint32_t control, uint32_t byId);
/** @brief Copies a control's text (what was typed into an edit field, the lines of a list).
 *
 * At most size - 1 bytes and a terminating 0 are written, in the library's code page; a text
 * too long is cut at a character's start.
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param buffer Receives the text; may be NULL when size is 0.
 * @param size The buffer's size in bytes; 0 asks for the length only.
 * @param byId Non-zero: control is an identifier.
 * @return The length in bytes of the whole text (so a host can tell it was cut), or -1 when
 *   there is no such control.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskUiGetText(uint32_t control, char* buffer, int32_t size, uint32_t byId);
/** @brief Which control has the keyboard focus (a host's arrow keys are its own while none
 * has).
 * @param wantId Non-zero: the answer is the control's identifier, else its handle.
 * @return The identifier or handle, or 0 when no control has the focus.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskUiGetFocus(uint32_t wantId);
/** @brief Sets a control's value (ticks a check box, selects a list item).
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param value The value.
 * @param byId Non-zero: control is an identifier.
 * @return VSK_TRUE, or VSK_FALSE when there is no such control.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiSetValue(uint32_t control, int32_t value, uint32_t byId);
/** @brief A control's rectangle, relative to the dialog rectangle.
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param rect Receives left, top, right and bottom (right and bottom exclusive).
 * @param byId Non-zero: control is an identifier.
 * @return VSK_TRUE, or VSK_FALSE when there is no such control or rect is NULL.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiGetRect(uint32_t control, int32_t rect[4], uint32_t byId);
/** @brief Moves or resizes a control.
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param left The new left, relative to the dialog rectangle.
 * @param top The new top.
 * @param width The new width.
 * @param height The new height.
 * @param keepMask VSK_UI_KEEP_POSITION and VSK_UI_KEEP_SIZE bits of what is left as it is.
 * @param byId Non-zero: control is an identifier.
 * @return VSK_TRUE, or VSK_FALSE when there is no such control.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiSetPosition(uint32_t control, int32_t left, int32_t top, int32_t width,
                                   int32_t height, uint32_t keepMask, uint32_t byId);
/** @brief Moves a control to the bottom of the drawing order.
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param byId Non-zero: control is an identifier.
 * @return VSK_TRUE, or VSK_FALSE when there is no such control.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiSandToBack(uint32_t control, uint32_t byId);
/** @brief Moves a control to the top of the drawing order.
 * @param control The control's handle, or its identifier when byId is non-zero.
 * @param byId Non-zero: control is an identifier.
 * @return VSK_TRUE, or VSK_FALSE when there is no such control.
 * @errors 2 when there is no such control.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiBringToFront(uint32_t control, uint32_t byId);
/** @brief The topmost visible control at a point, as a mouse callback asks which button was
 * clicked.
 * @param x The point's column, relative to the dialog rectangle.
 * @param y The point's row, relative to the dialog rectangle.
 * @param wantId Non-zero: the answer is the control's identifier, else its handle.
 * @return The identifier or handle, or -1 when no visible control is there.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskUiGetControlXY(int32_t x, int32_t y, uint32_t wantId);
/** @} */

/** @name Look
 * @{ */

/** @brief Makes a font the controls' font.
 *
 * The library then owns it: vskDeleteObject() refuses the controls' font while it is in use
 * (the library's default font at start). The skin picture and the icon list are never the
 * host's to delete.
 * @param font The font.
 * @param deleteOld Non-zero: the previous font is deleted; 0: it is no longer the library's
 *   and may be deleted like any font.
 * @return VSK_TRUE, or VSK_FALSE with no change when font is no font (or a font owned
 *   elsewhere).
 * @errors 2 when font is no font or is owned elsewhere.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskUiSetFont(vskHandle font, uint32_t deleteOld);
/** @brief Sets the colour scheme.
 *
 * Buttons take the face colour (lighter bevels, darker when pressed) and a shadow-coloured
 * outline, boxes the window colour; captions use text (brighter when focused, dimmer when
 * pressed), boxes window text, selected list rows highlight and highlight text.
 * @param face Button faces.
 * @param text Captions.
 * @param window Box backgrounds (edit fields, lists).
 * @param windowText Text in boxes.
 * @param shadow Button outlines.
 * @param greyText Accepted and not used.
 * @param highlight Selected list rows (drawn opaque).
 * @param highlightText Text of selected list rows.
 * @return 1.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskUiSetColor(tRGBA face, tRGBA text, tRGBA window, tRGBA windowText,
                               tRGBA shadow, tRGBA greyText, tRGBA highlight, tRGBA highlightText);
/** @brief Sets the size of the arrow icons of drop-down lists (16 at start).
 * @param size 1 to 1024; other sizes are ignored.
 * @return 1.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskUiSetIconSize(int32_t size);
/** @brief Sets the clock the controls time themselves by (the edit caret's blink).
 *
 * The platform's tick count at start, and again after a null source. A host running on a clock
 * of its own (a scripted, virtual-time run) hands its clock in, so what the controls show
 * follows it.
 * @param source A function returning milliseconds, or NULL for the platform's clock. It is
 *   called on the thread that draws the controls.
 * @errors 1 only when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API void vskUiSetTickSource(uint32_t (*source)(void));
/** @} */

#ifdef __cplusplus
}
#endif
#endif
