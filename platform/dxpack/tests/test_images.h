#pragma once
// Small pictures for the sprite pack's tests.

#include <cstdint>
#include <vector>

#include "dxpack/image_list.h"

namespace dxtest {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// One frame per colour, side by side, each w x h.
inline void fillFrames(dx::TPictureCollectionItem& item, int w, int h, const std::vector<uint32_t>& colours) {
  item.Picture->SetSize(w * static_cast<int>(colours.size()), h);
  for (int y = 0; y < h; ++y)
    for (size_t f = 0; f < colours.size(); ++f)
      for (int x = 0; x < w; ++x) item.Picture->ScanLine(y)[static_cast<int>(f) * w + x] = colours[f];
  item.PatternWidth = w;
  item.PatternHeight = h;
  item.Transparent = false;
}

}  // namespace dxtest
