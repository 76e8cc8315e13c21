#pragma once
// Font files for the Windows family names the programs ask for, found with fontconfig.
// The fonts of the fonts-wine package (Tahoma...) are registered first; MS Sans Serif, which
// that package has only as unscalable bitmaps, is drawn with Tahoma; other names resolve through fontconfig's aliases (Arial -> Liberation Sans, Times New Roman ->
// Liberation Serif...) to the closest installed face.

#include <string>
#include <string_view>

namespace kit {

// The file of the face nearest to family, weight (100..900, 400 regular, 700 bold) and
// slant that has every character of mustCover, so text in another script never shows empty
// boxes; DejaVu Sans when no face covers them. Empty only if fontconfig finds no font at all.
std::string findFontFile(std::string_view family, int weight = 400, bool italic = false,
                         std::u32string_view mustCover = {});

} // namespace kit
