// Helpers for the core tests: owned handles, pixel fills and reads through the exports.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include <vsk/vsk.h>

namespace coretest {

// Deletes the object at the end of the scope unless it is already gone.
class Owned {
public:
  explicit Owned(vskHandle h = 0) : fHandle(h) {}
  ~Owned() {
    if (fHandle && vskIsValidHandle(fHandle))
      vskDeleteObject(fHandle);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  operator vskHandle() const { return fHandle; }
  vskHandle release() {
    vskHandle h = fHandle;
    fHandle = 0;
    return h;
  }

private:
  vskHandle fHandle;
};

inline tRGBA colour(uint32_t argb) {
  tRGBA c;
  c.rgba = argb;
  return c;
}

inline uint32_t pixel(vskHandle b, int x, int y) { return vskGetPixelColorA(b, x, y).rgba; }

// A buffer's width and height as one value, so a test compares both at once.
struct Size {
  int32_t w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << "x" << s.h; }

inline Size sizeOf(vskHandle b) {
  int32_t size[2] = {0, 0};
  vskGetBufferSize(b, size);
  return {size[0], size[1]};
}

// Fills every pixel from f(x, y).
template <class F>
void paint(vskHandle b, F f) {
  int32_t size[2] = {0, 0};
  vskGetBufferSize(b, size);
  for (int y = 0; y < size[1]; ++y)
    for (int x = 0; x < size[0]; ++x)
      vskSetPixelColorA(b, x, y, colour(f(x, y)));
}

inline std::vector<uint32_t> pixels(vskHandle b) {
  int32_t size[2] = {0, 0};
  vskGetBufferSize(b, size);
  std::vector<uint32_t> out;
  for (int y = 0; y < size[1]; ++y)
    for (int x = 0; x < size[0]; ++x)
      out.push_back(pixel(b, x, y));
  return out;
}

inline void fillAll(vskHandle b, uint32_t argb) { vskFillRect(b, 0, 0, 0xFFFF, 0xFFFF, colour(argb)); }

// A distinct opaque colour per position.
inline uint32_t marker(int x, int y) { return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x5A; }

} // namespace coretest
