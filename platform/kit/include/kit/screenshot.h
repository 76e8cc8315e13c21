#pragma once
// Saving what a program shows as PNG: from ARGB8888 pixels, from an SDL_Renderer's current
// target, or from the OpenGL back buffer.

#include <kit/image.h>

#include <SDL_render.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace kit {

// The file is replaced whole (kit/atomic_file.h), its folder made. False on failure, with the
// reason in *error when given; the old file is kept then.
bool savePng(const std::filesystem::path& path, const uint32_t* argb, int width, int height, int pitchBytes,
             std::string* error = nullptr);
bool savePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

// The pixels of the renderer's current target (the window unless a target texture is set).
// Call before SDL_RenderPresent: after it the back buffer's content is undefined.
Image readRendererPixels(SDL_Renderer* renderer);
bool saveRendererScreenshot(SDL_Renderer* renderer, const std::filesystem::path& path, std::string* error = nullptr);

// The current OpenGL context's back buffer (glReadPixels through SDL_GL_GetProcAddress, so
// the kit does not link OpenGL itself). Call before SDL_GL_SwapWindow.
Image readGLPixels(int width, int height);
bool saveGLScreenshot(int width, int height, const std::filesystem::path& path, std::string* error = nullptr);

} // namespace kit
