/* Part of <vsk/vsk.h>; include that header instead.
 *
 * Core: object handles and named values, pixel buffers, drawing and pixel access, image
 * loading, buffer lists, fonts and text.
 *
 * Last errors of this family: every export that takes a handle sets 2 when it names no object
 * of the kind it needs (vskIsValidHandle excepted); the image loaders set 5 or 1 for a file
 * they cannot load; the notes below name the other codes. */
#ifndef VSK_VSK_CORE_H
#define VSK_VSK_CORE_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

struct SDL_Surface;
struct SDL_Renderer;

/* ---- Last error --------------------------------------------------------------------------
 * Failing exports set the calling thread's code; successful ones leave it as it was. */
VSK_API uint32_t vskGetLastError(void);
VSK_API void vskSetLastError(uint32_t code);

/* ---- Objects and named values ------------------------------------------------------------
 * Handle 0 never names an object; a new object gets the lowest free handle. */
VSK_API vskBool32 vskIsValidHandle(vskHandle handle);      /* no last error when FALSE */
VSK_API uint16_t vskGetObjectType(vskHandle handle);       /* 0xFFFF, error 2 when invalid */
/* Destroys any object. An object owned by another (a list's buffer, a font's glyph list, the
 * window's back buffer) is refused with 0 and error 2: delete it through its owner. */
VSK_API vskBool8 vskDeleteObject(vskHandle handle);
VSK_API vskBool32 vskSetValue(vskHandle handle, const char* name, int32_t value);
VSK_API int32_t vskGetValue(vskHandle handle, const char* name);     /* -1 if missing */
VSK_API int32_t vskGetValueType(vskHandle handle, const char* name); /* 1, or 0 if missing */
VSK_API vskBool32 vskReleaseValue(vskHandle handle, const char* name);
VSK_API vskBool32 vskReleaseAllValues(vskHandle handle);

/* ---- Buffers -----------------------------------------------------------------------------
 * Type codes: 1 solid (one pixel block), 2 rows (one allocation per row), 3 fast (read-only
 * run-length copy). Sizes are taken as 16 bits; new pixels are transparent black. A buffer
 * holds at most 2^28 pixels (1 GiB, 16384 x 16384): larger sizes fail with error 1. */
VSK_API tRGBA vskRGBA(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha);
VSK_API vskHandle vskCreateSolidBuffer(int32_t width, int32_t height);
VSK_API vskHandle vskCreateRowsBuffer(int32_t width, int32_t height);
VSK_API vskHandle vskCreateFastBuffer(vskHandle source);
/* A fast buffer whose pixels are reduced to transparent (alpha below alphaThreshold) and
 * opaque (the rest), so it draws with plain skips and copies only. Threshold 0 keeps partial
 * alpha exactly as vskCreateFastBuffer does; thresholds above 255 count as 255. */
VSK_API vskHandle vskCreateFastBufferOptimize(vskHandle source, uint32_t alphaThreshold);
VSK_API vskBool32 vskDeleteBuffer(vskHandle handle);
VSK_API vskBool32 vskGetBufferSize(vskHandle handle, int32_t size[2]); /* width, height */
VSK_API vskBool8 vskCopyBuffer(vskHandle target, vskHandle source, int32_t x, int32_t y);

/* ---- Drawing -----------------------------------------------------------------------------
 * Blended draws keep the target's alpha; a fast source decodes itself (opaque runs copied with
 * their alpha). Targets must have pixels (solid or rows); everything is clipped to the target. */
VSK_API vskBool8 vskDrawBuffer(vskHandle target, vskHandle source, int32_t x, int32_t y);
/* Source rectangle inclusive, clipped against the source. */
VSK_API vskBool8 vskDrawBufferRect(vskHandle target, vskHandle source, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom, int32_t x, int32_t y);
VSK_API vskBool32 vskDrawBufferMask(vskHandle target, vskHandle source, int32_t x, int32_t y,
                                    tRGBA colour);
/* Half-open rectangle between the corners; FALSE without last error when it is empty. */
VSK_API vskBool32 vskFillRect(vskHandle buffer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              tRGBA colour);
/* Mode 0 nearest, 1 smooth; sizes 1..65535, other sizes or modes give FALSE and error 3; a
 * size beyond what a buffer can hold gives FALSE and error 1. The picture is kept on failure. */
VSK_API vskBool32 vskScaleBufer(vskHandle buffer, int32_t width, int32_t height, int32_t mode);
/* Rotates clockwise (on screen) by degrees about the pivot; the buffer becomes the bounding
 * box of the turned picture (uncovered pixels transparent) and the pivot is updated to its
 * place in it. Mode 0 nearest, 1 smooth. */
VSK_API vskBool32 vskRotateBuffer(vskHandle buffer, int32_t* pivotX, int32_t* pivotY,
                                  float degrees, int32_t mode);
/* SDL_Renderer in place of a device context; the buffer must be solid. */
VSK_API vskBool32 vskRenderBuffer2dc(struct SDL_Renderer* dc, vskHandle buffer, int32_t x,
                                     int32_t y);
VSK_API vskBool32 vskScaleBuffer2dc(struct SDL_Renderer* dc, vskHandle buffer, int32_t x,
                                    int32_t y, int32_t width, int32_t height, uint32_t smooth);

/* ---- Pixels ------------------------------------------------------------------------------
 * Outside the buffer: setters FALSE, getters 0, no last error. */
