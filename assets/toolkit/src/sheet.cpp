/*
 * Packs animation frames into one grid picture and cuts such a grid apart again. Both directions
 * go row by row from the top left, so frame order survives a round trip.
 */
#include "assets/sheet.h"

#include <algorithm>
#include <stdexcept>

namespace assets {

Image makeSheet(const std::vector<Image>& frames, int columns) {
  if (frames.empty()) return {};
  if (columns < 1) throw std::invalid_argument("a sheet needs at least one column");
  const int w = frames[0].width(), h = frames[0].height();
  // Rounds up so that a part-filled last row gets its space: 7 frames in 3 columns give (7 + 2) /
  // 3 = 3 rows.
  const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
  const int cols = std::min<int>(columns, static_cast<int>(frames.size()));
  Image sheet(w * cols, h * rows);
  for (size_t i = 0; i < frames.size(); ++i) {
    // The first frame sets the cell size, and frames of another size are cropped to it.
    const Image& f = frames[i].width() == w && frames[i].height() == h ? frames[i] : frames[i].crop(0, 0, w, h);
    composite(sheet, f, static_cast<int>(i % columns) * w, static_cast<int>(i / columns) * h, Blend::Replace);
  }
  return sheet;
}

std::vector<Image> splitSheet(const Image& sheet, int frameWidth, int frameHeight) {
  if (frameWidth < 1 || frameHeight < 1) throw std::invalid_argument("frame size must be positive");
  std::vector<Image> frames;
  // Strips too narrow for a whole frame are dropped: a width of 70 with frames of 32 gives 2.
  // Unused cells of a sheet come back as frames too.
  for (int y = 0; y + frameHeight <= sheet.height(); y += frameHeight)
    for (int x = 0; x + frameWidth <= sheet.width(); x += frameWidth)
      frames.push_back(sheet.crop(x, y, frameWidth, frameHeight));
  return frames;
}

}  // namespace assets
