/* Vessik (vsk): a 2D software-drawing game engine library. The one header a host includes. */
#ifndef VSK_VSK_H
#define VSK_VSK_H

/** @file vsk.h
 * @brief The one header a host includes: the shared types, and every family of exports.
 *
 * Every export is a plain C function over 32-bit handles (see vsk_core.h for the handle model).
 * Failures return the value each function documents and set the calling thread's last-error
 * code (vskGetLastError()); a successful call leaves the code as it was. The codes:
 *
 * | code | meaning |
 * |---|---|
 * | 1 | construction failed: memory ran out, or a size is larger than a buffer can hold |
 * | 2 | a handle names no live object, or one of the wrong kind |
 * | 3 | a kind, mode or code page argument is not one of those accepted |
 * | 4 | an index lies outside a list |
 * | 5 | a file is missing, unreadable or not a picture the decoder knows |
 *
 * Every export that takes a handle and fails because it names no object of the right kind sets
 * 2; each function's "Last error" paragraph says which codes it sets, and an export that says
 * nothing there sets none. Any export that runs under the object lock and runs out of memory
 * on the way returns its failure value with code 1.
 *
 * Two boolean widths are used, fixed per export: ::vskBool32 (VSK_TRUE is -1) and ::vskBool8
 * (1 or 0; test the low byte).
 *
 * Texts are 8-bit strings in the library's code page: Windows-1251 unless the host calls
 * vskSetCodePage() (or sets the environment variable `VSK_CODEPAGE`); a host that keeps its
 * texts in UTF-8 calls `vskSetCodePage(65001)` first. */

#include <stdint.h>

#include <vsk/vsk_version.h>

/** @def VSK_API
 * @brief Marks an export: visible outside the shared library while it is built, nothing for
 * hosts. */
#if defined(VSK_BUILDING_LIBRARY)
#define VSK_API __attribute__((visibility("default")))
#else
#define VSK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** @brief Names one object of the library: a buffer, list, font, control, server or connection.
 * 0 never names an object. */
typedef uint32_t vskHandle;
/** @brief A boolean result of 32 bits: VSK_TRUE (-1) or VSK_FALSE (0). */
typedef int32_t vskBool32;
/** @brief A boolean result of 8 bits: 1 or 0 (test the low byte). */
typedef uint8_t vskBool8;
/** @brief The true value of ::vskBool32 results. */
#define VSK_TRUE (-1)
/** @brief The false value of both boolean widths. */
#define VSK_FALSE 0

/* The channels of tRGBA are an anonymous member, so that c.r and c.rgba name the same pixel.
 * C11 has anonymous members; C99 and C++ have none, and GCC and Clang take the same member
 * there when it is marked as their extension, which keeps -pedantic-errors builds quiet. */
/** @def VSK_ANONYMOUS_MEMBER
 * @brief Marks the channels of tRGBA as a compiler extension where the language has no
 * anonymous members (C99, C++), so strict builds of hosts stay quiet. */
#if defined(__GNUC__) && (defined(__cplusplus) || !defined(__STDC_VERSION__) || __STDC_VERSION__ < 201112L)
#define VSK_ANONYMOUS_MEMBER __extension__
#else
#define VSK_ANONYMOUS_MEMBER
#endif

/** @brief A 32-bit colour, and the format of every pixel: bytes blue, green, red, alpha in
 * memory order, so 0xAARRGGBB read as one number. Alpha 0 is transparent, 255 opaque. */
typedef union tRGBA {
  VSK_ANONYMOUS_MEMBER struct {
    uint8_t b; /**< blue, the byte at offset 0 */
    uint8_t g; /**< green, offset 1 */
    uint8_t r; /**< red, offset 2 */
    uint8_t a; /**< alpha, offset 3 */
  };
  uint32_t rgba; /**< the four bytes as one number, 0xAARRGGBB */
} tRGBA;

#ifdef __cplusplus
}
#endif

#include "vsk_core.h"
#include "vsk_window.h"
#include "vsk_dialog.h"
#include "vsk_sound.h"
#include "vsk_net.h"
#include "vsk_ui.h"

#endif
