// Small helpers for writing the SVG sources of the defense pictures in code: the machines are
// drawn as vector shapes (librsvg renders them), with the animation frames as parameters.
#pragma once
#include <cstdio>
#include <string>

#include "assets/image.h"
#include "assets/svg.h"

namespace defense_assets {

inline std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// A picture of w x h pixels from the SVG elements in body (a viewBox of the same size).
inline assets::Image svgPicture(int w, int h, const std::string& body, const std::string& defs = {}) {
  const std::string doc = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                          std::to_string(h) + "' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(h) +
                          "'><defs>" + defs + "</defs>" + body + "</svg>";
  return assets::renderSvg(doc, w, h);
}

// The metal finish every machine shares: a light top-left to dark bottom-right sheen.
inline std::string metalGradient(const std::string& id, const std::string& light, const std::string& dark) {
  return "<linearGradient id='" + id + "' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='" + light +
         "'/><stop offset='1' stop-color='" + dark + "'/></linearGradient>";
}

inline std::string glowGradient(const std::string& id, const std::string& core, const std::string& edge) {
  return "<radialGradient id='" + id + "'><stop offset='0' stop-color='" + core + "'/><stop offset='0.45' stop-color='" +
         core + "' stop-opacity='0.85'/><stop offset='1' stop-color='" + edge + "' stop-opacity='0'/></radialGradient>";
}

}  // namespace defense_assets
