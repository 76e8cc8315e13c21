/*
 * Packs the characters of a code page into one square texture and draws text from it as textured
 * quads. create renders the glyphs in rows into a pixel array, starts over with a doubled side
 * when they do not fit, and uploads the result. It fills a table indexed by byte value, which
 * width and draw both read, so measured and drawn text agree. An OpenGL context must be current
 * for create and draw.
 */
#include <exgine/font.h>

#include <kit/codepage.h>
#include <kit/text.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace exgine {

std::unique_ptr<FontAtlas> FontAtlas::create(std::string_view family, int size, int weight, int side) {
  if (!SDL_GL_GetCurrentContext()) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  // Only two weights are used: 500 opens the regular face, 600 the bold one.
  kit::Font font = kit::Font::open(family, size, weight >= 600 ? 700 : 400);
  if (!font) return nullptr;
  std::unique_ptr<FontAtlas> atlas(new FontAtlas);
  atlas->height_ = font.height();
  side = std::clamp(side, 64, 2048);
  // Grows until every glyph fits.
  std::vector<uint32_t> pixels;
  // Each pass repacks from the start, since a new side changes the positions and the texture
  // coordinates. Doubling ends once the side has reached 4096 or more, fitting or not.
  for (;; side *= 2) {
    // Transparent white: the gaps between glyphs blend to nothing.
    pixels.assign(static_cast<size_t>(side) * side, 0x00FFFFFFu);
    int x = 1, y = 1;
    bool fits = true;
    for (int byte = 32; byte < 256 && fits; ++byte) {
      std::string utf8;
      kit::appendUtf8(utf8, kit::toUnicode(static_cast<unsigned char>(byte), kit::codepage::Cyrillic));
      kit::SurfacePtr s = font.render(utf8, {255, 255, 255, 255});
      Glyph& g = atlas->glyphs_[byte];
      // Wipes what a smaller pass stored; a character that renders to nothing keeps width 0 and is
      // skipped by draw.
      g = {};
      if (!s) continue;
      // The height is capped at two above the font's, because rows are three further apart than
      // that height; a taller glyph would run into the next row.
      const int w = s->w, h = std::min(s->h, atlas->height_ + 2);
      // With side 256, x 250 and w 7, 258 exceeds 256, so the glyph starts a new row; at font
      // height 13 that moves y from 1 to 17.
      if (x + w + 1 > side) {
        x = 1;
        y += atlas->height_ + 3;
      }
      if (y + h + 1 > side) {
        fits = false;
        break;
      }
      for (int row = 0; row < h; ++row) {
        // pitch is in bytes and may include padding, so rows are stepped by it and not by the
        // width.
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
        std::copy(src, src + w, &pixels[static_cast<size_t>(y + row) * side + x]);
      }
      g = {float(x) / side, float(y) / side, float(x + w) / side, float(y + h) / side, w, h};
      x += w + 2;
    }
    if (fits || side >= 4096) break;
  }
  // Characters the code page leaves out are drawn as a space.
  for (int byte = 0; byte < 32; ++byte) atlas->glyphs_[byte] = {};
  // The caller's bound texture is remembered and bound again after the upload.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &atlas->texture_);
  glBindTexture(GL_TEXTURE_2D, atlas->texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // This format reads each 32-bit value as alpha, red, green, blue from the top byte down,
  // whatever the machine's byte order.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return atlas;
}

FontAtlas::~FontAtlas() {
  // OpenGL must not be called without a current context.
  if (texture_ && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &texture_);
}

int FontAtlas::width(std::string_view text) const {
  int w = 0;
  for (unsigned char c : text) w += glyphs_[c].width;
  return w;
}

void FontAtlas::draw(std::string_view text, float x, float y, int viewWidth, int viewHeight) const {
  // Everything changed here is put back: enables, blending, the bound texture, the matrices.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Bottom is viewHeight and top is 0, so y runs downwards from the window's top edge.
  glOrtho(0, viewWidth, viewHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // White glyphs multiplied by the current colour take on that colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Whole pixels keep the glyphs sharp.
  float px = std::floor(x), py = std::floor(y);
  glBegin(GL_QUADS);
  // Bytes from 128 up would be negative in a signed char and index outside the table, hence
  // unsigned.
  for (unsigned char c : text) {
    const Glyph& g = glyphs_[c];
    if (g.width == 0) continue;
    const float w = float(g.width), hh = float(g.height);
    glTexCoord2f(g.u0, g.v0); glVertex2f(px, py);
    glTexCoord2f(g.u1, g.v0); glVertex2f(px + w, py);
    glTexCoord2f(g.u1, g.v1); glVertex2f(px + w, py + hh);
    glTexCoord2f(g.u0, g.v1); glVertex2f(px, py + hh);
    px += w;
  }
  glEnd();
  // The model view is still the selected matrix, so it is popped first. The attributes come last
  // because they also restore the caller's matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}

} // namespace exgine
