// Exports that create, size, copy and delete buffers, and draw and fill them.
#include <algorithm>
#include <cmath>

#include <vsk/vsk.h>

#include "core/drawing.h"
#include "core/export_helpers.h"

using namespace vsk;

namespace {

// Only the low 16 bits of each side reach makeBuffer, so 65537 asks for a side of 1 and -1 for
// 65535. A side of 0 is allowed and gives a buffer without pixels. A null from makeBuffer means
// that SetSize refused the size, for example one above kMaxBufferPixels, or that memory ran out.
vskHandle createBuffer(int kind, int32_t width, int32_t height) {
  return guarded<vskHandle>(0, [&]() -> vskHandle {
    TCustomBuffer* b = makeBuffer(kind, uint16_t(width), uint16_t(height));
    if (!b) {
      setLastError(kErrorConstruction);
      return 0;
    }
    return b->fHandle;
  });
}

// Shared by both fast exports. A threshold of 0 codes the pixels as they are, partial alpha
// included; a higher one codes a temporary copy whose alpha is only 0 or 255. Each failure after
// the fast buffer is made has to delete it, or its handle would stay taken.
vskHandle createFast(vskHandle source, uint32_t alphaThreshold) {
  return guarded<vskHandle>(0, [&]() -> vskHandle {
    TCustomBuffer* src = pixelBufferOrFail(source);
    if (!src)
      return 0;
    auto* fast = new tfastBuffer; // registered first: it gets the lowest free handle
    TCustomBuffer* coded = src;
    // This local is a registered buffer too and holds a handle until the function returns, which
    // is why the result has to be constructed before it.
    tRowsBuffer quantised;
    if (alphaThreshold > 0) {
      // Partial alpha reduced to 0 or 255 before coding; the source stays as it is.
      uint32_t limit = std::min<uint32_t>(alphaThreshold, 255);
      if (!quantised.SetSize(src->fWidth, src->fHeight)) {
        delete fast;
        setLastError(kErrorConstruction);
        return 0;
      }
      // Both buffers have the same size, so a copy at (0, 0) covers every pixel.
      copyBuffer(&quantised, src, 0, 0);
      // Alpha sits in the top byte. With a limit of 128, alpha 127 becomes 0 and keeps its colour
      // bits, while alpha 128 becomes 255. Thresholds above 255 act as 255, which leaves only
      // fully opaque pixels visible.
      for (uint16_t y = 0; y < quantised.fHeight; ++y) {
        uint32_t* p = quantised.GetLine(y);
        for (int x = 0; x < quantised.fWidth; ++x)
          p[x] = (p[x] >> 24) < limit ? (p[x] & 0x00FFFFFFu) : (p[x] | 0xFF000000u);
      }
      coded = &quantised;
    }
    // The coder writes into storage of its own, so nothing in the result points at the temporary
    // copy once that is destroyed.
    if (!fast->CreateFromBuffer(coded)) {
      delete fast;
      setLastError(kErrorConstruction);
      return 0;
    }
    return fast->fHandle;
  });
}

} // namespace

extern "C" {

// The arguments run blue, green, red, alpha, in the byte order of a pixel. Each keeps only its low
// byte: 256 becomes 0 and 300 becomes 44, with no clamping.
VSK_API tRGBA vskRGBA(uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha) {
  tRGBA c;
  c.b = uint8_t(blue);
  c.g = uint8_t(green);
  c.r = uint8_t(red);
  c.a = uint8_t(alpha);
  return c;
}

VSK_API vskHandle vskCreateSolidBuffer(int32_t width, int32_t height) {
  return createBuffer(kTypeSolidBuffer, width, height);
}

VSK_API vskHandle vskCreateRowsBuffer(int32_t width, int32_t height) {
  return createBuffer(kTypeRowsBuffer, width, height);
}

VSK_API vskHandle vskCreateFastBuffer(vskHandle source) { return createFast(source, 0); }

VSK_API vskHandle vskCreateFastBufferOptimize(vskHandle source, uint32_t alphaThreshold) {
  return createFast(source, alphaThreshold);
}

VSK_API vskBool32 vskDeleteBuffer(vskHandle handle) {
  return guarded<vskBool32>(VSK_FALSE, [&] { return deleteByHandle(handle) ? VSK_TRUE : VSK_FALSE; });
}

// Works for fast buffers too, since they record the size of their picture. A null size is
// accepted, and the call then only tells whether the handle is good.
VSK_API vskBool32 vskGetBufferSize(vskHandle handle, int32_t size[2]) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomBuffer* b = lookUpOrFail<TCustomBuffer>(handle);
    if (!b)
      return VSK_FALSE;
    if (size) {
      size[0] = b->fWidth;
      size[1] = b->fHeight;
    }
    return VSK_TRUE;
  });
}

