/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_CORE_H
#define VSK_VSK_CORE_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/** @file vsk_core.h
 * @brief The core: the last error, object handles and named values, pixel buffers, drawing and
 * pixel access, image loading, buffer lists, code pages, fonts and text.
 *
 * Every object a host can name is registered in one process-wide table and named by a 32-bit
 * handle; a new object gets the lowest free handle, and a deleted object's handle is free again
 * (so a stale handle may come to name a newer object). vskDeleteObject() destroys any object.
 *
 * Last errors of this family: every export that takes a handle sets 2 when it names no object
 * of the kind it needs (vskIsValidHandle() excepted); the image loaders set 5 or 1 for a file
 * they cannot load; each function names its other codes.
 *
 * Threads: every export of this file may be called from any thread, the host's and the network
 * callbacks' alike; each call runs under the library's object lock, so calls on the same
 * objects never interleave. What an export hands back (a row address, a glyph measurement) is
 * only as current as the object it came from. */

struct SDL_Surface;
struct SDL_Renderer;

/** @name Last error
 * @{ */

/** @brief The calling thread's last-error code, set by the last failing export on this thread.
 * @return 0 when no export on this thread has failed (or after vskSetLastError(0)); else one of
 *   the codes listed in vsk.h.
 * @errors None.
 * @threads Any thread; each thread has its own code. */
VSK_API uint32_t vskGetLastError(void);
/** @brief Sets the calling thread's last-error code, typically to 0 before a call whose failure
 * the host wants to tell apart.
 * @param code The new code.
 * @errors None.
 * @threads Any thread; each thread has its own code. */
VSK_API void vskSetLastError(uint32_t code);
/** @} */

/** @name Objects and named values
 * Any object can hold named 32-bit integers, the names compared byte for byte.
 * @{ */

/** @brief Tells whether a handle names a live object.
 * @param handle Any number.
 * @return VSK_TRUE when an object has this handle, else VSK_FALSE.
 * @errors None, even for a dead handle.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskIsValidHandle(vskHandle handle);
/** @brief The kind of the object a handle names.
 * @param handle The object.
 * @return 0 plain object (also UI controls and skins), 1 solid buffer, 2 rows buffer, 3 fast
 *   buffer, 0xF0 list, 0xF1 font, 0xF3 server, 0xF4 connection; 0xFFFF for a dead handle.
 * @errors 2 when the handle is dead.
 * @threads Any thread; under the object lock. */
VSK_API uint16_t vskGetObjectType(vskHandle handle);
/** @brief Destroys any object and frees its handle.
 *
 * An object owned by another (a list's buffer, a font's glyph list, the window's back buffer,
 * the controls' font while in use) is refused: delete it through its owner. Deleting a control
 * removes it from the control list; deleting a server or connection closes it (vsk_net.h).
 * @param handle The object.
 * @return 1 when the object was destroyed, 0 otherwise.
 * @errors 2 when the handle is dead or the object has an owner.
 * @threads Any thread, network callbacks included; under the object lock. */
VSK_API vskBool8 vskDeleteObject(vskHandle handle);
/** @brief Stores a named integer on an object, replacing a value of the same name.
 * @param handle The object.
 * @param name The value's name (NULL is the empty name).
 * @param value The value.
 * @return VSK_TRUE when stored, VSK_FALSE for a dead handle.
 * @errors 2 when the handle is dead.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetValue(vskHandle handle, const char* name, int32_t value);
/** @brief Reads a named integer of an object.
 * @param handle The object.
 * @param name The value's name (NULL is the empty name).
 * @return The value; -1 when the object has no value of that name or the handle is dead (tell
 *   these from a stored -1 with vskGetValueType()).
 * @errors 2 when the handle is dead.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskGetValue(vskHandle handle, const char* name);
/** @brief The type of a named value.
 * @param handle The object.
 * @param name The value's name (NULL is the empty name).
 * @return 1 (an integer, the only type stored) when the value exists, 0 when it does not or the
 *   handle is dead.
 * @errors 2 when the handle is dead.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskGetValueType(vskHandle handle, const char* name);
/** @brief Removes one named value from an object.
 * @param handle The object.
 * @param name The value's name (NULL is the empty name).
 * @return VSK_TRUE when the value existed and was removed, else VSK_FALSE.
 * @errors 2 when the handle is dead.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskReleaseValue(vskHandle handle, const char* name);
/** @brief Removes every named value from an object.
 * @param handle The object.
 * @return VSK_TRUE, or VSK_FALSE for a dead handle.
 * @errors 2 when the handle is dead.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskReleaseAllValues(vskHandle handle);
/** @} */

