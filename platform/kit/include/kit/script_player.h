#pragma once
// Plays a harness script into SDL's event queue, frame by frame.

#include <kit/script.h>

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>

namespace kit {

// Turns script events into SDL events for one window, keeping the modifier, button and
// pointer state the events must carry.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(Script script = {}) : script_(std::move(script)) {}
  void setWindow(SDL_Window* window) { window_ = window; }
  // Pushes the events of frame; returns how many reached the queue.
  int inject(long frame);
  const Script& script() const { return script_; }

 private:
  int injectEvents(long frame);
  void push(SDL_Event& event);
  Uint32 windowId() const;

  Script script_;
  SDL_Window* window_ = nullptr;
  uint16_t mods_ = 0;
  Uint32 buttons_ = 0;
  int x_ = 0, y_ = 0;
  int lost_ = 0;
};

} // namespace kit
