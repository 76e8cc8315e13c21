// Sheets of equally sized frames, as sprite and animation files store them.
#pragma once
#include <vector>

#include "assets/image.h"

namespace assets {

// Frames placed left to right, `columns` per row (all frames take the first frame's size).
Image makeSheet(const std::vector<Image>& frames, int columns);
// The frames of a sheet cut into cells of frameWidth x frameHeight, row by row.
std::vector<Image> splitSheet(const Image& sheet, int frameWidth, int frameHeight);

}  // namespace assets