/** @name Buffers
 * A buffer is a picture of tRGBA pixels, rows from the top. Three kinds: solid (one pixel
 * block, the kind the window and the presentation exports need), rows (one allocation per
 * row) and fast (a read-only run-length copy that draws quickly). Sizes are taken as 16 bits;
 * new pixels are transparent black. A buffer holds at most 2^28 pixels (1 GiB, 16384 x 16384).
 * @{ */

/** @brief Makes a colour from its channels.
 * @param blue The blue channel (its low byte is used).
 * @param green The green channel (low byte).
 * @param red The red channel (low byte).
 * @param alpha The alpha channel (low byte): 0 transparent, 255 opaque.
 * @return The colour.
 * @errors None.
 * @threads Any thread; touches no object. */
VSK_API tRGBA vskRGBA(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha);
/** @brief Makes a solid buffer (one block of pixels), all transparent black.
 * @param width The width in pixels (low 16 bits).
 * @param height The height in pixels (low 16 bits).
 * @return The new buffer's handle, or 0.
 * @errors 1 when the size is larger than a buffer can hold or memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateSolidBuffer(int32_t width, int32_t height);
/** @brief Makes a rows buffer (one allocation per row), all transparent black.
 * @param width The width in pixels (low 16 bits).
 * @param height The height in pixels (low 16 bits).
 * @return The new buffer's handle, or 0.
 * @errors 1 when the size is larger than a buffer can hold or memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateRowsBuffer(int32_t width, int32_t height);
/** @brief Makes a fast buffer: a read-only run-length copy of a picture that draws with skips,
 * copies and blends. Partial alpha is kept.
 * @param source A solid or rows buffer; it is left as it is.
 * @return The new buffer's handle, or 0.
 * @errors 2 when source is no buffer with pixels; 1 when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateFastBuffer(vskHandle source);
/** @brief Makes a fast buffer whose pixels are reduced to transparent and opaque, so it draws
 * with plain skips and copies only.
 * @param source A solid or rows buffer; it is left as it is.
 * @param alphaThreshold Pixels of alpha below it become transparent, the rest opaque; 0 keeps
 *   partial alpha exactly as vskCreateFastBuffer() does; values above 255 count as 255.
 * @return The new buffer's handle, or 0.
 * @errors 2 when source is no buffer with pixels; 1 when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateFastBufferOptimize(vskHandle source, uint32_t alphaThreshold);
/** @brief Destroys an object as vskDeleteObject() does (any kind, not only buffers).
 * @param handle The object.
 * @return VSK_TRUE when it was destroyed, else VSK_FALSE.
 * @errors 2 when the handle is dead or the object has an owner.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskDeleteBuffer(vskHandle handle);
/** @brief The size of a buffer.
 * @param handle The buffer (any kind).
 * @param size Receives width and height; may be NULL to test the handle only.
 * @return VSK_TRUE, or VSK_FALSE when the handle is no buffer.
 * @errors 2 when the handle is no buffer.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskGetBufferSize(vskHandle handle, int32_t size[2]);
/** @brief Copies source's pixels, alpha included, onto target with its top-left corner at
 * (x, y), clipped to the target.
 * @param target A solid or rows buffer.
 * @param source A solid or rows buffer.
 * @param x Where the source's left edge goes on the target.
 * @param y Where the source's top edge goes on the target.
 * @return 1, or 0 when either buffer has no pixels.
 * @errors 2 when either handle is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskCopyBuffer(vskHandle target, vskHandle source, int32_t x, int32_t y);
/** @} */

/** @name Drawing
 * Blended draws keep the target's alpha; a fast source decodes itself (its opaque runs are
 * copied with their alpha). Targets must have pixels (solid or rows); everything is clipped to
 * the target. All coordinates are pixels, (0, 0) at the top left, y growing downwards.
 * @{ */