VSK_API vskBool8 vskSetAlpha(vskHandle buffer, uint32_t alpha);
/* Pixels whose b, g, r read as 0x00RRGGBB equal key get alpha. */
VSK_API vskBool8 vskSetColorAlpha(vskHandle buffer, uint32_t key, uint32_t alpha);
VSK_API vskBool32 vskSetPixelColor(vskHandle buffer, int32_t x, int32_t y, tRGBA colour); /* keeps alpha */
VSK_API vskBool32 vskSetPixelColorA(vskHandle buffer, int32_t x, int32_t y, tRGBA colour);
VSK_API vskBool32 vskSetPixelR(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
VSK_API vskBool32 vskSetPixelG(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
VSK_API vskBool32 vskSetPixelB(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
VSK_API vskBool32 vskSetPixelA(vskHandle buffer, int32_t x, int32_t y, uint32_t value);
VSK_API tRGBA vskGetPixelColor(vskHandle buffer, int32_t x, int32_t y); /* alpha 0 */
VSK_API tRGBA vskGetPixelColorA(vskHandle buffer, int32_t x, int32_t y);
VSK_API uint32_t vskGetPixelR(vskHandle buffer, int32_t x, int32_t y);
VSK_API uint32_t vskGetPixelG(vskHandle buffer, int32_t x, int32_t y);
VSK_API uint32_t vskGetPixelB(vskHandle buffer, int32_t x, int32_t y);
VSK_API uint32_t vskGetPixelA(vskHandle buffer, int32_t x, int32_t y);
VSK_API tRGBA* vskGetScanline(vskHandle buffer, int32_t line);

/* ---- Image loading -----------------------------------------------------------------------
 * Solid and rows buffers are loaded (resized to the picture); fast buffers are refused (error 2).
 * A missing, unreadable or undecodable file sets error 5, a picture larger than a buffer can
 * hold error 1. Picture files are decoded up to 3,145,728 pixels (2048 x 1536): a file whose
 * header claims more is refused before it is decoded (error 1), one whose header states no
 * size is not decoded at all (error 5). */
VSK_API vskBool8 vskLoadFromBitmap(vskHandle buffer, struct SDL_Surface* bitmap); /* alpha 255 */
/* A file that cannot be read leaves the buffer 0 x 0 and still returns 1 (the error is set);
 * alpha 255. */
VSK_API vskBool8 vskLoadFromBitmapFile(vskHandle buffer, const char* fileName);
/* PNG, JPEG, GIF, BMP... with their alpha; 0 and the buffer unchanged when it cannot be read
 * or is larger than a buffer can hold. */
VSK_API vskBool8 vskLoadFromImageFile(vskHandle buffer, const char* fileName);

/* ---- Buffer lists ------------------------------------------------------------------------
 * A list owns its buffers; a buffer belongs to one list at most. */
VSK_API vskHandle vskCreateList(void);
VSK_API int32_t vskListAdd(vskHandle list, vskHandle buffer); /* -1, error 2: invalid or owned */
/* kind 1 solid, 2 rows; zero cell sizes add nothing and set error 3. Always TRUE. */
VSK_API vskBool32 vskListCropAndAdd(vskHandle list, vskHandle source, int32_t cellWidth,
                                    int32_t cellHeight, int32_t kind);
VSK_API int32_t vskListCount(vskHandle list);
VSK_API vskBool32 vskListDelete(vskHandle list, int32_t index, uint32_t free);
VSK_API vskBool32 vskListClear(vskHandle list, int32_t release);
VSK_API vskBool32 vskListDraw(vskHandle list, vskHandle target, int32_t x, int32_t y,
                              int32_t index);
VSK_API vskHandle VskListGetBuffer(vskHandle list, int32_t index);

/* ---- Fonts and text ----------------------------------------------------------------------
 * Texts are 8-bit, in the library's code page: Windows-1251 unless the environment variable
 * VSK_CODEPAGE names another (1252, 28591, 20127), or 65001 for a host that keeps its texts in
 * UTF-8; fonts of the default character set then measure and draw a character (a whole UTF-8
 * sequence) at a time, rendering characters beyond Latin-1 when first met.
 * The fourteen arguments of a Windows CreateFontA. Honoured: height (negative: character
 * height in pixels, positive: cell height, 0: default), weight, italic, underline, strike-out,
 * character set (204 Russian: Windows-1251, 0 ANSI: Windows-1252, 1 default: the library's
 * code page), quality (3 non-antialiased) and the face name (matched by fontconfig).
 * 0 when no font can be opened. */
VSK_API vskHandle vskCreateFont(int32_t height, int32_t width, int32_t escapement,
                                int32_t orientation, int32_t weight, uint32_t italic,
                                uint32_t underline, uint32_t strikeOut, uint32_t charSet,
                                uint32_t outPrecision, uint32_t clipPrecision, uint32_t quality,
                                uint32_t pitchAndFamily, const char* faceName);
VSK_API int32_t vskGetTextWidth(vskHandle font, const char* text);
VSK_API int32_t vskGetTextHeight(vskHandle font, const char* text);
/* text: 8-bit, in the font's code page (see above). maxWidth 0: no limit; otherwise stops
 * before the first character that would end past it. */
VSK_API vskBool32 vskTextOut(vskHandle target, vskHandle font, int32_t x, int32_t y,
                             const char* text, tRGBA colour, int32_t maxWidth);
/* flags: 1 right-aligned at x, 2 centred on x, 4 above y, 8 centred on y. */
VSK_API vskBool32 vskTextOutEx(vskHandle target, vskHandle font, int32_t x, int32_t y,
                               const char* text, tRGBA colour, int32_t maxWidth, uint32_t flags);

#ifdef __cplusplus
}
#endif
#endif
