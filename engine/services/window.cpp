#include "services/window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <kit/message_box.h>
#include <kit/video.h>
#include <kit/vkeys.h>

#include "core/buffer.h"
#include "core/object.h"
#include "services/input.h"
#include "services/ui_forward.h"

namespace vsk {

namespace {

constexpr const char* kTitle = "vsk window";
constexpr const char* kWindowClass = "#32770";
constexpr int kLargestWindow = 16384;

std::unique_ptr<GameWindow>& theWindow() {
  static std::unique_ptr<GameWindow> window;
  return window;
}

// Counts the windows made, to tell a window a callback replaced from the one it had.
uint64_t& windowsMade() {
  static uint64_t count = 0;
  return count;
}

// Marks the back buffer as owned so that hosts cannot delete it under the window. The mark is
// compared with null only, never followed.
TvskObject* windowOwnerMark() {
  static char mark;
  return reinterpret_cast<TvskObject*>(&mark);
}

vskHandle createBackBuffer(int32_t width, int32_t height) {
  vskHandle handle = vskCreateSolidBuffer(width, height);
  std::lock_guard guard(objectTableLock());
  if (TvskObject* buffer = lookUp(handle))
    buffer->fOwner = windowOwnerMark();
  return handle;
}

void deleteBackBuffer(vskHandle handle) {
  std::lock_guard guard(objectTableLock());
  if (TvskObject* buffer = lookUp(handle); buffer && buffer->fOwner == windowOwnerMark()) {
    buffer->fOwner = nullptr;
    delete buffer;
  }
}

// reason: SDL's, taken before anything else can overwrite it.
[[noreturn]] void failCreation(const std::string& reason) {
  std::string text = std::string("Window \"") + kTitle + "\" <" + kWindowClass + "> is not create";
  if (!reason.empty())
    text += ": " + reason;
  kit::showMessage("", text, kit::MessageKind::Error);
  // A window that cannot be made is a failed start, not a clean end.
  std::exit(EXIT_FAILURE);
}

Uint32 sdlFlagsFor(const WindowMode& mode) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (mode.fullScreen)
    flags |= SDL_WINDOW_FULLSCREEN;
  else if (mode.flags & VSK_WINDOW_FRAMED)
    flags |= mode.stretch ? SDL_WINDOW_RESIZABLE : 0;
  else
    flags |= SDL_WINDOW_BORDERLESS;
  return flags;
}

} // namespace

WindowMode normaliseMode(uint32_t flags) {
  if (flags & VSK_WINDOW_FULLSCREEN)
    flags = VSK_WINDOW_FULLSCREEN;
  WindowMode mode;
  mode.flags = flags;
  mode.fullScreen = flags & VSK_WINDOW_FULLSCREEN;
  mode.doubleSize = flags & VSK_WINDOW_DOUBLE;
  mode.stretch = (flags & VSK_WINDOW_STRETCH) && !mode.doubleSize;
  mode.smooth = (flags & VSK_WINDOW_SMOOTH) && !mode.doubleSize;
  return mode;
}

SDL_Rect bufferPlacement(const WindowMode& mode, int bw, int bh, int cw, int ch) {
  if (mode.doubleSize)
    return {0, 0, 2 * bw, 2 * bh};
  if (mode.stretch)
    return {0, 0, cw, ch};
  if (mode.fullScreen && bw > 0 && bh > 0 && (cw != bw || ch != bh)) {
    // The screen could not take the buffer's size: fit it, keeping its shape.
    int w = cw, h = int(int64_t(bh) * cw / bw);
    if (h > ch) {
      h = ch;
      w = int(int64_t(bw) * ch / bh);
    }
    return {(cw - w) / 2, (ch - h) / 2, w, h};
  }
  return {0, 0, bw, bh};
}

SDL_Point clientToBuffer(const SDL_Rect& placement, int bw, int bh, int x, int y) {
  if (placement.w <= 0 || placement.h <= 0)
    return {x, y};
  return {int(int64_t(x - placement.x) * bw / placement.w), int(int64_t(y - placement.y) * bh / placement.h)};
}