/** @brief Draws source onto target, blended by the source's alpha.
 * @param target A solid or rows buffer.
 * @param source Any buffer.
 * @param x Where the source's left edge goes on the target.
 * @param y Where the source's top edge goes on the target.
 * @return 1, or 0 when a handle is refused.
 * @errors 2 when target is no buffer with pixels or source is no buffer.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskDrawBuffer(vskHandle target, vskHandle source, int32_t x, int32_t y);
/** @brief Draws a rectangle of source onto target, blended by the source's alpha.
 * @param target A solid or rows buffer.
 * @param source Any buffer.
 * @param left The rectangle's left column in the source (inclusive).
 * @param top The rectangle's top row in the source (inclusive).
 * @param right The rectangle's right column (inclusive); the rectangle is clipped to the source.
 * @param bottom The rectangle's bottom row (inclusive).
 * @param x Where the rectangle's left edge goes on the target.
 * @param y Where the rectangle's top edge goes on the target.
 * @return 1, or 0 when a handle is refused.
 * @errors 2 when target is no buffer with pixels or source is no buffer.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskDrawBufferRect(vskHandle target, vskHandle source, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom, int32_t x, int32_t y);
/** @brief Paints one colour through the source's alpha onto target: the source's shape as a
 * shadow, glow or highlight.
 * @param target A solid or rows buffer.
 * @param source A solid or rows buffer whose alpha is the shape.
 * @param x Where the source's left edge goes on the target.
 * @param y Where the source's top edge goes on the target.
 * @param colour The colour's blue, green and red; its alpha is not used (the shape's alpha
 *   blends it).
 * @return VSK_TRUE, or VSK_FALSE when a handle is refused.
 * @errors 2 when either handle is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskDrawBufferMask(vskHandle target, vskHandle source, int32_t x, int32_t y,
                                    tRGBA colour);
/** @brief Fills the rectangle between two corners with a colour, blended by its alpha (alpha
 * 255 writes it as it is, alpha 0 changes nothing). The corners may come in either order; the
 * rectangle takes the smaller column and row and stops before the larger ones.
 * @param buffer A solid or rows buffer.
 * @param x1 One corner's column.
 * @param y1 One corner's row.
 * @param x2 The other corner's column.
 * @param y2 The other corner's row.
 * @param colour The colour.
 * @return VSK_TRUE when something was filled; VSK_FALSE, without a last error, when the
 *   rectangle is empty or wholly outside the buffer.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskFillRect(vskHandle buffer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              tRGBA colour);
/** @brief Rescales a buffer's picture in place to a new size.
 * @param buffer A solid or rows buffer.
 * @param width The new width, 1 to 65535.
 * @param height The new height, 1 to 65535.
 * @param mode 0 nearest pixel, 1 smooth.
 * @return VSK_TRUE, or VSK_FALSE with the picture kept.
 * @errors 2 when buffer is no buffer with pixels; 3 for a size or mode outside those above; 1
 *   for a size beyond what a buffer can hold.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskScaleBufer(vskHandle buffer, int32_t width, int32_t height, int32_t mode);
/** @brief Turns a buffer's picture clockwise (on screen) about a pivot.
 *
 * The buffer becomes the bounding box of the turned picture (uncovered pixels transparent) and
 * the pivot is moved to its place in it, so drawing at (x - pivotX, y - pivotY) keeps the pivot
 * at (x, y).
 * @param buffer A solid or rows buffer.
 * @param pivotX In: the pivot's column; out: its column in the turned picture.
 * @param pivotY In: the pivot's row; out: its row in the turned picture.
 * @param degrees The angle, clockwise; any finite value.
 * @param mode 0 nearest pixel, 1 smooth.
 * @return VSK_TRUE, or VSK_FALSE with the picture kept.
 * @errors 2 when buffer is no buffer with pixels; 3 for a null pivot, another mode or an angle
 *   that is not finite; 1 when the turned picture is larger than a buffer can hold.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskRotateBuffer(vskHandle buffer, int32_t* pivotX, int32_t* pivotY,
                                  float degrees, int32_t mode);
/** @brief Shows a solid buffer on an SDL renderer at its own size.
 * @param dc The renderer (in place of a device context).
 * @param buffer A solid buffer.
 * @param x Where its left edge goes on the renderer's target.
 * @param y Where its top edge goes.
 * @return VSK_TRUE, or VSK_FALSE.
 * @errors 2 when buffer is no solid buffer or dc is NULL; 1 when SDL refuses the copy.
 * @threads The renderer's thread (SDL's rule), which must be the only one using the renderer. */
