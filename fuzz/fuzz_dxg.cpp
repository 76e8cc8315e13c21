// Image-list files ("data.dxg") from anywhere: a damaged file is refused with its own error
// and leaves the list as it was; a whole one reads back byte for byte and its pictures draw.
#include <cstdint>
#include <span>
#include <vector>

#include "dxpack/dxg.h"
#include "dxpack/image_list.h"
#include "dxpack/surface.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<dx::DxgImage> images;
  bool whole = true;
  try {
    images = dx::decodeDxg(std::span(data, size));
  } catch (const dx::EDxgError&) {
    whole = false;
  }
  if (whole) VSK_FUZZ_CHECK(dx::encodeDxg(images) == std::vector<uint8_t>(data, data + size));

  static const std::string file = (vsk::fuzz::scratchDir() / "data.dxg").string();
  vsk::fuzz::writeFile(file, data, size);
  dx::TPictureCollection items;
  items.Add("kept");
  try {
    items.LoadFromFile(file);
    VSK_FUZZ_CHECK(whole && items.Count() == static_cast<int>(images.size()));
  } catch (const dx::EDxgError&) {
    VSK_FUZZ_CHECK(!whole && items.Count() == 1 && items[0]->Name == "kept");
    return 0;
  }

  dx::TDirectDrawSurface surface(64, 48);
  int step = 0;
  for (int i = 0; i < items.Count() && i < 16; ++i) {
    dx::TPictureCollectionItem* item = items[i];
    VSK_FUZZ_CHECK(items.Find(item->Name) != nullptr);
    const int frames = item->PatternCount();
    VSK_FUZZ_CHECK(frames >= 0);
    for (int frame = -1; frame <= frames && frame < 8; ++frame) {
      (void)item->PatternRect(frame);
      ++step;
      item->Draw(&surface, (step * 37) % 90 - 20, (step * 23) % 70 - 10, frame);
      item->DrawRotate(&surface, 32, 24, (step % 5) * 16, (step % 3) * 20, frame, 0.5, 0.5, step * 29, step * 41 % 256);
      item->StretchDraw(&surface, vcl::Rect(-5, 2, 40 + step % 30, 30), frame);
    }
  }
  return 0;
}
