#include <kit/opengl_setup.h>

#include <SDL.h>

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace kit {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// SDL unloads the OpenGL libraries at exit and Mesa its driver; the leak checker then cannot
// name the module of their one-time allocations and its suppressions no longer match them.
// Sanitizer builds keep them loaded.
void pinOpenGLLibraries() {
  for (const char* name : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
                           "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(name, RTLD_LAZY | RTLD_NODELETE);
}
#else
void pinOpenGLLibraries() {}
#endif

} // namespace

void useOpenGL() {
  pinOpenGLLibraries();
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
}

} // namespace kit