VSK_API vskBool32 vskRenderBuffer2dc(struct SDL_Renderer* dc, vskHandle buffer, int32_t x,
                                     int32_t y);
/** @brief Shows a solid buffer on an SDL renderer scaled to a rectangle.
 * @param dc The renderer.
 * @param buffer A solid buffer.
 * @param x The rectangle's left edge on the renderer's target.
 * @param y The rectangle's top edge.
 * @param width The rectangle's width.
 * @param height The rectangle's height.
 * @param smooth Low byte non-zero: smooth (linear) scaling; 0 nearest pixel.
 * @return VSK_TRUE, or VSK_FALSE.
 * @errors 2 when buffer is no solid buffer or dc is NULL; 1 when SDL refuses the copy.
 * @threads The renderer's thread (SDL's rule). */
VSK_API vskBool32 vskScaleBuffer2dc(struct SDL_Renderer* dc, vskHandle buffer, int32_t x,
                                    int32_t y, int32_t width, int32_t height, uint32_t smooth);
/** @} */

/** @name Pixels
 * Outside the buffer, setters return VSK_FALSE and getters 0, without a last error.
 * @{ */

/** @brief Sets the alpha of every pixel of a buffer.
 * @param buffer A solid or rows buffer.
 * @param alpha The alpha (low byte).
 * @return 1, or 0 when the handle is refused.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskSetAlpha(vskHandle buffer, uint32_t alpha);
/** @brief Sets the alpha of the pixels of one colour (a colour key).
 * @param buffer A solid or rows buffer.
 * @param key The colour as 0x00RRGGBB; the pixels whose blue, green and red equal it change.
 * @param alpha Their new alpha (low byte).
 * @return 1, or 0 when the handle is refused.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskSetColorAlpha(vskHandle buffer, uint32_t key, uint32_t alpha);
/** @brief Sets a pixel's blue, green and red, keeping its alpha.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @param colour The colour; its alpha is not used.
 * @return VSK_TRUE, or VSK_FALSE outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetPixelColor(vskHandle buffer, int32_t x, int32_t y, tRGBA colour);
/** @brief Sets a pixel to a colour, alpha included.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @param colour The colour.
 * @return VSK_TRUE, or VSK_FALSE outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetPixelColorA(vskHandle buffer, int32_t x, int32_t y, tRGBA colour);
/** @brief Sets a pixel's red channel.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @param value The red value (low byte).
 * @return VSK_TRUE, or VSK_FALSE outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetPixelR(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
/** @brief Sets a pixel's green channel.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @param value The green value (low byte).
 * @return VSK_TRUE, or VSK_FALSE outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetPixelG(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
/** @brief Sets a pixel's blue channel.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @param value The blue value (low byte).
 * @return VSK_TRUE, or VSK_FALSE outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetPixelB(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
/** @brief Sets a pixel's alpha.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @param value The alpha (low byte).
 * @return VSK_TRUE, or VSK_FALSE outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskSetPixelA(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
/** @brief A pixel's blue, green and red.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @return The colour with alpha 0; all 0 outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API tRGBA vskGetPixelColor(vskHandle buffer, int32_t x, int32_t y);
/** @brief A pixel's colour, alpha included.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @return The colour; all 0 outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API tRGBA vskGetPixelColorA(vskHandle buffer, int32_t x, int32_t y);
/** @brief A pixel's red channel.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @return 0 to 255; 0 outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API uint32_t vskGetPixelR(vskHandle buffer, int32_t x, int32_t y);
/** @brief A pixel's green channel.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @return 0 to 255; 0 outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API uint32_t vskGetPixelG(vskHandle buffer, int32_t x, int32_t y);
/** @brief A pixel's blue channel.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @return 0 to 255; 0 outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API uint32_t vskGetPixelB(vskHandle buffer, int32_t x, int32_t y);
/** @brief A pixel's alpha.
 * @param buffer A solid or rows buffer.
 * @param x The column.
 * @param y The row.
 * @return 0 to 255; 0 outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API uint32_t vskGetPixelA(vskHandle buffer, int32_t x, int32_t y);
/** @brief The address of one row of pixels, for reading and writing them directly.
 *
 * A row holds width pixels; in a solid buffer the rows follow each other, so row 0's address
 * reaches the whole picture. The address stays valid until the buffer is resized, loaded,
 * scaled, turned or deleted.
 * @param buffer A solid or rows buffer.
 * @param line The row, 0 at the top.
 * @return The row's first pixel, or NULL outside the buffer or for a refused handle.
 * @errors 2 when buffer is no buffer with pixels.
 * @threads Any thread; the look-up runs under the object lock, but access through the address
 *   does not: keep other threads from changing or deleting the buffer meanwhile. */
