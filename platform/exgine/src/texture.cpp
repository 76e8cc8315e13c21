/*
 * Turns image files into OpenGL textures and binds them for drawing. Without a current context,
 * loading logs and returns 0, and binding does nothing. Id 0 means failure from Load and no
 * texture to Enable, so the result of a failed load can be enabled and simply turns texturing off.
 */
#include <exgine/engine.h>
#include <exgine/log.h>
#include <exgine/texture.h>

#include <kit/image.h>
#include <kit/paths.h>

#include <SDL.h>
#include <GL/gl.h>

#include <string>

namespace exgine {

unsigned Texture::Load(std::string_view file, bool clamp, bool mipmap, int filter) {
  if (!SDL_GL_GetCurrentContext()) {
    engine_.log()->Print("Texture " + std::string(file) + ": no window");
    return 0;
  }
  kit::Image image = kit::loadImage(kit::findFile(std::string(file)));
  if (image.empty()) {
    engine_.log()->Print("Cannot load texture " + std::string(file));
    return 0;
  }
  // The caller's binding is put back after the upload, on failure too, so loading between draws
  // leaves the bound texture unchanged.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint mag = filter == 1 ? GL_LINEAR : GL_NEAREST;
  // Any filter but 1 means nearest: filter 2 gives GL_NEAREST_MIPMAP_NEAREST with mipmaps and
  // GL_NEAREST without.
  const GLint min = mipmap ? (filter == 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // Set before the upload, because the smaller levels are built when level 0 is specified.
  if (mipmap) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The picture's first row is texture row 0: v 0 is its top.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               image.pixels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    engine_.log()->Print("Cannot make texture " + std::string(file));
    return 0;
  }
  return id;
}

void Texture::Enable(unsigned texture, int stage) {
  if (stage != 0 || !SDL_GL_GetCurrentContext()) return;
  if (texture == 0) {
    Disable(stage);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void Texture::Disable(int stage) {
  if (stage != 0 || !SDL_GL_GetCurrentContext()) return;
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

} // namespace exgine
