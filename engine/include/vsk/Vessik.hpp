// Vessik: thin C++ wrappers over vsk handles. An instance is nothing but a handle; every
// operation forwards to the export of the same meaning.
#pragma once
#include <cstdint>

#include "vsk.h"

/** @file Vessik.hpp
 * @brief Thin C++ wrappers over vsk handles: an instance is nothing but a handle, and every
 * operation forwards to the export of the same meaning (with that export's last errors and
 * thread rules). Copying a wrapper copies the handle; nothing is deleted behind the host's
 * back. */

/** @brief The C++ wrappers of the library. */
namespace Vessik {

/** @brief Any object of the library, by its handle. */
class TVskObject {
public:
  /** @brief Wraps a handle (0: none). @param handle The object's handle. */
  constexpr TVskObject(vskHandle handle = 0) : fHandle(handle) {}
  /** @brief The handle, so a wrapper goes wherever an export takes one. @return The handle. */
  constexpr operator vskHandle() const { return fHandle; }
  /** @brief The handle. @return The handle. */
  constexpr vskHandle handle() const { return fHandle; }

  /** @brief vskIsValidHandle(). @return True when the handle names a live object. */
  bool isValid() const { return vskIsValidHandle(fHandle) != 0; }
  /** @brief vskGetObjectType(). @return The object's kind, 0xFFFF for a dead handle. */
  int GetType() const { return int(uint32_t(vskGetObjectType(fHandle)) & 0xFFFF); }
  /** @brief vskDeleteObject(): destroys the object (the wrapper keeps the dead handle). */
  void Release() const { vskDeleteObject(fHandle); }

protected:
  vskHandle fHandle; ///< the wrapped handle
};

/** @brief A buffer of any kind. */
class TVskBuffer : public TVskObject {
public:
  // The base's constructor (a wrapper of a handle), not listed in the reference again.
  /// @cond INHERITED_CONSTRUCTOR
  using TVskObject::TVskObject;
  /// @endcond

  /** @brief vskDrawBuffer(): draws this buffer onto target, blended by its alpha.
   * @param target A solid or rows buffer.
   * @param x Where this buffer's left edge goes.
   * @param y Where its top edge goes. */
  void Draw(vskHandle target, int32_t x, int32_t y) const { vskDrawBuffer(target, fHandle, x, y); }
  /** @brief vskDrawBufferMask(): paints a colour through this buffer's alpha onto target.
   * @param target A solid or rows buffer.
   * @param x Where this buffer's left edge goes.
   * @param y Where its top edge goes.
   * @param colour The colour as 0xAARRGGBB. */
  void DrawMask(vskHandle target, int32_t x, int32_t y, uint32_t colour) const {
    tRGBA c;
    c.rgba = colour;
    vskDrawBufferMask(target, fHandle, x, y, c);
  }
  /** @brief vskDrawBufferMask(): paints a colour through this buffer's alpha onto target.
   * @param target A solid or rows buffer.
   * @param x Where this buffer's left edge goes.
   * @param y Where its top edge goes.
   * @param colour The colour. */
  void DrawMask(vskHandle target, int32_t x, int32_t y, tRGBA colour) const {
    vskDrawBufferMask(target, fHandle, x, y, colour);
  }
  /** @brief vskLoadFromImageFile(): loads a picture file with its alpha.
   * @param fileName The file, in the library's code page.
   * @return True when it was loaded. */
  bool LoadFromFile(const char* fileName) const { return (vskLoadFromImageFile(fHandle, fileName) & 1) != 0; }
  /** @brief vskGetBufferSize(). @return The width in pixels (0 for a dead handle). */
  uint16_t Width() const { return uint16_t(size()[0]); }
  /** @brief vskGetBufferSize(). @return The height in pixels (0 for a dead handle). */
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

/** @brief A rows buffer (or any buffer with pixels). */
class TVskRowsBuffer : public TVskBuffer {
public:
  // The base's constructor (a wrapper of a handle), not listed in the reference again.
  /// @cond INHERITED_CONSTRUCTOR
  using TVskBuffer::TVskBuffer;
  /// @endcond

  /** @brief vskFillRect(): fills the rectangle between (x, y) and (cx, cy).
   * @param x One corner's column.
   * @param y One corner's row.
   * @param cx The other corner's column (a corner, not a width).
   * @param cy The other corner's row (not a height).
   * @param colour The colour as 0xAARRGGBB. */
  void FillRect(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t colour) const {
    tRGBA c;
    c.rgba = colour;
    vskFillRect(fHandle, x, y, cx, cy, c);
  }
  /** @brief vskFillRect(): fills the rectangle between (x, y) and (cx, cy).
   * @param x One corner's column.
   * @param y One corner's row.
   * @param cx The other corner's column (a corner, not a width).
   * @param cy The other corner's row (not a height).
   * @param colour The colour. */
  void FillRect(int32_t x, int32_t y, int32_t cx, int32_t cy, tRGBA colour) const {
    vskFillRect(fHandle, x, y, cx, cy, colour);
  }
};

} // namespace Vessik

using Vessik::TVskBuffer;
using Vessik::TVskObject;
using Vessik::TVskRowsBuffer;
