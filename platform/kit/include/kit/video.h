#pragma once
// Starting SDL's video subsystem.

namespace kit {

// Like SDL_InitSubSystem(SDL_INIT_VIDEO), true on success. Reopening the display connection
// right after another window closed fails now and then, and SDL then falls back silently to
// its invisible offscreen driver; when a display is named and no driver was asked for, such a
// start is retried. Without a display (and no driver asked for by name) it fails with a
// message naming DISPLAY and WAYLAND_DISPLAY, in SDL_GetError().
bool initVideo();

} // namespace kit