VSK_API tRGBA* vskGetScanline(vskHandle buffer, int32_t line);
/** @} */

/** @name Image loading
 * Solid and rows buffers are loaded and resized to the picture; fast buffers are refused.
 * File names are 8-bit, in the library's code page (see vskSetCodePage()); a name is tried as
 * given first, then read in the code page, case-insensitively either way. Picture files are
 * decoded up to 3,145,728 pixels (2048 x 1536): a file whose header claims more is refused
 * before it is decoded (error 1), one whose header states no size is not decoded at all
 * (error 5).
 * @{ */

/** @brief Copies an SDL surface into a buffer, alpha set to 255.
 * @param buffer A solid or rows buffer; resized to the surface.
 * @param bitmap The surface (any pixel format SDL converts).
 * @return 1, or 0 with the buffer unchanged.
 * @errors 2 when buffer is no buffer with pixels or bitmap is NULL; 1 when the surface is larger
 *   than a buffer can hold or cannot be converted.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskLoadFromBitmap(vskHandle buffer, struct SDL_Surface* bitmap);
/** @brief Loads a picture file into a buffer, alpha set to 255.
 * @param buffer A solid or rows buffer; resized to the picture.
 * @param fileName The file (BMP, PNG, JPEG, GIF...).
 * @return 1 even when the file cannot be read: the buffer is then 0 x 0 and the error is set.
 *   0 only for a refused handle.
 * @errors 2 when buffer is no buffer with pixels; 5 for a missing, unreadable or undecodable
 *   file; 1 for a picture larger than a buffer can hold.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskLoadFromBitmapFile(vskHandle buffer, const char* fileName);
/** @brief Loads a picture file into a buffer with its own alpha.
 * @param buffer A solid or rows buffer; resized to the picture.
 * @param fileName The file (PNG, JPEG, GIF, BMP...).
 * @return 1, or 0 with the buffer unchanged.
 * @errors 2 when buffer is no buffer with pixels; 5 for a missing, unreadable or undecodable
 *   file; 1 for a picture larger than a buffer can hold.
 * @threads Any thread; under the object lock. */
VSK_API vskBool8 vskLoadFromImageFile(vskHandle buffer, const char* fileName);
/** @} */

/** @name Buffer lists
 * A list owns its buffers: deleting the list deletes them, and vskDeleteObject() refuses them.
 * A buffer belongs to one list at most. Lists are how sprite sheets are cut into frames.
 * @{ */