VSK_API vskBool8 vskCopyBuffer(vskHandle target, vskHandle source, int32_t x, int32_t y) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    DrawBuffers b;
    // The lookup fills b and must come first: the && keeps copyBuffer from reading it when either
    // handle was refused. The draw and mask exports below rely on the same order.
    return drawBuffersOrFail(target, source, true, b) && copyBuffer(b.target, b.source, x, y) ? 1 : 0;
  });
}

VSK_API vskBool8 vskDrawBuffer(vskHandle target, vskHandle source, int32_t x, int32_t y) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    DrawBuffers b;
    return drawBuffersOrFail(target, source, false, b) && drawBuffer(b.target, b.source, x, y) ? 1 : 0;
  });
}

VSK_API vskBool8 vskDrawBufferRect(vskHandle target, vskHandle source, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom, int32_t x, int32_t y) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    DrawBuffers b;
    return drawBuffersOrFail(target, source, false, b) &&
                   drawBufferRect(b.target, b.source, left, top, right, bottom, x, y)
               ? 1
               : 0;
  });
}

VSK_API vskBool32 vskDrawBufferMask(vskHandle target, vskHandle source, int32_t x, int32_t y,
                                    tRGBA colour) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    DrawBuffers b;
    return drawBuffersOrFail(target, source, true, b) && drawBufferMask(b.target, b.source, x, y, colour.rgba)
               ? VSK_TRUE
               : VSK_FALSE;
  });
}

// Fast buffers are refused here because they have no pixels to write. Any result but Filled also
// gives false, but this function sets the last error only for the handle.
VSK_API vskBool32 vskFillRect(vskHandle buffer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              tRGBA colour) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomBuffer* b = lookUpBufferHeld(buffer);
    if (!b || !b->hasPixels()) {
      setLastError(kErrorHandle);
      return VSK_FALSE;
    }
    return fillRect(b, x1, y1, x2, y2, colour.rgba) == FillResult::Filled ? VSK_TRUE : VSK_FALSE;
  });
}

VSK_API vskBool32 vskScaleBufer(vskHandle buffer, int32_t width, int32_t height, int32_t mode) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return VSK_FALSE;
    // Sides must be 1 to 65535 to fit the 16-bit size fields. They are tested at full width here,
    // so 65537 is refused and not cut to 1 as it is on creation.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || (mode != 0 && mode != 1)) {
      setLastError(kErrorKind);
      return VSK_FALSE;
    }
    if (!scaleBuffer(b, width, height, mode)) {
      setLastError(kErrorConstruction);
      return VSK_FALSE;
    }
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskRotateBuffer(vskHandle buffer, int32_t* pivotX, int32_t* pivotY,
                                  float degrees, int32_t mode) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomBuffer* b = pixelBufferOrFail(buffer);
    if (!b)
      return VSK_FALSE;
    // Both pivot pointers are required, even for a turn about the origin. NaN and infinity are
    // refused because they have no sine or cosine to turn by.
    if (!pivotX || !pivotY || (mode != 0 && mode != 1) || !std::isfinite(degrees)) {
      setLastError(kErrorKind);
      return VSK_FALSE;
    }
    if (!rotateBuffer(b, pivotX, pivotY, degrees, mode)) {
      setLastError(kErrorConstruction);
      return VSK_FALSE;
    }
    return VSK_TRUE;
  });
}

}
