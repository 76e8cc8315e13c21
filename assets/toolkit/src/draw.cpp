/*
 * Draws antialiased shapes and gradients into an image. Most shapes supply only a signed distance
 * function and a clipped box; one shared loop turns the distance at each pixel centre into
 * coverage and plots it. Polygons count sample points instead, and gradients visit the whole
 * image, projecting each pixel to a position along the stops. All of them end in Image::plot,
 * which applies the blend mode.
 */
#include "assets/draw.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

struct Box {
  int x0, y0, x1, y1;  // half-open pixel range
};

Box clipBox(const Image& img, float minX, float minY, float maxX, float maxY) {
  return {std::max(0, static_cast<int>(std::floor(minX))), std::max(0, static_cast<int>(std::floor(minY))),
          std::min(img.width(), static_cast<int>(std::ceil(maxX)) + 1),
          std::min(img.height(), static_cast<int>(std::ceil(maxY)) + 1)};
}

// Fills by a signed distance (negative inside): a one-pixel soft edge gives the antialiasing.
template <typename Distance>
void fillByDistance(Image& img, Box box, Color c, Blend mode, Distance distance) {
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      // A pixel centre on the outline is half covered; half a pixel inside gives 1 and half a
      // pixel outside gives 0.
      const float coverage = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      if (coverage > 0.0f) img.plot(x, y, c, mode, coverage);
    }
}

float segmentDistance(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  // t is the projection of p on the segment, 0 at a and 1 at b. Clamping it measures from the
  // nearer end beyond the segment, and a zero-length segment acts as a point.
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool insidePolygon(const std::vector<Point>& pts, float x, float y) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Point& a = pts[i];
    const Point& b = pts[j];
    // Even-odd rule: each edge crossed to the right of the point flips the answer. Treating one
    // end of the y range as open counts a shared vertex once and skips horizontal edges, which
    // would divide by zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

// Stops must be in ascending order of position. Values outside their range take the end colours,
// and two stops at the same position make a hard step between their colours.
Color sampleGradient(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
    }
  return stops.back().color;
}

void fillRect(Image& img, float x, float y, float width, float height, Color c, Blend mode) {
  const float cx = x + width / 2, cy = y + height / 2;
  fillByDistance(img, clipBox(img, x, y, x + width, y + height), c, mode, [&](float px, float py) {
    // The larger of the two axis distances keeps corners square. For x = 2 and width 4, the pixel
    // centre 2.5 is at -0.5, fully covered, and 1.5 is at 0.5, not covered, so whole-number edges
    // stay crisp.
    return std::max(std::abs(px - cx) - width / 2, std::abs(py - cy) - height / 2);
  });
}

void fillCircle(Image& img, Point centre, float radius, Color c, Blend mode) {
  fillByDistance(img, clipBox(img, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius), c,
                 mode, [&](float px, float py) { return std::hypot(px - centre.x, py - centre.y) - radius; });
}

void strokeCircle(Image& img, Point centre, float radius, float width, Color c, Blend mode) {
  // The stroke straddles the radius: radius 10 and width 4 ink the ring from 8 to 12.
  const float outer = radius + width / 2;
  fillByDistance(img, clipBox(img, centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer), c, mode,
                 [&](float px, float py) {
                   return std::abs(std::hypot(px - centre.x, py - centre.y) - radius) - width / 2;
                 });
}

void fillEllipse(Image& img, Point centre, float rx, float ry, Color c, Blend mode) {
  if (rx <= 0 || ry <= 0) return;
  fillByDistance(img, clipBox(img, centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry), c, mode,
                 [&](float px, float py) {
                   // Scaled distance: exact on the axes, close enough elsewhere for an edge blur.
                   const float nx = (px - centre.x) / rx, ny = (py - centre.y) / ry;
                   const float k = std::hypot(nx, ny);
                   // k is 1 on the outline; multiplying by the smaller radius turns the scaled
                   // excess back into pixels.
                   return (k - 1.0f) * std::min(rx, ry);
                 });
}

void fillPolygon(Image& img, const std::vector<Point>& points, Color c, Blend mode) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const Box box = clipBox(img, minX, minY, maxX, maxY);
  constexpr int kGrid = 4;  // 4 x 4 samples per pixel
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kGrid; ++sy)
        for (int sx = 0; sx < kGrid; ++sx)
          hits += insidePolygon(points, x + (sx + 0.5f) / kGrid, y + (sy + 0.5f) / kGrid);
      if (hits) img.plot(x, y, c, mode, static_cast<float>(hits) / (kGrid * kGrid));
    }
}

void drawLine(Image& img, Point a, Point b, float width, Color c, Blend mode) {
  const float r = width / 2;
  const Box box = clipBox(img, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                          std::max(a.y, b.y) + r);
  // Everything within half the width of the segment is inked, so the ends are round and reach that
  // far past a and b.
  fillByDistance(img, box, c, mode, [&](float px, float py) { return segmentDistance({px, py}, a, b) - r; });
}

void linearGradient(Image& img, Point from, Point to, const std::vector<GradientStop>& stops, Blend mode) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  // Keeps the division below defined when both points coincide.
  const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Projects the pixel centre on the axis: from (0, 0) to (100, 0), column 24 gives 24.5 * 100
      // / 10000 = 0.245.
      const float t = ((x + 0.5f - from.x) * dx + (y + 0.5f - from.y) * dy) / len2;
      img.plot(x, y, sampleGradient(stops, t), mode);
    }
}

void radialGradient(Image& img, Point centre, float radius, const std::vector<GradientStop>& stops, Blend mode) {
  radius = std::max(radius, 1e-3f);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.plot(x, y, sampleGradient(stops, std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) / radius), mode);
}

}  // namespace assets
