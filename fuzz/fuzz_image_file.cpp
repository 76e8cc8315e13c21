// Picture files from anywhere (PNG, BMP, GIF, JPEG, damaged or hostile) loaded into buffers
// through the exports, then read back and drawn.
#include <vsk/vsk.h>

#include <cstdint>

#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = (vsk::fuzz::scratchDir() / "picture.img").string();
  vsk::fuzz::writeFile(file, data, size);

  vskHandle target = vskCreateSolidBuffer(40, 30);
  // One kind of buffer per input (a big picture takes a while to load): rows buffers for the
  // bitmap loader, which always succeeds, solid ones for the image loader.
  {
    const bool rows = size % 2 == 1;
    vskHandle buffer = rows ? vskCreateRowsBuffer(3, 2) : vskCreateSolidBuffer(3, 2);
    int32_t before[2] = {0, 0};
    vskGetBufferSize(buffer, before);
    vskBool8 loaded = rows ? vskLoadFromBitmapFile(buffer, file.c_str()) : vskLoadFromImageFile(buffer, file.c_str());
    int32_t after[2] = {-1, -1};
    VSK_FUZZ_CHECK(vskGetBufferSize(buffer, after) == VSK_TRUE);
    VSK_FUZZ_CHECK(after[0] >= 0 && after[1] >= 0 && after[0] <= 0xFFFF && after[1] <= 0xFFFF);
    if (!rows && !loaded) VSK_FUZZ_CHECK(after[0] == before[0] && after[1] == before[1]);
    if (rows) VSK_FUZZ_CHECK(loaded == 1);
    // Every pixel of the loaded picture can be read; the corners are enough to reach both ends.
    if (after[0] > 0 && after[1] > 0) {
      (void)vskGetPixelColorA(buffer, 0, 0);
      (void)vskGetPixelColorA(buffer, after[0] - 1, after[1] - 1);
      VSK_FUZZ_CHECK(vskGetScanline(buffer, after[1] - 1) != nullptr);
    }
    // A few bytes may describe a picture of many million pixels; those load, and the fuzzer's
    // time goes to the next input rather than to drawing them.
    if (static_cast<int64_t>(after[0]) * after[1] <= (1 << 20)) {
      vskDrawBuffer(target, buffer, -1, -1);
      vskHandle fastCopy = vskCreateFastBuffer(buffer);
      if (fastCopy) {
        vskDrawBuffer(target, fastCopy, 2, 3);
        vskDeleteBuffer(fastCopy);
      }
    }
    VSK_FUZZ_CHECK(vskDeleteBuffer(buffer) == VSK_TRUE);
  }
  vskDeleteBuffer(target);
  return 0;
}
