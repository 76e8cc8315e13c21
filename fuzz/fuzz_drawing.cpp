// The drawing exports driven like a careless or hostile host: any handle (live, dead, of the
// wrong kind), any coordinates, odd sizes, drawing a buffer onto itself, text with any bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <vsk/vsk.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

// Turns the fuzz input into a run of calls on the drawing exports. Each test wraps the bytes in a
// Host, whose step method reads an operation number and then its arguments from one stream, so
// changing the order of the reads changes what a saved input does. Handles that the creating
// operations return are kept and fed back into later operations. The two fonts are made once in
// LLVMFuzzerInitialize and serve all tests, while the kept objects are deleted when a test ends.
vskHandle gFonts[2];

struct Host {
  FuzzedDataProvider& in;
  // Entries stay here after their object is deleted, which is how dead handles get picked again.
  std::vector<vskHandle> handles;

  // A first byte below 200 picks a kept handle by remainder: with 3 kept, 7 gives entry 1. Larger
  // bytes, or an empty list, lead to zero, a font, all ones or a raw number.
  vskHandle handle() {
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    if (pick < 200 && !handles.empty()) return handles[pick % handles.size()];
    switch (pick % 4) {
      case 0: return 0;
      case 1: return gFonts[pick & 1];
      case 2: return 0xFFFFFFFFu;
      default: return in.ConsumeIntegral<uint32_t>();
    }
  }
  int32_t coordinate() {
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return in.ConsumeIntegral<int32_t>();
    return in.ConsumeIntegralInRange<int32_t>(-300, 600);
  }
  // Sizes are taken as 16 bits: values above 0xFFFF wrap, negative ones become large.
  int32_t size(int32_t max) {
    // About one size in 16 gets random upper bits over a usable low half: 0x00030040 is 64 once
    // cut to 16 bits.
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0)
      return static_cast<int32_t>(in.ConsumeIntegral<uint32_t>() & 0xFFFF0000u) | in.ConsumeIntegralInRange<int32_t>(0, max);
    return in.ConsumeIntegralInRange<int32_t>(-2, max);
  }
  // The fuzzer's memory, not a limit of the exports: a few megapixels at most.
  static bool affordable(int32_t w, int32_t h) {
    // Multiplies the sizes as wrapped, in 64 bits: -1 by 16 is 65535 * 16 = 1048560 and passes, -1
    // by 17 does not.
    return static_cast<int64_t>(static_cast<uint16_t>(w)) * static_cast<uint16_t>(h) <= (1 << 20);
  }
  vskHandle create(bool rows) {
    int32_t w = size(256), h = size(256);
    if (!affordable(w, h)) return 0;
    return rows ? vskCreateRowsBuffer(w, h) : vskCreateSolidBuffer(w, h);
  }
  tRGBA colour() {
    tRGBA c;
    c.rgba = in.ConsumeIntegral<uint32_t>();
    return c;
  }
  void keep(vskHandle h) {
    if (h) handles.push_back(h);
  }

  void step() {
    switch (in.ConsumeIntegralInRange<int>(0, 13)) {
      case 0: keep(create(false)); break;
      case 1: keep(create(true)); break;
      case 2: keep(vskCreateFastBuffer(handle())); break;
      case 3: keep(vskCreateFastBufferOptimize(handle(), in.ConsumeIntegral<uint32_t>())); break;
      case 4: keep(vskCreateList()); break;
      case 5: {
        vskHandle h = handle();
        if (h != gFonts[0] && h != gFonts[1]) vskDeleteObject(h);  // the fonts serve every run
        break;
      }
      case 6: vskCopyBuffer(handle(), handle(), coordinate(), coordinate()); break;
      case 7: {
        vskHandle target = handle(), source = handle();
        int32_t l = coordinate(), t = coordinate(), r = coordinate(), b = coordinate();
        vskDrawBufferRect(target, source, l, t, r, b, coordinate(), coordinate());
        break;
      }
      case 8: {
        vskHandle buffer = handle();
        int32_t x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        vskFillRect(buffer, x1, y1, x2, y2, colour());
        break;
      }
      case 9: {
        vskHandle buffer = handle();
        int32_t w = size(700), h = size(700);
        if (!affordable(w, h)) break;
        vskScaleBufer(buffer, w, h, in.ConsumeIntegralInRange<int32_t>(-1, 2));
        break;
      }
      case 10: {
        vskHandle list = handle(), source = handle();
        int32_t cw = size(128), ch = size(128);
        // Declared only after cw and ch are read, as the array hides the size method from here on.
        // A 256 x 256 picture in 4 x 4 cells makes 4096 and goes ahead; in 2 x 2 cells it is
        // skipped.
        int32_t size[2] = {0, 0};
        // Cells of one pixel on a big picture are many thousand buffers; keep a run quick.
        if (vskGetBufferSize(source, size) && static_cast<uint16_t>(cw) && static_cast<uint16_t>(ch) &&
            static_cast<int64_t>(size[0] / static_cast<uint16_t>(cw)) * (size[1] / static_cast<uint16_t>(ch)) > 4096)
          break;
        // A cell side that wraps to zero gets here too, since the check above tests for zero
        // before it divides.
        vskListCropAndAdd(list, source, cw, ch, in.ConsumeIntegralInRange<int32_t>(0, 3));
        break;
      }
      case 11: {
        vskHandle target = handle(), font = handle();
        int32_t x = coordinate(), y = coordinate();
        tRGBA c = colour();
        int32_t maxWidth = size(400);
        uint32_t flags = in.ConsumeIntegral<uint8_t>();
        std::string text = in.ConsumeRandomLengthString(64);
        vskTextOutEx(target, font, x, y, text.c_str(), c, maxWidth, flags);
        (void)vskGetTextWidth(font, text.c_str());
        break;
      }
      case 12: {
        vskHandle list = handle(), target = handle();
        int32_t x = coordinate(), y = coordinate();
        vskListDraw(list, target, x, y, in.ConsumeIntegralInRange<int32_t>(-2, 20));
        break;
      }
      default: {
        vskHandle target = handle(), source = handle();
        int32_t x = coordinate();
        vskDrawBuffer(target, source, x, coordinate());
        break;
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gFonts[0] = vskCreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 204, 0, 0, 0, 0, "DejaVu Sans");
  gFonts[1] = vskCreateFont(20, 0, 0, 0, 700, 1, 1, 1, 0, 0, 0, 3, 0, "Liberation Serif");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Host host{in, {}};
  for (int i = 0; i < 64 && in.remaining_bytes() > 0; ++i) host.step();
  // Lists first: they free the buffers they own.
  constexpr uint16_t kList = 0xF0;
  // Validity is tested right before each delete, since a step may have deleted the object already
  // or a list freed it in the first pass.
  for (bool lists : {true, false})
    for (vskHandle h : host.handles)
      if (vskIsValidHandle(h) && (vskGetObjectType(h) == kList) == lists) vskDeleteObject(h);
  return 0;
}
