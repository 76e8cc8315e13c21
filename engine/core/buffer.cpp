#include "core/buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <SDL.h>

#include "core/drawing.h"
#include "core/fast_coding.h"

namespace vsk {

// ---- TCustomBuffer: what a kind lacks -------------------------------------------------------

bool TCustomBuffer::SetSize(uint16_t, uint16_t) { return false; }
tRGBA TCustomBuffer::GetPixel(uint16_t, uint16_t) { return tRGBA{}; }
uint32_t* TCustomBuffer::GetPixelp(uint16_t, uint16_t) { return nullptr; }
bool TCustomBuffer::SetPixel(uint16_t, uint16_t, tRGBA) { return false; }
uint32_t* TCustomBuffer::GetLine(uint16_t) { return nullptr; }
int TCustomBuffer::BufferSize() { return 0; }
bool TCustomBuffer::LoadFromBitmap(SDL_Surface*) { return false; }
bool TCustomBuffer::Draw(TCustomBuffer*, int, int, int, int, int, int) { return false; }
bool TCustomBuffer::DrawMask(TCustomBuffer*, int, int, int, int, int, int, tRGBA) { return false; }

namespace {

// Pixel blocks and rows start on a cache line, so whole-line and 32-byte SIMD moves at the left
// edge never straddle two lines. Zeroed, as calloc would; freed with std::free.
uint32_t* allocatePixels(size_t count) {
  constexpr size_t kLine = 64;
  size_t bytes = (count * 4 + kLine - 1) & ~(kLine - 1);
  void* block = std::aligned_alloc(kLine, bytes);
  if (block)
    std::memset(block, 0, bytes);
  return static_cast<uint32_t*>(block);
}

} // namespace

// ---- tPixelBuffer ---------------------------------------------------------------------------

tRGBA tPixelBuffer::GetPixel(uint16_t x, uint16_t y) {
  uint32_t* p = GetPixelp(x, y);
  tRGBA c{};
  if (p)
    c.rgba = *p;
  return c;
}

uint32_t* tPixelBuffer::GetPixelp(uint16_t x, uint16_t y) {
  if (x >= fWidth || y >= fHeight)
    return nullptr;
  uint32_t* line = GetLine(y);
  return line ? line + x : nullptr;
}

bool tPixelBuffer::SetPixel(uint16_t x, uint16_t y, tRGBA colour) {
  uint32_t* p = GetPixelp(x, y);
  if (p)
    *p = colour.rgba;
  return p != nullptr;
}

// Copies any SDL surface in, resizing; alpha as the surface has it (formats without alpha give
// 255).
bool tPixelBuffer::LoadFromBitmap(SDL_Surface* bitmap) {
  // Checked before the conversion, which would make a full 32-bit copy first.
  if (!bitmap || bitmap->w > 0xFFFF || bitmap->h > 0xFFFF ||
      size_t(bitmap->w) * size_t(bitmap->h) > kMaxBufferPixels)
    return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(bitmap, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb)
    return false;
  bool ok = SetSize(static_cast<uint16_t>(argb->w), static_cast<uint16_t>(argb->h));
  if (ok && SDL_LockSurface(argb) == 0) {
    // A picture with no width has no rows to copy (and no memory behind either pointer).
    for (int y = 0; argb->w > 0 && y < argb->h; ++y) {
      const auto* src = static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch;
      std::memcpy(GetLine(static_cast<uint16_t>(y)), src, static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
  } else {
    ok = false;
  }
  SDL_FreeSurface(argb);
  return ok;
}

bool tPixelBuffer::Draw(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy) {
  if (!target->hasPixels())
    return false;
  blendRect(target, this, {x, y, w, h, sx, sy});
  return true;
}

bool tPixelBuffer::DrawMask(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy,
                            tRGBA colour) {
  if (!target->hasPixels())
    return false;
  maskRect(target, this, {x, y, w, h, sx, sy}, colour.rgba);
  return true;
}

// ---- tSolidBuffer ---------------------------------------------------------------------------

tSolidBuffer::~tSolidBuffer() { tSolidBuffer::ClearBuffer(); }

bool tSolidBuffer::ClearBuffer() {
  std::free(pBuffer);
  pBuffer = nullptr;
  fWidth = fHeight = 0;
  return true;
}

// The new block is made before the old one is freed: a size that cannot be had leaves the
// buffer as it was.
bool tSolidBuffer::SetSize(uint16_t width, uint16_t height) {
  size_t count = size_t{width} * height;
  if (count > kMaxBufferPixels)
    return false;
  uint32_t* block = nullptr;
  if (count > 0) {
    // Cleared so that a fresh buffer reads as transparent black, never as stale memory.
    block = allocatePixels(count);
    if (!block)
      return false;
  }
  ClearBuffer();
  pBuffer = block;
  fWidth = width;
  fHeight = height;
  return true;
}

uint32_t* tSolidBuffer::GetLine(uint16_t line) {
  if (line >= fHeight || !pBuffer)
    return nullptr;
  return pBuffer + size_t{line} * fWidth;
}

int tSolidBuffer::BufferSize() { return 4 * fWidth * fHeight; }

// ---- tRowsBuffer ----------------------------------------------------------------------------

tRowsBuffer::~tRowsBuffer() { tRowsBuffer::ClearBuffer(); }

bool tRowsBuffer::ClearBuffer() {
  for (uint32_t* row : frows)
    std::free(row);
  frows.clear();
  fWidth = fHeight = 0;
  return true;
}

// As with the solid kind, the old rows go only once the new ones are all there.
bool tRowsBuffer::SetSize(uint16_t width, uint16_t height) {
  if (size_t{width} * height > kMaxBufferPixels)
    return false;
  std::vector<uint32_t*> rows;
  try {
    rows.assign(height, nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (auto& row : rows) {
    row = allocatePixels(width ? width : 1);
    if (!row) {
      for (uint32_t* made : rows)
        std::free(made);
      return false;
    }
  }
  ClearBuffer();
  frows.swap(rows);
  fWidth = width;
  fHeight = height;
  return true;
}

uint32_t* tRowsBuffer::GetLine(uint16_t line) { return line < frows.size() ? frows[line] : nullptr; }

// ---- tfastBuffer ----------------------------------------------------------------------------

tfastBuffer::~tfastBuffer() { tfastBuffer::ClearBuffer(); }

bool tfastBuffer::ClearBuffer() {
  fCode.clear();
  fRowStart.clear();
  fReach = 0;
  fSpans = {};
  return true;
}

bool tfastBuffer::CreateFromBuffer(TCustomBuffer* source) {
  if (!source || !source->hasPixels())
    return false;
  std::vector<std::vector<uint8_t>> rows;
  try {
    rows.resize(source->fHeight);
    for (uint16_t y = 0; y < source->fHeight; ++y) {
      const uint32_t* line = source->GetLine(y);
      if (line && source->fWidth)
        rows[y] = fast::encodeRow(line, source->fWidth);
    }
  } catch (const std::bad_alloc&) {
    ClearBuffer();
    return false;
  }
  return CreateFromCode(source->fWidth, rows);
}

bool tfastBuffer::CreateFromCode(uint16_t width, const std::vector<std::vector<uint8_t>>& rows) {
  ClearBuffer();
  if (rows.size() > 0xFFFF)
    return false;
  size_t total = 0;
  long reach = 0;
  for (const auto& row : rows) {
    long r = fast::checkedReach(row.data(), row.size(), width);
    if (r < 0)
      return false;
    reach = std::max(reach, r);
    total += row.size();
  }
  try {
    fCode.reserve(total);
    fRowStart.reserve(rows.size() + 1);
    fRowStart.push_back(0);
    for (const auto& row : rows) {
      fCode.insert(fCode.end(), row.begin(), row.end());
      fRowStart.push_back(fCode.size());
    }
    fSpans = fast::makeSpans(fCode.data(), fRowStart.data(), int(rows.size()));
  } catch (const std::bad_alloc&) {
    ClearBuffer();
    return false;
  }
  fReach = reach;
  fWidth = width;
  fHeight = uint16_t(rows.size());
  return true;
}

std::vector<uint8_t> tfastBuffer::codeOfRow(int y) const {
  if (y < 0 || size_t(y) + 1 >= fRowStart.size())
    return {};
  return {fCode.begin() + long(fRowStart[y]), fCode.begin() + long(fRowStart[y + 1])};
}

// Honours the clipped rectangle: source rows sy.. go to target rows y.., and source column sx + i
// to target column x + i for i < w, so nothing is written outside the target.
bool tfastBuffer::Draw(TCustomBuffer* target, int x, int y, int w, int h, int sx, int sy) {
  if (!target->hasPixels())
    return false;
  // Only rows inside both buffers are drawn.
  int coded = fRowStart.empty() ? 0 : int(fRowStart.size()) - 1;
  int first = std::max({0, -sy, -y}), last = std::min(h, coded - sy);
  last = std::min(last, int(target->fHeight) - y);
  if (first >= last)
    return true;
  PixelRows lines = pixelRows(target);
  const uint8_t* code = fCode.data();
  if (sx == 0 && w == fWidth && x >= 0 && x + fReach <= target->fWidth) {
    // Whole rows, padding and all, inside the target: no run needs a check.
    fast::drawSpans(fSpans, code, sy + first, last - first, px::Rect{lines, x, y + first});
    return true;
  }
  constexpr int kBatch = 64; // rows handed to the clipping decoder at a time
  fast::RowJob jobs[kBatch];
  for (int i = first; i < last; i += kBatch) {
    int n = std::min(kBatch, last - i);
    for (int k = 0; k < n; ++k) {
      size_t row = size_t(sy + i + k);
      jobs[k] = {code + fRowStart[row], fRowStart[row + 1] - fRowStart[row], lines.at(y + i + k) + x};
    }
    fast::drawRows(jobs, n, -sx, w);
  }
  return true;
}

// ---- construction ---------------------------------------------------------------------------

TCustomBuffer* makeBuffer(int kind, uint16_t width, uint16_t height) {
  TCustomBuffer* b = nullptr;
  try {
    if (kind == kTypeSolidBuffer)
      b = new tSolidBuffer;
    else if (kind == kTypeRowsBuffer)
      b = new tRowsBuffer;
    else
      return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!b->SetSize(width, height)) {
    delete b;
    return nullptr;
  }
  return b;
}

} // namespace vsk
