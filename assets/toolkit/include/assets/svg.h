// Rendering SVG sources (the designed pictures: sprites, buttons, icons, logos) to pictures.
#pragma once
#include <filesystem>
#include <string_view>

#include "assets/image.h"

namespace assets {

// The document scaled to fit width x height (aspect kept, centred), on a transparent canvas.
// Throws std::runtime_error when the SVG cannot be parsed or rendered.
Image renderSvg(std::string_view svg, int width, int height);
Image renderSvgFile(const std::filesystem::path& file, int width, int height);

}  // namespace assets
