/*
 * Reads the version and extensions from the current OpenGL context, answering empty or false
 * without one, and applies the camera to the current matrix.
 */
#include <exgine/camera.h>
#include <exgine/ogl.h>

#include <SDL.h>
#include <GL/gl.h>

namespace exgine {

std::string Ogl::Version() const {
  if (!SDL_GL_GetCurrentContext()) return {};
  const GLubyte* text = glGetString(GL_VERSION);
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool Ogl::Extension(std::string_view name) const {
  if (!SDL_GL_GetCurrentContext()) return false;
  return SDL_GL_ExtensionSupported(std::string(name).c_str()) == SDL_TRUE;
}

// Undoes the camera's placement: OpenGL applies the last call to vertices first, so they are moved
// by -Pos, then turned by yaw, then by pitch. Swapping the calls would turn the world about its
// origin instead of the camera.
void Camera::Apply() const {
  glRotatef(-Pitch, 1, 0, 0);
  glRotatef(-Yaw, 0, 1, 0);
  glTranslatef(-Pos.x, -Pos.y, -Pos.z);
}

} // namespace exgine