/** @brief Makes an empty list.
 * @return The list's handle, or 0.
 * @errors 1 when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateList(void);
/** @brief Appends a buffer to a list, which then owns it.
 * @param list The list.
 * @param buffer Any buffer not owned yet.
 * @return The buffer's index in the list, or -1.
 * @errors 2 when list is no list, buffer is no buffer, or the buffer is already owned.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskListAdd(vskHandle list, vskHandle buffer);
/** @brief Cuts a picture into cells, left to right and top to bottom, and appends each cell
 * as a new buffer. Cells that would reach past the picture are left out.
 * @param list The list.
 * @param source A solid or rows buffer; it is left as it is.
 * @param cellWidth The cells' width (low 16 bits).
 * @param cellHeight The cells' height (low 16 bits).
 * @param kind The new buffers' kind: 1 solid, 2 rows.
 * @return Always VSK_TRUE: failures are told by the last error only.
 * @errors 2 when list is no list or source no buffer with pixels; 3 for a zero cell size or
 *   another kind (nothing is added); 1 when memory runs out part-way.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskListCropAndAdd(vskHandle list, vskHandle source, int32_t cellWidth,
                                    int32_t cellHeight, int32_t kind);
/** @brief The number of buffers in a list.
 * @param list The list.
 * @return The count, or -1 when list is no list.
 * @errors 2 when list is no list.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskListCount(vskHandle list);
/** @brief Takes one buffer out of a list; the later ones move up by one.
 * @param list The list.
 * @param index The buffer's index.
 * @param free Low byte non-zero: the buffer is deleted; 0: it is the host's again.
 * @return VSK_TRUE, or VSK_FALSE.
 * @errors 2 when list is no list; 4 when index is outside it.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskListDelete(vskHandle list, int32_t index, uint32_t free);
/** @brief Empties a list.
 * @param list The list.
 * @param release Non-zero: the buffers are deleted; 0: they are the host's again.
 * @return VSK_TRUE, or VSK_FALSE when list is no list.
 * @errors 2 when list is no list.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskListClear(vskHandle list, int32_t release);
/** @brief Draws one buffer of a list as vskDrawBuffer() does.
 * @param list The list.
 * @param target A solid or rows buffer.
 * @param x Where the buffer's left edge goes on the target.
 * @param y Where its top edge goes.
 * @param index The buffer's index in the list.
 * @return VSK_TRUE, or VSK_FALSE.
 * @errors 2 when list is no list or target no buffer with pixels; 4 when index is outside
 *   the list.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskListDraw(vskHandle list, vskHandle target, int32_t x, int32_t y,
                              int32_t index);
/** @brief The handle of one buffer of a list (still owned by the list).
 * @param list The list.
 * @param index The buffer's index.
 * @return The buffer's handle, or 0 when index is outside the list.
 * @errors 2 when list is no list; none for an index outside it.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle VskListGetBuffer(vskHandle list, int32_t index);
/** @} */

/** @name Code pages, fonts and text
 * Texts and file names are 8-bit strings in the library's code page: Windows-1251 unless the
 * host sets another with vskSetCodePage() or, when it never does, the environment variable
 * `VSK_CODEPAGE` names one. In 65001 (UTF-8) fonts of the default character set measure and
 * draw a character (a whole UTF-8 sequence) at a time, rendering characters beyond Latin-1 when
 * first met; edit fields type and erase whole characters; the window types a character's bytes
 * in turn. The exports that take or give texts: vskTextOut(), vskTextOutEx(),
 * vskGetTextWidth(), vskGetTextHeight(), vskCreateFont() (the face name),
 * vskCreateUiControl(), vskUiGetText(), vskUiChar(), vskGetChar(), and every file name
 * (vskLoadFromBitmapFile(), vskLoadFromImageFile(), vskMMLoadSound()).
 * @{ */

/** @brief Sets the code page of the texts and file names the host passes and gets back.
 *
 * May be the first call of the program and may be made again at any time between frames.
 * Fonts of the default character set (1), the controls' own font among them, render their
 * glyphs again in the new page; fonts of a named character set keep theirs. Texts the
 * controls already hold are kept byte for byte.
 * @param page 1251 (Cyrillic, the default), 1252 (Western), 28591 (Latin-1), 20127 (ASCII) or
 *   65001 (UTF-8).
 * @return VSK_TRUE when the page is in force, VSK_FALSE (nothing changed) for another page.
 * @errors 3 for a page not listed above.
 * @threads Any thread; under the object lock, so no text is measured or drawn half in one
 *   page and half in the other. */
VSK_API vskBool32 vskSetCodePage(uint32_t page);
/** @brief The code page in force: the one set by vskSetCodePage(), else that of
 * `VSK_CODEPAGE`, else 1251.
 * @return The code page number.
 * @errors None.
 * @threads Any thread. */
