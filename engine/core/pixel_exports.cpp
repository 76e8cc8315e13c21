// Per-pixel and per-channel exports, alpha preparation and row addresses.
#include <vsk/vsk.h>

#include "core/drawing.h"
#include "core/export_helpers.h"

using namespace vsk;

namespace {

// The pixel at (x, y) of a buffer with pixels; nullptr outside it (no last error) or for a dead
// or pixel-less handle (last error 2). Coordinates are checked as full numbers, so a coordinate
// past 65535 never wraps onto another pixel.
uint32_t* pixelAt(vskHandle handle, int32_t x, int32_t y) {
  TCustomBuffer* b = pixelBufferOrFail(handle);
  if (!b || x < 0 || y < 0 || x >= b->fWidth || y >= b->fHeight)
    return nullptr;
  return b->GetPixelp(uint16_t(x), uint16_t(y));
}

// Replaces the bytes of the pixel selected by mask with those of value.
vskBool32 setBits(vskHandle handle, int32_t x, int32_t y, uint32_t value, uint32_t mask) {
  // The pixel is found and changed inside one guarded call. With mask 0x00FF0000, writing
  // 0x00FF0000 over 0x80112233 gives 0x80FF2233: bytes outside the mask survive, and value bits
  // outside it are dropped.
  return guarded<vskBool32>(VSK_FALSE, [&] {
    uint32_t* p = pixelAt(handle, x, y);
    if (!p)
      return VSK_FALSE;
    *p = (*p & ~mask) | (value & mask);
    return VSK_TRUE;
  });
}

// Masks first, then moves the channel down to bit 0: 0x80112233 with mask 0x00FF0000 and shift 16
// gives 0x11. A pixel outside the buffer also gives 0, so the result alone cannot tell it from a
// channel that is 0.
uint32_t getBits(vskHandle handle, int32_t x, int32_t y, uint32_t mask, int shift) {
  return guarded<uint32_t>(0, [&]() -> uint32_t {
    uint32_t* p = pixelAt(handle, x, y);
    return p ? (*p & mask) >> shift : 0;
  });
}

tRGBA asColour(uint32_t v) {
  tRGBA c;
  c.rgba = v;
  return c;
}

} // namespace

extern "C" {

VSK_API vskBool8 vskSetAlpha(vskHandle buffer, uint32_t alpha) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return 0;
    // Only the low byte of alpha counts: 256 acts as 0 and 511 as 255.
    setAlpha(b, uint8_t(alpha));
    return 1;
  });
}

VSK_API vskBool8 vskSetColorAlpha(vskHandle buffer, uint32_t key, uint32_t alpha) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return 0;
    // The key is passed on with all 32 bits, while alpha is cut to its low byte.
    setColorAlpha(b, key, uint8_t(alpha));
    return 1;
  });
}

// The mask leaves out the top byte, so the pixel keeps its own alpha whatever colour.rgba holds
// there.
VSK_API vskBool32 vskSetPixelColor(vskHandle buffer, int32_t x, int32_t y, tRGBA colour) {
  return setBits(buffer, x, y, colour.rgba, 0x00FFFFFFu);
}
VSK_API vskBool32 vskSetPixelColorA(vskHandle buffer, int32_t x, int32_t y, tRGBA colour) {
  return setBits(buffer, x, y, colour.rgba, 0xFFFFFFFFu);
}
// The value is cut to a byte before the shift, so 300 stores 44 rather than being clamped to 255.
VSK_API vskBool32 vskSetPixelR(vskHandle buffer, int32_t x, int32_t y, uint32_t value) {
  return setBits(buffer, x, y, (value & 0xFF) << 16, 0x00FF0000u);
}
VSK_API vskBool32 vskSetPixelG(vskHandle buffer, int32_t x, int32_t y, uint32_t value) {
  return setBits(buffer, x, y, (value & 0xFF) << 8, 0x0000FF00u);
}
VSK_API vskBool32 vskSetPixelB(vskHandle buffer, int32_t x, int32_t y, uint32_t value) {
  return setBits(buffer, x, y, value & 0xFF, 0x000000FFu);
}
VSK_API vskBool32 vskSetPixelA(vskHandle buffer, int32_t x, int32_t y, uint32_t value) {
  return setBits(buffer, x, y, (value & 0xFF) << 24, 0xFF000000u);
}

// The alpha byte of the result is 0 whatever the pixel holds; vskGetPixelColorA returns it too.
VSK_API tRGBA vskGetPixelColor(vskHandle buffer, int32_t x, int32_t y) {
  return asColour(getBits(buffer, x, y, 0x00FFFFFFu, 0));
}
VSK_API tRGBA vskGetPixelColorA(vskHandle buffer, int32_t x, int32_t y) {
  return asColour(getBits(buffer, x, y, 0xFFFFFFFFu, 0));
}
VSK_API uint32_t vskGetPixelR(vskHandle buffer, int32_t x, int32_t y) { return getBits(buffer, x, y, 0x00FF0000u, 16); }
VSK_API uint32_t vskGetPixelG(vskHandle buffer, int32_t x, int32_t y) { return getBits(buffer, x, y, 0x0000FF00u, 8); }
VSK_API uint32_t vskGetPixelB(vskHandle buffer, int32_t x, int32_t y) { return getBits(buffer, x, y, 0x000000FFu, 0); }
VSK_API uint32_t vskGetPixelA(vskHandle buffer, int32_t x, int32_t y) { return getBits(buffer, x, y, 0xFF000000u, 24); }

VSK_API tRGBA* vskGetScanline(vskHandle buffer, int32_t line) {
  return guarded<tRGBA*>(nullptr, [&]() -> tRGBA* {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b || line < 0 || line >= b->fHeight)
      return nullptr;
    // The host uses this address after the guarded call has ended, so it must keep the buffer
    // alive for as long as it reads or writes there.
    return reinterpret_cast<tRGBA*>(b->GetLine(uint16_t(line)));
  });
}

}
