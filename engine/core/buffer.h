// The three kinds of pixel buffer behind one abstract class. Pixels are 32-bit tRGBA values
// (bytes b, g, r, a), rows from the top, each row left to right.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <vsk/vsk.h>

#include "core/fast_spans.h"
#include "core/object.h"
#include "core/pixel_kernels.h"

struct SDL_Surface;

namespace vsk {

// The most pixels one buffer may hold (1 GiB of memory, 16384 x 16384). Sides go up to 65535,
// but 65535 x 65535 would be 16 GiB: a request beyond this fails like any allocation that cannot
// be met, instead of being granted lazily and killing the process when it is first drawn.
constexpr size_t kMaxBufferPixels = size_t{1} << 28;

// Operations a kind lacks answer false / nullptr / 0; exports check the kind before calling.
class TCustomBuffer : public TvskObject {
public:
  ~TCustomBuffer() override { noteBuffer(fHandle, nullptr); }

  virtual bool ClearBuffer() = 0;
  virtual bool SetSize(uint16_t width, uint16_t height);
  virtual tRGBA GetPixel(uint16_t x, uint16_t y);
  // Address of pixel (x, y); nullptr outside the buffer or for a kind without pixels.
  virtual uint32_t* GetPixelp(uint16_t x, uint16_t y);
  virtual bool SetPixel(uint16_t x, uint16_t y, tRGBA colour);
  // Address of the first pixel of a row; nullptr past the last row or for a kind without pixels.
  virtual uint32_t* GetLine(uint16_t line);
  virtual int BufferSize();
  // Loads a platform bitmap (any pixel format), resizing to it. Not for the fast kind.
  virtual bool LoadFromBitmap(SDL_Surface* bitmap);
  // Draws the clipped source rectangle (sx, sy, w, h) of this buffer at (x, y) of target.
  // The rectangle lies inside both buffers (see clipDraw). Solid and rows blend, fast decodes.
  virtual bool Draw(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy);
  // Paints colour through this buffer's alpha; not for the fast kind.
  virtual bool DrawMask(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy,
                        tRGBA colour);

  // Solid and rows buffers have addressable pixels; the fast kind has not.
  bool hasPixels() const { return fKind == kTypeSolidBuffer || fKind == kTypeRowsBuffer; }
  // GetType() without a virtual call, for the drawing paths.
  uint16_t kind() const { return fKind; }
  int width() const { return fWidth; }
  int height() const { return fHeight; }

  std::vector<std::vector<tRGBA>> fBuffer; // kept for layout compatibility; unused
  uint32_t* pBuffer = nullptr;             // the pixel block (solid buffers only)
  uint16_t fWidth = 0;
  uint16_t fHeight = 0;

protected:
  explicit TCustomBuffer(uint16_t kind) : fKind(kind) { noteBuffer(fHandle, this); }

private:
  const uint16_t fKind;
};

// What the two kinds with addressable pixels share: pixel access, loading and drawing through
// GetLine, which each kind answers from its own storage.
class tPixelBuffer : public TCustomBuffer {
public:
  tRGBA GetPixel(uint16_t x, uint16_t y) final;
  uint32_t* GetPixelp(uint16_t x, uint16_t y) final;
  bool SetPixel(uint16_t x, uint16_t y, tRGBA colour) final;
  bool LoadFromBitmap(SDL_Surface* bitmap) final;
  bool Draw(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy) final;
  bool DrawMask(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy,
                tRGBA colour) final;

protected:
  explicit tPixelBuffer(uint16_t kind) : TCustomBuffer(kind) {}
};

// One block of width * height pixels, rows without padding: the kind the window presents.
class tSolidBuffer final : public tPixelBuffer {
public:
  tSolidBuffer() : tPixelBuffer(kTypeSolidBuffer) {}
  ~tSolidBuffer() override;
  uint16_t GetType() const override { return kTypeSolidBuffer; }

  bool ClearBuffer() override;
  bool SetSize(uint16_t width, uint16_t height) override;
  uint32_t* GetLine(uint16_t line) override;
  int BufferSize() override;
};

// One allocation per row: the kind used for sprites, skins and glyphs.
class tRowsBuffer final : public tPixelBuffer {
public:
  tRowsBuffer() : tPixelBuffer(kTypeRowsBuffer) {}
  ~tRowsBuffer() override;
  uint16_t GetType() const override { return kTypeRowsBuffer; }

  bool ClearBuffer() override;
  bool SetSize(uint16_t width, uint16_t height) override;
  uint32_t* GetLine(uint16_t line) override;

  std::vector<uint32_t*> frows;
};

// A read-only run-length coded copy of another buffer, for quick sprite drawing. The rows'
// codes lie one after another in one block, each checked when the buffer is made, and their
// spans are listed then too, so a draw wholly inside its target reads no run header at all.
class tfastBuffer final : public TCustomBuffer {
public:
  tfastBuffer() : TCustomBuffer(kTypeFastBuffer) {}
  ~tfastBuffer() override;
  uint16_t GetType() const override { return kTypeFastBuffer; }

  bool ClearBuffer() override;
  bool Draw(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy) override;

  // Codes every row of source (a buffer with pixels); false if it has none.
  bool CreateFromBuffer(TCustomBuffer* source);
  // Takes rows already coded, one a row of a picture width pixels wide; false, leaving the
  // buffer empty, when any row is damaged (see fast::checkedReach) or there are more than 65535.
  bool CreateFromCode(uint16_t width, const std::vector<std::vector<uint8_t>>& rows);

  // A copy of row y's code; empty past the last row.
  std::vector<uint8_t> codeOfRow(int y) const;

private:
  std::vector<uint8_t> fCode;     // every row's code, top to bottom
  std::vector<size_t> fRowStart;  // row y is fCode[fRowStart[y] .. fRowStart[y + 1])
  long fReach = 0;                // the furthest any row's draw reaches from its left edge
  fast::SpanTable fSpans;         // the runs that draw, for draws inside the target
};

// Buffers come from the table's own note of them: no dynamic_cast on the exports' hot path.
template <>
inline TCustomBuffer* lookUpAs<TCustomBuffer>(uint32_t handle) {
  return lookUpBuffer(handle);
}

// Row addresses of a buffer with pixels without a virtual call a row, for the drawing loops:
// at(y) is GetLine(y) for every y < fHeight.
using PixelRows = px::Rows;

inline PixelRows pixelRows(TCustomBuffer* b) {
  if (b->kind() == kTypeRowsBuffer)
    return {nullptr, 0, static_cast<tRowsBuffer*>(b)->frows.data()};
  return {b->pBuffer, b->fWidth, nullptr};
}

// Constructs a solid (kind 1) or rows (kind 2) buffer of the given size; nullptr when the kind
// is neither or memory runs out (nothing stays registered then).
TCustomBuffer* makeBuffer(int kind, uint16_t width, uint16_t height);

} // namespace vsk
