/*
 * Fits a logical picture centred into an output area and maps output pixels back to logical ones.
 * toLogical needs the rectangle that fitPicture gave for the same logical size.
 */
#include <kit/scaling.h>

#include <algorithm>
#include <cmath>

namespace kit {

PictureRect fitPicture(int logicalWidth, int logicalHeight, int outWidth, int outHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || outWidth <= 0 || outHeight <= 0) return {};
  PictureRect rect;
  // The largest whole factor that fits both ways: 320x240 in 1000x800 gives 3, so 960x720 at 20,
  // 40.
  int whole = std::min(outWidth / logicalWidth, outHeight / logicalHeight);
  if (whole >= 1) {
    rect.width = logicalWidth * whole;
    rect.height = logicalHeight * whole;
    rect.wholeMultiple = true;
  } else {
    double scale = std::min(static_cast<double>(outWidth) / logicalWidth,
                            static_cast<double>(outHeight) / logicalHeight);
    // A very flat picture may round to 0, hence the lower bound of 1.
    rect.width = std::clamp(static_cast<int>(std::lround(logicalWidth * scale)), 1, outWidth);
    rect.height = std::clamp(static_cast<int>(std::lround(logicalHeight * scale)), 1, outHeight);
  }
  rect.x = (outWidth - rect.width) / 2;
  rect.y = (outHeight - rect.height) / 2;
  return rect;
}

LogicalPoint toLogical(const PictureRect& rect, int logicalWidth, int logicalHeight, int x, int y) {
  if (rect.width <= 0 || rect.height <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return {};
  // The centre of the window pixel decides which game pixel it shows.
  auto map = [](int at, int start, int size, int logical) {
    // floor keeps a point just left of the picture negative; a cast alone would turn -0.17 into 0
    // and count it as inside.
    return static_cast<long>(std::floor((at - start + 0.5) * logical / size));
  };
  long lx = map(x, rect.x, rect.width, logicalWidth);
  long ly = map(y, rect.y, rect.height, logicalHeight);
  LogicalPoint point;
  point.inside = lx >= 0 && lx < logicalWidth && ly >= 0 && ly < logicalHeight;
  point.x = static_cast<int>(std::clamp<long>(lx, 0, logicalWidth - 1));
  point.y = static_cast<int>(std::clamp<long>(ly, 0, logicalHeight - 1));
  return point;
}

} // namespace kit