VSK_API uint32_t vskGetCodePage(void);
/** @brief Makes a bitmap font: the 256 characters of its code page rendered once into glyph
 * buffers. Takes the fourteen arguments of a Windows CreateFontA; the ones not used below are
 * accepted and ignored.
 * @param height Negative: the characters' height in pixels; positive: the cell height; 0: the
 *   default size.
 * @param width Ignored (the face's own proportions are kept).
 * @param escapement Ignored.
 * @param orientation Ignored.
 * @param weight 100 to 900 (400 regular, 700 bold); 0 is regular.
 * @param italic Low byte non-zero: italic (synthesised when the face has none).
 * @param underline Low byte non-zero: underlined.
 * @param strikeOut Low byte non-zero: struck out.
 * @param charSet 204 Russian (Windows-1251), 0 ANSI (Windows-1252), 1 default (the library's
 *   code page, following vskSetCodePage()).
 * @param outPrecision Ignored.
 * @param clipPrecision Ignored.
 * @param quality 3: not antialiased; anything else antialiased.
 * @param pitchAndFamily Ignored.
 * @param faceName The face's name, matched by fontconfig (a near face when it is missing), in
 *   the code page of charSet.
 * @return The font's handle, or 0 when no font file can be opened or the height is beyond
 *   what glyph buffers can hold.
 * @errors None when no font can be opened; 1 when memory runs out.
 * @threads Any thread; under the object lock. */
VSK_API vskHandle vskCreateFont(int32_t height, int32_t width, int32_t escapement,
                                int32_t orientation, int32_t weight, uint32_t italic,
                                uint32_t underline, uint32_t strikeOut, uint32_t charSet,
                                uint32_t outPrecision, uint32_t clipPrecision, uint32_t quality,
                                uint32_t pitchAndFamily, const char* faceName);
/** @brief The width in pixels a text takes in a font.
 * @param font The font.
 * @param text The text, in the font's code page (NULL is empty).
 * @return The width, or -1 when font is no font.
 * @errors 2 when font is no font.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskGetTextWidth(vskHandle font, const char* text);
/** @brief The height in pixels of a font's lines (the same for every text).
 * @param font The font.
 * @param text Not used; kept for the callers that pass the text they measure.
 * @return The height, or -1 when font is no font.
 * @errors 2 when font is no font.
 * @threads Any thread; under the object lock. */
VSK_API int32_t vskGetTextHeight(vskHandle font, const char* text);
/** @brief Draws a text with its top-left corner at (x, y), in one colour.
 * @param target A solid or rows buffer.
 * @param font The font.
 * @param x The left edge.
 * @param y The top edge.
 * @param text The text, in the font's code page (NULL is empty).
 * @param colour The colour's blue, green and red; its alpha is not used (the glyphs' coverage
 *   blends it).
 * @param maxWidth 0: no limit; otherwise drawing stops before the first character that would
 *   end more than maxWidth pixels right of x.
 * @return VSK_TRUE, or VSK_FALSE for a refused handle.
 * @errors 2 when font is no font or target no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskTextOut(vskHandle target, vskHandle font, int32_t x, int32_t y,
                             const char* text, tRGBA colour, int32_t maxWidth);
/** @brief Draws a text aligned on a point.
 * @param target A solid or rows buffer.
 * @param font The font.
 * @param x The point's column.
 * @param y The point's row.
 * @param text The text, in the font's code page (NULL is empty).
 * @param colour The colour's blue, green and red; its alpha is not used (the glyphs' coverage
 *   blends it).
 * @param maxWidth 0: no limit; otherwise the text is cut as vskTextOut() cuts it.
 * @param flags Bits: 1 right-aligned at x, 2 centred on x, 4 above y, 8 centred on y; 0 draws
 *   with the top-left corner at (x, y).
 * @return VSK_TRUE, or VSK_FALSE for a refused handle.
 * @errors 2 when font is no font or target no buffer with pixels.
 * @threads Any thread; under the object lock. */
VSK_API vskBool32 vskTextOutEx(vskHandle target, vskHandle font, int32_t x, int32_t y,
                               const char* text, tRGBA colour, int32_t maxWidth, uint32_t flags);
/** @} */

#ifdef __cplusplus
}
#endif
#endif
