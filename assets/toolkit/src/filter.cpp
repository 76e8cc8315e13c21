/*
 * Resamples and softens images: blur, rotation, resizing, mirroring and a per-pixel callback.
 * Averages are taken on float colours already multiplied by alpha, then divided back out and
 * rounded to bytes at the end. Rotation and resizing both walk the output pixels and fetch source
 * colours through one bilinear sampler, differing in how they treat positions beyond the border.
 * Only the callback function changes its image in place; the others return a new one.
 */
#include "assets/filter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assets {
namespace {

// Premultiplied float pixels so that transparent neighbours do not darken the blur.
using Pixel = std::array<float, 4>;

std::vector<Pixel> premultiplied(const Image& img) {
  std::vector<Pixel> out(img.pixels().size());
  for (size_t i = 0; i < out.size(); ++i) {
    const Color c = img.pixels()[i];
    const float a = c.a / 255.0f;
    // Colour is scaled by alpha as 0..1, but alpha itself stays 0..255: red 200 at alpha 128 is
    // stored as about 100.4.
    out[i] = {c.r * a, c.g * a, c.b * a, static_cast<float>(c.a)};
  }
  return out;
}

Color unpremultiplied(const Pixel& p) {
  // With no alpha there is no colour to recover, and the division would be by zero.
  if (p[3] <= 0.0f) return {};
  const float a = p[3] / 255.0f;
  auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); };
  return {ch(p[0] / a), ch(p[1] / a), ch(p[2] / a), ch(p[3])};
}

int edgeIndex(int i, int n, Edges edges) {
  // The second modulo is for negative positions: with n = 8, i = -1 gives (-1 + 8) % 8 = 7.
  if (edges == Edges::Wrap) return ((i % n) + n) % n;
  return std::clamp(i, 0, n - 1);
}

// One box pass of half-width r along rows (stride 1) or columns (stride width).
void boxPass(std::vector<Pixel>& px, int width, int height, int r, bool horizontal, Edges edges) {
  const int lines = horizontal ? height : width, n = horizontal ? width : height;
  std::vector<Pixel> line(n);
  for (int l = 0; l < lines; ++l) {
    auto index = [&](int i) { return horizontal ? l * width + i : i * width + l; };
    Pixel sum{};
    // Sums the window around position 0; after that each step adds one pixel and drops one, so the
    // cost does not grow with r. For r = 2 the window is 5 wide, and moving from i to i + 1 drops
    // i - 2 and adds i + 3.
    for (int i = -r; i <= r; ++i)
      for (int k = 0; k < 4; ++k) sum[k] += px[index(edgeIndex(i, n, edges))][k];
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 4; ++k) line[i][k] = sum[k] / (2 * r + 1);
      const Pixel& leaving = px[index(edgeIndex(i - r, n, edges))];
      const Pixel& entering = px[index(edgeIndex(i + r + 1, n, edges))];
      for (int k = 0; k < 4; ++k) sum[k] += entering[k] - leaving[k];
    }
    // Results wait in `line` until here because the sliding sum still reads the unblurred pixels
    // behind it.
    for (int i = 0; i < n; ++i) px[index(i)] = line[i];
  }
}

// Outside the picture counts as transparent, or as the nearest edge pixel when clamped.
Color bilinear(const Image& src, float x, float y, bool clampEdges) {
  // Pixel centres lie at .5, so x = 3.5 takes column 3 alone, while x = 4.0 mixes columns 3 and 4
  // equally.
  const float fx = std::floor(x - 0.5f), fy = std::floor(y - 0.5f);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = x - 0.5f - fx, ty = y - 0.5f - fy;
  Pixel sum{};
  const float weights[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  const int offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    int sx = x0 + offsets[i][0], sy = y0 + offsets[i][1];
    if (clampEdges) {
      sx = std::clamp(sx, 0, src.width() - 1);
      sy = std::clamp(sy, 0, src.height() - 1);
    }
    // A skipped neighbour adds nothing while the weights still count it, so alpha fades out across
    // the border.
    if (!src.contains(sx, sy)) continue;
    const Color c = src.at(sx, sy);
    const float a = c.a / 255.0f * weights[i];
    sum[0] += c.r * a;
    sum[1] += c.g * a;
    sum[2] += c.b * a;
    sum[3] += c.a * weights[i];
  }
  return unpremultiplied(sum);
}

}  // namespace

Image blur(const Image& src, float radius, Edges edges) {
  if (src.empty() || radius <= 0) return src;
  // Three box passes of this half-width approximate a Gaussian with sigma = radius.
  const int r = std::max(1, static_cast<int>(std::lround(std::sqrt(radius * radius + 1) - 0.5)));
  std::vector<Pixel> px = premultiplied(src);
  // Passes stay in floats throughout, so rounding to bytes happens once instead of six times.
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(px, src.width(), src.height(), r, true, edges);
    boxPass(px, src.width(), src.height(), r, false, edges);
  }
  Image out(src.width(), src.height());
  for (size_t i = 0; i < px.size(); ++i) out.pixels()[i] = unpremultiplied(px[i]);
  return out;
}

// Turns the picture clockwise on screen for positive angles, y pointing down. The size is kept, so
// corners turned outside are lost and areas with no source become transparent.
Image rotate(const Image& src, float radians) {
  Image out(src.width(), src.height());
  const float cx = src.width() / 2.0f, cy = src.height() / 2.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // Inverse mapping: where this output pixel comes from.
      out.at(x, y) = bilinear(src, cx + dx * c + dy * s, cy - dx * s + dy * c, false);
    }
  return out;
}

Image resize(const Image& src, int width, int height) {
  Image out(width, height);
  if (src.empty() || out.empty()) return out;
  const float sx = static_cast<float>(src.width()) / width, sy = static_cast<float>(src.height()) / height;
  // Shrinking takes enough samples per output pixel that source pixels are not stepped over: from
  // 100 to 40 wide, sx is 2.5 and nx 3. Enlarging needs only one bilinear sample.
  const int nx = std::max(1, static_cast<int>(std::ceil(sx))), ny = std::max(1, static_cast<int>(std::ceil(sy)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Pixel sum{};
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          // Clamped, so that the picture's border does not fade into transparency.
          const Color c = bilinear(src, (x + (i + 0.5f) / nx) * sx, (y + (j + 0.5f) / ny) * sy, true);
          const float a = c.a / 255.0f;
          sum[0] += c.r * a;
          sum[1] += c.g * a;
          sum[2] += c.b * a;
          sum[3] += c.a;
        }
      for (float& v : sum) v /= static_cast<float>(nx * ny);
      out.at(x, y) = unpremultiplied(sum);
    }
  return out;
}

Image mirrored(const Image& src) {
  Image out(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) out.at(x, y) = src.at(src.width() - 1 - x, y);
  return out;
}

// Pixels are replaced row by row, so a callback that also reads this image sees earlier pixels
// already changed.
void mapPixels(Image& img, const std::function<Color(Color, int, int)>& fn) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.at(x, y) = fn(img.at(x, y), x, y);
}

}  // namespace assets
