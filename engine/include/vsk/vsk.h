/* Vessik (vsk): a 2D software-drawing game engine library. The one header a host includes.
 *
 * Every export is a plain C function over 32-bit handles. Failures return the value each
 * function documents and set the calling thread's last-error code (vskGetLastError):
 *   1 construction failed, 2 invalid handle or wrong kind, 3 bad kind argument, 4 index out of range,
 *   5 a file is missing, unreadable or not a picture (an addition of this library).
 * Every export that takes a handle and fails because it names no object of the right kind sets
 * 2; the header of each family says which of its exports set a code and which never do.
 * Two boolean widths are used: vskBool32 (TRUE is -1) and vskBool8 (1 or 0; test the low byte). */
#ifndef VSK_VSK_H
#define VSK_VSK_H

#include <stdint.h>

#include <vsk/vsk_version.h>

#if defined(VSK_BUILDING_LIBRARY)
#define VSK_API __attribute__((visibility("default")))
#else
#define VSK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t vskHandle;
typedef int32_t vskBool32; /* VSK_TRUE (-1) or VSK_FALSE (0) */
typedef uint8_t vskBool8;  /* 1 or 0 */
#define VSK_TRUE (-1)
#define VSK_FALSE 0

/* The channels of tRGBA are an anonymous member, so that c.r and c.rgba name the same pixel.
 * C11 has anonymous members; C99 and C++ have none, and GCC and Clang take the same member
 * there when it is marked as their extension, which keeps -pedantic-errors builds quiet. */
#if defined(__GNUC__) && (defined(__cplusplus) || !defined(__STDC_VERSION__) || __STDC_VERSION__ < 201112L)
#define VSK_ANONYMOUS_MEMBER __extension__
#else
#define VSK_ANONYMOUS_MEMBER
#endif

/* 32-bit colour: bytes blue, green, red, alpha in memory order (0xAARRGGBB as a number). */
typedef union tRGBA {
  VSK_ANONYMOUS_MEMBER struct {
    uint8_t b, g, r, a;
  };
  uint32_t rgba;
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
