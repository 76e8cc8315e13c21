// Bitmap fonts: a picture and a table of our own. The table ("ofi") is text:
//
//   ofi 1
//   height <line height in pixels>
//   <code> <x> <y> <w> <h> <offset x> <advance>     one line per character present
//
// where code is the Windows-1251 byte, (x, y, w, h) the glyph's rectangle in the picture,
// drawn <offset x> right of the pen at the line's top, and the pen then moves <advance>.
// '#' starts a comment line. Glyphs are white on transparent; Text_Draw colours them.
#include "drawing.h"

#include <kit/file_read.h>
#include <kit/paths.h>

#include <cstdio>
#include <sstream>

namespace omega_engine {

namespace {

bool parseTable(std::istream& in, int pictureWidth, int pictureHeight, Font& font) {
  std::string line;
  if (!std::getline(in, line)) return false;
  std::istringstream header(line);
  std::string magic;
  int version = 0;
  if (!(header >> magic >> version) || magic != "ofi" || version != 1) return false;
  bool any = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    if (!(fields >> first) || first[0] == '#') continue;
    if (first == "height") {
      if (!(fields >> font.lineHeight) || font.lineHeight <= 0 || font.lineHeight > 1024) return false;
      continue;
    }
    Glyph g;
    int code = 0;
    try {
      code = std::stoi(first);
    } catch (const std::exception&) {
      return false;
    }
    if (!(fields >> g.x >> g.y >> g.w >> g.h >> g.offsetX >> g.advance)) return false;
    // The rectangle is checked against the picture without a sum that could overflow.
    if (code < 0 || code > 255 || g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || g.x > pictureWidth ||
        g.w > pictureWidth - g.x || g.y > pictureHeight || g.h > pictureHeight - g.y || g.advance < 0 || g.advance > 1024 || g.offsetX < -1024 || g.offsetX > 1024)
      return false;
    g.present = true;
    font.glyphs[code] = g;
    any = true;
  }
  return any && font.lineHeight > 0;
}

} // namespace

const Font* findFont(int font) {
  auto found = state().fonts.find(font);
  return found == state().fonts.end() ? nullptr : &found->second;
}

int lineHeight(int font) {
  const Font* f = findFont(font);
  return f ? f->lineHeight : 16;
}

float textWidth(int font, std::string_view text, float scale, int spacing) {
  const Font* f = findFont(font);
  if (!f) return 0;
  float widest = 0, width = 0;
  for (unsigned char c : text) {
    if (c == 13 || c == 10) {
      width = 0;
      continue;
    }
    const Glyph& g = f->glyphs[c];
    if (!g.present) continue;
    width += (static_cast<float>(g.advance) + static_cast<float>(spacing)) * scale;
    widest = std::max(widest, width);
  }
  return widest;
}

void drawText(int font, float x, float y, std::string_view text, float scale, int spacing, int alpha,
              uint32_t colour) {
  const Font* f = findFont(font);
  if (!f) return;
  const SDL_Color tint = bgr(colour, 255);
  float penX = x, penY = y;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 13 || c == 10) {
      if (c == 13 && i + 1 < text.size() && text[i + 1] == 10) ++i;
      penX = x;
      penY += f->lineHeight * scale;
      continue;
    }
    const Glyph& g = f->glyphs[c];
    if (!g.present) continue;
    if (g.w > 0 && g.h > 0)
      drawTexture(f->texture, {g.x, g.y, g.w, g.h}, {penX + g.offsetX * scale, penY, g.w * scale, g.h * scale},
                  alpha, 0, FX_BLEND, tint);
    penX += (static_cast<float>(g.advance) + static_cast<float>(spacing)) * scale;
  }
}

} // namespace omega_engine

using namespace omega_engine;

OMEGA_API int Text_LoadFontFromFile(const char* picture, const char* table, uint32_t colourKey, int flags) {
  if (!picture || !table) return 0;
  std::istringstream in;
  try {
    in.str(kit::readFileLimited(kit::findFile(table), kit::kMaxSettingsFileBytes));
  } catch (const kit::FileReadError& e) {
    if (e.reason() != kit::FileReadError::Reason::Missing) std::fprintf(stderr, "%s\n", e.what());
    return 0;
  }
  const int tex = Tex_LoadFromFile(picture, colourKey, flags);
  TextureSlot* slot = findTexture(tex);
  if (!slot) return 0;
  Font font;
  font.texture = tex;
  if (!parseTable(in, slot->width, slot->height, font)) {
    Tex_Free(tex);
    return 0;
  }
  const int handle = state().nextFont++;
  state().fonts[handle] = font;
  return handle;
}

OMEGA_API void Text_Draw(int font, float x, float y, const char* text, float scale, int spacing, int alpha,
                         uint32_t colour) {
  if (text && scale > 0 && scale < 100) drawText(font, x, y, text, scale, spacing, alpha, colour);
}

OMEGA_API float Text_GetWidth(int font, const char* text, float scale, int spacing) {
  return text && scale > 0 && scale < 100 ? textWidth(font, text, scale, spacing) : 0.0f;
}
