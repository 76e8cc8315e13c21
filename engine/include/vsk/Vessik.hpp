// Vessik: thin C++ wrappers over vsk handles. An instance is nothing but a handle; every
// operation forwards to the export of the same meaning.
#pragma once
#include <cstdint>

#include "vsk.h"

namespace Vessik {

class TVskObject {
public:
  constexpr TVskObject(vskHandle handle = 0) : fHandle(handle) {}
  constexpr operator vskHandle() const { return fHandle; }
  constexpr vskHandle handle() const { return fHandle; }

  bool isValid() const { return vskIsValidHandle(fHandle) != 0; }
  int GetType() const { return int(uint32_t(vskGetObjectType(fHandle)) & 0xFFFF); }
  void Release() const { vskDeleteObject(fHandle); }

protected:
  vskHandle fHandle;
};

class TVskBuffer : public TVskObject {
public:
  using TVskObject::TVskObject;

  // Draws this buffer onto target.
  void Draw(vskHandle target, int32_t x, int32_t y) const { vskDrawBuffer(target, fHandle, x, y); }
  void DrawMask(vskHandle target, int32_t x, int32_t y, uint32_t colour) const {
    tRGBA c;
    c.rgba = colour;
    vskDrawBufferMask(target, fHandle, x, y, c);
  }
  void DrawMask(vskHandle target, int32_t x, int32_t y, tRGBA colour) const {
    vskDrawBufferMask(target, fHandle, x, y, colour);
  }
  bool LoadFromFile(const char* fileName) const { return (vskLoadFromImageFile(fHandle, fileName) & 1) != 0; }
  uint16_t Width() const { return uint16_t(size()[0]); }
  uint16_t Height() const { return uint16_t(size()[1]); }

private:
  struct Size {
    int32_t v[2] = {0, 0};
    int32_t operator[](int i) const { return v[i]; }
  };
  Size size() const {
    Size s;
    vskGetBufferSize(fHandle, s.v);
    return s;
  }
};

class TVskRowsBuffer : public TVskBuffer {
public:
  using TVskBuffer::TVskBuffer;

  // cx, cy are the second corner, not a size.
  void FillRect(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t colour) const {
    tRGBA c;
    c.rgba = colour;
    vskFillRect(fHandle, x, y, cx, cy, c);
  }
  void FillRect(int32_t x, int32_t y, int32_t cx, int32_t cy, tRGBA colour) const {
    vskFillRect(fHandle, x, y, cx, cy, colour);
  }
};

} // namespace Vessik

using Vessik::TVskBuffer;
using Vessik::TVskObject;
using Vessik::TVskRowsBuffer;