GameWindow::GameWindow(SDL_Window* window, SDL_Renderer* renderer, const WindowMode& mode, vskHandle backBuffer)
    : window_(window), renderer_(renderer), mode_(mode), backBuffer_(backBuffer), id_(SDL_GetWindowID(window)) {}

GameWindow::~GameWindow() {
  dropTexture();
  if (renderer_)
    SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  deleteBackBuffer(backBuffer_);
}

void GameWindow::dropTexture() {
  if (texture_)
    SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
}

void GameWindow::present() {
  paintPending_ = false;
  if (!renderer_)
    return;
  int bw = 0, bh = 0;
  {
    std::lock_guard guard(objectTableLock());
    tSolidBuffer* buffer = dynamic_cast<tSolidBuffer*>(lookUp(backBuffer_));
    if (!buffer || !buffer->pBuffer || buffer->fWidth == 0 || buffer->fHeight == 0)
      return;
    bw = buffer->fWidth;
    bh = buffer->fHeight;
    if (!texture_ || textureWidth_ != bw || textureHeight_ != bh) {
      dropTexture();
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, bw, bh);
      if (!texture_)
        return;
      textureWidth_ = bw;
      textureHeight_ = bh;
      // The alpha bytes are the host's drawing data, not a mask for the screen.
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(texture_, nullptr, buffer->pBuffer, bw * 4);
  }
  SDL_SetTextureScaleMode(texture_, mode_.stretch && mode_.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  int cw = 0, ch = 0;
  SDL_GetRendererOutputSize(renderer_, &cw, &ch);
  SDL_Rect target = bufferPlacement(mode_, bw, bh, cw, ch);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

SDL_Point GameWindow::toBuffer(int x, int y) const {
  int bw = 0, bh = 0;
  {
    std::lock_guard guard(objectTableLock());
    if (auto* buffer = dynamic_cast<TCustomBuffer*>(lookUp(backBuffer_))) {
      bw = buffer->fWidth;
      bh = buffer->fHeight;
    }
  }
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window_, &cw, &ch);
  return clientToBuffer(bufferPlacement(mode_, bw, bh, cw, ch), bw, bh, x, y);
}

GameWindow* gameWindow() { return theWindow().get(); }

GameWindow& createGameWindow(int32_t width, int32_t height, uint32_t flags) {
  destroyGameWindow();
  WindowMode mode = normaliseMode(flags);
  if (!kit::initVideo())
    failCreation(SDL_GetError());
  // A quit request left over from an earlier window (a dialog closed before this one opened)
  // is not meant for this window.
  SDL_FlushEvent(SDL_QUIT);
  // SDL makes no window beyond kLargestWindow a side; a larger one is cut to it, as the
  // desktop cuts a window larger than the screen, rather than failing.
  auto clientSize = [&](int32_t size) {
    return int(std::clamp<int64_t>(mode.doubleSize ? int64_t(size) * 2 : size, 1, kLargestWindow));
  };
  int clientWidth = clientSize(width);
  int clientHeight = clientSize(height);
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                        clientHeight, sdlFlagsFor(mode));
  if (!window) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    failCreation(reason);
  }
  if (mode.fullScreen) {
    // Losing the focus gives the desktop its own mode back; regaining it switches again.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1", SDL_HINT_DEFAULT);
    SDL_DisplayMode wanted{0, clientWidth, clientHeight, 0, nullptr};
    SDL_SetWindowDisplayMode(window, &wanted);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  theWindow() = std::make_unique<GameWindow>(window, renderer, mode, createBackBuffer(width, height));
  ++windowsMade();
  SDL_ShowWindow(window);
  return *theWindow();
}

namespace {
bool eitherDown(SDL_Scancode left, SDL_Scancode right, SDL_Keymod mods) {
  if (GameWindow* window = gameWindow())
    return window->keysDown[left] || window->keysDown[right];
  return (SDL_GetModState() & mods) != 0;
}
} // namespace

bool shiftDown() { return eitherDown(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, KMOD_SHIFT); }
bool controlDown() { return eitherDown(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, KMOD_CTRL); }

