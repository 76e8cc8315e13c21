#pragma once
// Where a game's picture of a fixed (logical) size stands in a window of any size: scaled with
// its aspect kept and centred, bars filling the rest; by a whole multiple when one fits, so
// pixels stay square and sharp, smoothly otherwise. And the way back, from a window position
// to the game's own pixel.

namespace kit {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0; // in the output's pixels
  bool wholeMultiple = false;              // scaled by a whole number (draw with nearest pixels)
};

// The picture's place in an output of outWidth x outHeight; an empty rect for empty sizes.
PictureRect fitPicture(int logicalWidth, int logicalHeight, int outWidth, int outHeight);

struct LogicalPoint {
  int x = 0, y = 0;    // the game's pixel, clamped into the picture
  bool inside = false; // false on the bars
};

// The game pixel under the window position (x, y) of a picture placed at `rect`.
LogicalPoint toLogical(const PictureRect& rect, int logicalWidth, int logicalHeight, int x, int y);

} // namespace kit
