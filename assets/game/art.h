// Shared pieces of the strategy game's pictures: SVG documents, the icons the buttons and the
// introduction's tutorial both show, and the buttons' four looks.
#pragma once
#include <string>
#include <string_view>

#include "assets/image.h"

namespace art {

// An SVG document of width x height user units around body.
std::string svg(int width, int height, std::string_view body);
assets::Image render(int width, int height, std::string_view body);

// Icons drawn in a 32 x 32 box.
std::string icon(std::string_view name);

// A small square button (50 x 50 per look) with an icon, or a wide one (130 x 42) with an
// icon and a label; look 0 normal, 1 hovered, 2 pressed, 3 disabled.
assets::Image smallButton(std::string_view iconName, int look, bool recall = false);
assets::Image wideButton(std::string_view iconName, std::string_view label, int look);
// The four looks stacked from top to bottom.
assets::Image stackLooks(const assets::Image looks[4]);

}  // namespace art
