/* Compiled, not run, in C99, C11 and C++11 with -pedantic-errors: the records hosts share with
 * the library keep their size and offsets in every mode, and tRGBA keeps its field names. */
#include <stddef.h>

#include <vsk/vsk.h>

#define VSK_JOIN2(a, b) a##b
#define VSK_JOIN(a, b) VSK_JOIN2(a, b)
#if defined(__cplusplus)
#define CHECK(condition) static_assert(condition, #condition)
#elif __STDC_VERSION__ >= 201112L
#define CHECK(condition) _Static_assert(condition, #condition)
#else
#define CHECK(condition) typedef char VSK_JOIN(check_line_, __LINE__)[(condition) ? 1 : -1]
#endif

CHECK(sizeof(tRGBA) == 4);
CHECK(offsetof(tRGBA, b) == 0);
CHECK(offsetof(tRGBA, g) == 1);
CHECK(offsetof(tRGBA, r) == 2);
CHECK(offsetof(tRGBA, a) == 3);
CHECK(offsetof(tRGBA, rgba) == 0);
CHECK(sizeof(((tRGBA*)0)->b) == 1);
CHECK(sizeof(((tRGBA*)0)->rgba) == 4);

CHECK(sizeof(vskKeyEvent) == 8);
CHECK(offsetof(vskKeyEvent, state) == 4);
CHECK(sizeof(vskMouseEvent) == 8);
CHECK(offsetof(vskMouseEvent, x) == 4);
CHECK(offsetof(vskMouseEvent, y) == 6);
CHECK(sizeof(vskGameSettings) == 20);
CHECK(offsetof(vskGameSettings, offered) == 12);
CHECK(offsetof(vskGameSettings, ticked) == 18);

/* The names a host writes: the channels and the packed value of one colour. */
uint32_t redOf(tRGBA colour);
uint32_t redOf(tRGBA colour) {
  tRGBA copy = colour;
  copy.b = copy.g;
  copy.a = 255;
  return copy.r + (copy.rgba & 0u);
}
