// Antialiased shapes and gradients drawn onto a picture.
#pragma once
#include <vector>

#include "assets/image.h"

namespace assets {

struct Point {
  float x = 0, y = 0;
};

struct GradientStop {
  float at;  // 0..1 along the gradient
  Color color;
};

// The colour at t of stops sorted by position; clamped to the end colours.
Color sampleGradient(const std::vector<GradientStop>& stops, float t);

// Pixel centres are at (x + 0.5, y + 0.5); shapes cover pixels partly at their edges.
void fillRect(Image& img, float x, float y, float width, float height, Color c, Blend mode = Blend::Over);
void fillCircle(Image& img, Point centre, float radius, Color c, Blend mode = Blend::Over);
// A ring of the given line width centred on the radius.
void strokeCircle(Image& img, Point centre, float radius, float width, Color c, Blend mode = Blend::Over);
void fillEllipse(Image& img, Point centre, float rx, float ry, Color c, Blend mode = Blend::Over);
// Even-odd filled polygon (any number of points, closed automatically).
void fillPolygon(Image& img, const std::vector<Point>& points, Color c, Blend mode = Blend::Over);
// A line with round ends.
void drawLine(Image& img, Point a, Point b, float width, Color c, Blend mode = Blend::Over);

// Gradients over the whole picture, blended with mode.
void linearGradient(Image& img, Point from, Point to, const std::vector<GradientStop>& stops,
                    Blend mode = Blend::Replace);
void radialGradient(Image& img, Point centre, float radius, const std::vector<GradientStop>& stops,
                    Blend mode = Blend::Replace);

}  // namespace assets