void destroyGameWindow() {
  // Detached first: whatever runs during the destruction already sees no window.
  std::unique_ptr<GameWindow> window = std::move(theWindow());
  if (!window)
    return;
  window.reset();
  // Input still queued was meant for this window; a new one may even get its window id.
  SDL_FlushEvents(SDL_WINDOWEVENT, SDL_MOUSEWHEEL);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

bool stillOpen(uint64_t madeBefore) { return gameWindow() && windowsMade() == madeBefore; }

bool isAboutKey(const SDL_KeyboardEvent& key) {
  return key.keysym.scancode == SDL_SCANCODE_F1 && (key.keysym.mod & KMOD_CTRL) && (key.keysym.mod & KMOD_SHIFT);
}

void handleKeyEvent(GameWindow& window, const SDL_KeyboardEvent& key) {
  SDL_Scancode scancode = key.keysym.scancode;
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
    return;
  int vk = kit::vkGeneric(kit::vkFromScancode(scancode));
  if (vk == 0)
    return;
  if (key.type == SDL_KEYUP) {
    window.keysDown[scancode] = false;
    handleKeyUp(vk);
    return;
  }
  bool repeated = key.repeat != 0 || window.keysDown[scancode];
  window.keysDown[scancode] = true;
  if (isAboutKey(key)) {
    if (!repeated && uiForward().about)
      uiForward().about(window.sdlWindow());
    return;
  }
  uint64_t made = windowsMade();
  handleKeyDown(vk, repeated);
  // What the key types is a message of its own to the window: a window that a callback
  // destroyed or replaced by now never gets it.
  if (uint8_t typed = keyCharacter(vk); typed && stillOpen(made))
    handleCharacter(typed);
}

void handleMouseAt(GameWindow& window, uint32_t message, int x, int y) {
  SDL_Point p = window.toBuffer(x, y);
  handleMouse(message, p.x, p.y);
}

bool isForWindow(const GameWindow& window, Uint32 windowID) { return windowID == 0 || windowID == window.id(); }

// One event for the window, as its window procedure would take the message.
void dispatch(GameWindow& window, const SDL_Event& event) {
  switch (event.type) {
  case SDL_QUIT: // the last window closing, or an interrupt signal
    destroyGameWindow();
    break;
  case SDL_WINDOWEVENT:
    if (!isForWindow(window, event.window.windowID))
      break;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE)
      destroyGameWindow();
    else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      window.invalidate();
    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
      window.keysDown.reset();
    break;
  case SDL_RENDER_TARGETS_RESET:
  case SDL_RENDER_DEVICE_RESET:
    window.dropTexture();
    window.invalidate();
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    if (isForWindow(window, event.key.windowID))
      handleKeyEvent(window, event.key);
    break;
  case SDL_TEXTINPUT:
    if (isForWindow(window, event.text.windowID)) {
      uint64_t made = windowsMade();
      for (char code : codePageText(event.text.text))
        if (stillOpen(made))
          handleCharacter(uint8_t(code));
    }
    break;
  case SDL_MOUSEMOTION:
    if (isForWindow(window, event.motion.windowID))
      handleMouseAt(window, 0x200, event.motion.x, event.motion.y);
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const SDL_MouseButtonEvent& button = event.button;
    uint32_t message = mouseButtonMessage(button.button, button.state == SDL_PRESSED, button.clicks);
    if (message && isForWindow(window, button.windowID))
      handleMouseAt(window, message, button.x, button.y);
    break;
  }
  case SDL_MOUSEWHEEL:
    if (isForWindow(window, event.wheel.windowID) && event.wheel.y != 0)
      handleWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
    break;
  default:
    break;
  }
}

} // namespace

void processMessages() {
  InputState& in = input();
  in.lastKey = 0;
  in.lastChar = 0;
  if (!gameWindow())
    return;
  SDL_Event event;
  while (GameWindow* window = gameWindow()) {
    if (SDL_PollEvent(&event) <= 0)
      break;
    dispatch(*window, event);
  }
  if (GameWindow* window = gameWindow(); window && window->paintPending())
    window->present();
}

} // namespace vsk
