#pragma once

namespace kit {

// Switches SDL's dummy video driver to its offscreen (EGL) driver; call before SDL_Init.
void useOpenGL();

} // namespace kit
