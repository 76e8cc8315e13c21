/*
 * Runs the modal dialog that lets the player choose display and sound options before the game
 * starts. vskGamePrepareDlg makes sure SDL video is up, and runDialog then loops: StartupDialog
 * draws into a solid buffer, present copies that to the window, and the waiting events go to
 * handle until one of them sets outcome_. The dialog works on its own copy of the settings and
 * touches the host's record only in writeBack, which reads the live controls and so must run
 * before the dialog object is destroyed. The controls and their font live in the shared ui()
 * state; the constructor swaps the font and the destructor puts it back.
 */
#include "services/dialog.h"

#include <SDL.h>
#include <kit/message_box.h>
#include <kit/video.h>
#include <kit/vkeys.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/export_helpers.h"
#include "ui/custom_ui.h"
#include "ui/skin.h"
#include "ui/ui_controls.h"

// The code below reaches the record through plain byte offsets (4, 8, 12 and 18), so these checks
// tie the offsets to the public structure.
static_assert(offsetof(vskGameSettings, width) == 4 && offsetof(vskGameSettings, height) == 8);
static_assert(offsetof(vskGameSettings, offered) == 12 && offsetof(vskGameSettings, ticked) == 18);
static_assert(sizeof(vskGameSettings) == 20);

namespace vsk {

namespace {

// Dialog units at the template's font, 8-point "MS Sans Serif": 6 x 13 pixel base units.
int32_t duX(int du) { return (du * 6 + 2) / 4; }
// Adding half the divisor first rounds to the nearest pixel: a 50 x 14 unit button becomes 302 / 4
// = 75 by 186 / 8 = 23 pixels.
int32_t duY(int du) { return (du * 13 + 4) / 8; }

// In dialog units; the client area comes to 278 x 202 pixels.
constexpr int kDialogWidth = 185, kDialogHeight = 124;

// The option bit of each check box and of the list.
uint8_t optionBit(int id) {
  switch (id) {
  case kDlgResolution: return 1;
  case kDlgDoubleSize: return 2;
  case kDlgFullScreen: return 4;
  case kDlgSoundFx: return 8;
  case kDlgMusic: return 16;
  default: return 0;
  }
}

// Samples the skin picture, so the dialog's own fills match the controls drawn from it. Alpha is
// forced to 255 to make those fills solid.
tRGBA pictureColour(int x, int y) {
  tRGBA c = vskGetPixelColor(ui().picture, x, y);
  c.a = 255;
  return c;
}
tRGBA faceColour() { return pictureColour(3, 3); }   // the normal button's centre
tRGBA shadowColour() { return pictureColour(1, 0); } // its outline

std::string modeText(Resolution r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

} // namespace

// SDL lists a size once for each refresh rate and pixel format, so repeats are dropped here. The
// result runs from narrow to wide and, at equal width, from low to high: 1280x720 comes before
// 1280x1024. If SDL reports an error the count is negative, the loop does not run and the list is
// empty.
std::vector<Resolution> displayResolutions() {
  std::vector<Resolution> modes;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0)
      continue;
    Resolution r{m.w, m.h};
    if (std::find(modes.begin(), modes.end(), r) == modes.end())
      modes.push_back(r);
  }
  std::sort(modes.begin(), modes.end(), [](Resolution a, Resolution b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return modes;
}

// The size field is read first because it says how many bytes of the host's record may be read;
// the copy takes no more than that and no more than record_ holds. memcpy lets the record lie at
// any alignment.
StartupDialog::StartupDialog(const void* settings, std::vector<Resolution> modes) {
  uint32_t size = 0;
  std::memcpy(&size, settings, sizeof size);
  std::memcpy(record_, settings, std::min<uint32_t>(size, sizeof record_));
  width_ = duX(kDialogWidth);
  height_ = duY(kDialogHeight);
  // The new font goes in before build, so the controls are made with it in place. If it cannot be
  // created, the current font stays in use.
  savedFont_ = ui().font;
  font_ = vskCreateFont(-11, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0, "MS Sans Serif");
  if (font_)
    ui().font = font_;
  // With the rectangle at (0, 0), dialog-relative positions equal window positions, which lets
  // itemAt take mouse coordinates and draw use rect without converting them.
  vskUiSetDialogRect(0, 0, width_, height_);
  build(std::move(modes));
}

// Controls go first, newest to oldest. The saved font must be back in place before font_ is
// deleted, because vskDeleteObject refuses a font that the controls still use.
StartupDialog::~StartupDialog() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    vskDeleteObject(it->handle);
  ui().font = savedFont_;
  if (font_)
    vskDeleteObject(font_);
}

// du holds left, top, width and height in dialog units. The enabled flag is kept only in items_:
// the control itself knows nothing of it, so the mouse, keyboard and drawing code here must each
// check it.
vskHandle StartupDialog::add(int kind, int id, const char* text, int du[4], bool enabled) {
  vskHandle h = vskCreateUiControl(kind, id, text, duX(du[0]), duY(du[1]), duX(du[2]), duY(du[3]), 1, 0);
  items_.push_back({id, h, enabled});
  return h;
}

void StartupDialog::build(std::vector<Resolution> modes) {
  // Row n of the list shows modes_[n]; writeBack relies on this, so both must keep the same order.
  modes_ = std::move(modes);
  const uint8_t offered = record_[12], ticked = record_[18];
  auto on = [&](int id) { return (offered & optionBit(id)) != 0; };

  std::string lines;
  for (Resolution r : modes_)
    lines += modeText(r) + "\n";
  int list[4] = {16, 24, 153, 12};
  vskHandle combo = add(VSK_UI_COMBO, kDlgResolution, lines.c_str(), list, on(kDlgResolution));
  auto* popUp = lookUpAs<TUiCombo>(combo)->FList;
  popUp->SetText(lines);
  // Starts on the first row, the smallest size.
  popUp->SetValue(0);

  // The check boxes reach to the next column so that their captions fit.
  struct Check {
    int id;
    const char* text;
    int du[4];
  } checks[] = {
      {kDlgDoubleSize, "Double size", {16, 40, 72, 10}},
      {kDlgFullScreen, "Full screen", {92, 40, 77, 10}},
      {kDlgSoundFx, "Sound fx", {92, 77, 77, 10}},
      {kDlgMusic, "Music", {16, 77, 72, 10}},
  };
  for (Check& c : checks) {
    vskHandle h = add(VSK_UI_CHECK, c.id, c.text, c.du, on(c.id));
    // The tick follows byte 18 even for an option that is not offered. A value of 0x12, for
    // example, ticks "Double size" (2) and "Music" (16).
    vskUiSetValue(h, (ticked & optionBit(c.id)) ? 1 : 0, 0);
  }
  int start[4] = {16, 102, 50, 14}, exit[4] = {119, 102, 50, 14};
  vskHandle startButton = add(VSK_UI_BUTTON, kDlgStart, "Start!", start, true);
  add(VSK_UI_BUTTON, kDlgExit, "Exit", exit, true);
  // The open pop-up list lies over the check boxes below it.
  vskUiBringToFront(popUp->handle(), 0);
  lookUpAs<TCustomUi>(startButton)->SetFocus(true); // the default button
}

const StartupDialog::Item* StartupDialog::item(int id) const {
  for (const Item& i : items_)
    if (i.id == id)
      return &i;
  return nullptr;
}

vskHandle StartupDialog::control(int id) const {
  const Item* i = item(id);
  return i ? i->handle : 0;
}

bool StartupDialog::enabled(int id) const {
  const Item* i = item(id);
  return i && i->enabled;
}

// Turns the exclusive right and bottom edges into SDL's width and height.
SDL_Rect StartupDialog::rect(int id) const {
  int32_t r[4] = {0, 0, 0, 0};
  vskUiGetRect(control(id), r, 0);
  return SDL_Rect{r[0], r[1], r[2] - r[0], r[3] - r[1]};
}

const StartupDialog::Item* StartupDialog::itemAt(int32_t x, int32_t y) const {
  int32_t hit = vskUiGetControlXY(x, y, 0);
  for (const Item& i : items_)
    if (int32_t(i.handle) == hit)
      return &i;
  return nullptr; // nothing, or the open pop-up list
}

// Only the two buttons do anything here; check boxes and the list change their state inside the
// control layer.
void StartupDialog::click(int id) {
  if (id == kDlgStart)
    outcome_ = Outcome::Start;
  else if (id == kDlgExit)
    outcome_ = Outcome::Exit;
}

// Called after the control layer has moved the focus on Tab. It sends further Tabs until the focus
// rests on an enabled item or an open pop-up list, or nothing has it. The step limit, nine tries
// for the seven items, ends the loop even if no such stop is found.
void StartupDialog::tabToEnabled() {
  // Greyed options and the closed pop-up list are passed over.
  for (size_t step = 0; step <= items_.size() + 1; ++step) {
    TCustomUi* focused = ui().routing.focused;
    bool stop = !focused;
    for (const Item& i : items_)
      if (focused && focused->handle() == i.handle && i.enabled)
        stop = true;
    if (focused && !stop && focused->Visible() && dynamic_cast<TComboList*>(focused))
      stop = true;
    if (stop)
      return;
    vskUiKeyDown(9);
  }
}

// Return, Escape and Space are handled here and do not reach the controls. While the resolution
// list is open, Return and Escape only close it; otherwise they end the dialog.
void StartupDialog::keyDown(const SDL_KeyboardEvent& key) {
  TCustomUi* focused = ui().routing.focused;
  auto* combo = lookUpAs<TUiCombo>(control(kDlgResolution));
  bool listOpen = combo && combo->FList->Visible();
  switch (key.keysym.sym) {
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    if (listOpen)
      combo->SetFocus(true); // closes the list on its choice
    else
      click(focused && focused->handle() == control(kDlgExit) ? kDlgExit : kDlgStart);
    return;
  case SDLK_ESCAPE:
    if (listOpen)
      combo->SetFocus(true);
    else
      outcome_ = Outcome::Exit;
    return;
  case SDLK_SPACE:
    // Space presses a focused button or flips a focused check box, and does nothing on a greyed
    // item or the resolution box.
    for (const Item& i : items_)
      if (focused && focused->handle() == i.handle && i.enabled) {
        if (i.id == kDlgStart || i.id == kDlgExit)
          click(i.id);
        else if (i.id != kDlgResolution)
          vskUiSetValue(i.handle, vskUiGetValue(i.handle, 0) == 0 ? 1 : 0, 0);
      }
    return;
  default:
    break;
  }
  // The code comes from the physical key, not from the character it types; 0 means the key has no
  // virtual-key code and is ignored.
  int vk = kit::vkGeneric(kit::vkFromScancode(key.keysym.scancode));
  if (vk == 0)
    return;
  vskUiKeyDown(vk);
  if (vk == 9)
    tabToEnabled();
}

void StartupDialog::handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_MOUSEMOTION:
    vskUiMouseMove(event.motion.x, event.motion.y);
    break;
  case SDL_MOUSEBUTTONDOWN:
    if (event.button.button != SDL_BUTTON_LEFT)
      break;
    // The flag makes the matching release be swallowed as well, so the controls do not see a
    // release without its press.
    if (const Item* i = itemAt(event.button.x, event.button.y); i && !i->enabled) {
      pressedDisabled_ = true; // greyed options take no press
      break;
    }
    pressedDisabled_ = false;
    vskUiMouseDown(event.button.x, event.button.y);
    pressed_ = 0;
    // Looked up after the press was delivered, because the press itself can change what lies under
    // the pointer, such as the pop-up list.
    if (const Item* i = itemAt(event.button.x, event.button.y))
      pressed_ = i->id;
    break;
  case SDL_MOUSEBUTTONUP:
    if (event.button.button != SDL_BUTTON_LEFT)
      break;
    if (pressedDisabled_) {
      pressedDisabled_ = false;
      break;
    }
    vskUiMouseUp(event.button.x, event.button.y);
    // A button acts only when press and release fall on the same item, so dragging off it cancels
    // the click.
    if (const Item* i = itemAt(event.button.x, event.button.y); i && i->id == pressed_)
      click(pressed_);
    pressed_ = 0;
    break;
  case SDL_MOUSEWHEEL:
    vskUiMouseScroll(event.wheel.y);
    break;
  case SDL_KEYDOWN:
    keyDown(event.key);
    break;
  case SDL_QUIT:
    outcome_ = Outcome::Exit;
    break;
  case SDL_WINDOWEVENT:
    if (event.window.event == SDL_WINDOWEVENT_CLOSE)
      outcome_ = Outcome::Exit;
    break;
  default:
    break;
  }
}

// The top line of the frame runs through the middle of the caption's height. The caption therefore
// comes last: a face-coloured patch, two pixels wider than the text on each side, first clears the
// line behind it.
void StartupDialog::drawGroup(vskHandle target, const char* caption, int du[4]) const {
  int32_t l = duX(du[0]), t = duY(du[1]), r = l + duX(du[2]), b = t + duY(du[3]);
  int32_t textHeight = vskGetTextHeight(ui().font, "#");
  int32_t y = t + textHeight / 2;
  tRGBA dark = shadowColour(), light = ScaleColor(faceColour(), 1.3);
  // An etched frame: a dark line with a light one beside it.
  vskFillRect(target, l, y, r - 1, y + 1, dark);
  vskFillRect(target, l + 1, y + 1, r, y + 2, light);
  vskFillRect(target, l, b - 2, r - 1, b - 1, dark);
  vskFillRect(target, l, b - 1, r, b, light);
  vskFillRect(target, l, y, l + 1, b - 1, dark);
  vskFillRect(target, l + 1, y + 1, l + 2, b - 1, light);
  vskFillRect(target, r - 2, y, r - 1, b - 1, dark);
  vskFillRect(target, r - 1, y, r, b, light);
  int32_t textWidth = vskGetTextWidth(ui().font, caption);
  vskFillRect(target, l + 6, t, l + 10 + textWidth, t + textHeight + 1, faceColour());
  vskTextOut(target, ui().font, l + 8, t, caption, ui().colours.text, 0);
}

// The order matters: background, group frames, controls, then the veil, which has to lie over the
// finished controls to grey them.
void StartupDialog::draw(vskHandle target) {
  vskFillRect(target, 0, 0, width_, height_, faceColour());
  int resolution[4] = {8, 8, 169, 50}, media[4] = {8, 64, 169, 31};
  drawGroup(target, "Resolution", resolution);
  drawGroup(target, "Media", media);
  vskUiDisplay(target, 0, 0);
  // Greyed options: the face colour laid thinly over them.
  tRGBA veil = faceColour();
  veil.a = 150;
  auto* combo = lookUpAs<TUiCombo>(control(kDlgResolution));
  for (const Item& i : items_) {
    if (i.enabled)
      continue;
    if (i.id == kDlgResolution && combo && combo->FList->Visible())
      continue;
    SDL_Rect r = rect(i.id);
    vskFillRect(target, r.x, r.y, r.x + r.w, r.y + r.h, veil);
  }
}

// Does nothing unless the player chose "Start!" and the host's record has all 20 bytes, since byte
// 18 and the fields before it are written in place.
void StartupDialog::writeBack(void* settings) const {
  uint32_t size = 0;
  std::memcpy(&size, settings, sizeof size);
  if (outcome_ != Outcome::Start || size < 20)
    return;
  auto* bytes = static_cast<uint8_t*>(settings);
  int32_t chosen = vskUiGetValue(control(kDlgResolution), 0);
  // The selected row is held by the pop-up list, so its value replaces the one read from the box.
  if (auto* combo = lookUpAs<TUiCombo>(control(kDlgResolution)))
    chosen = combo->FList->Value();
  // When the list is not offered, has no modes or has no selected row, the host's width and height
  // stay as they were.
  if ((record_[12] & 1) && chosen >= 0 && size_t(chosen) < modes_.size()) {
    std::memcpy(bytes + 4, &modes_[size_t(chosen)].width, 4);
    std::memcpy(bytes + 8, &modes_[size_t(chosen)].height, 4);
  }
  uint8_t ticks = 0;
  for (int id : {kDlgDoubleSize, kDlgFullScreen, kDlgSoundFx, kDlgMusic})
    if (vskUiGetValue(control(id), 0) == 1)
      ticks |= optionBit(id);
  // 0x1E is 2 + 4 + 8 + 16, the four check boxes; the other bits keep the host's values. With 0x23
  // in the record and "Full screen" and "Music" ticked, 0x21 | 0x14 gives 0x35.
  bytes[18] = uint8_t((bytes[18] & ~0x1E) | ticks);
}

namespace {

// A missing driver name, which SDL gives while video is not started, counts as no display; the
// caller must therefore start video before asking.
bool headless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view d = driver ? driver : "";
  return d.empty() || d == "dummy" || d == "offscreen" || !kit::messageBoxesAvailable();
}

// Copies the buffer to a streaming texture and shows it.
void present(SDL_Renderer* renderer, SDL_Texture* texture, vskHandle buffer, int32_t w, int32_t h) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    // Copied row by row because the texture's pitch may be larger than w * 4 bytes. The pixels go
    // over unchanged, so tRGBA must have the byte layout of the texture's ARGB8888 format.
    for (int32_t y = 0; y < h; ++y)
      if (const tRGBA* row = vskGetScanline(buffer, y))
        std::memcpy(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch), row, size_t(w) * 4);
    SDL_UnlockTexture(texture);
  }
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

bool runDialog(void* settings) {
  StartupDialog dialog(settings, displayResolutions());
  const int32_t w = dialog.width(), h = dialog.height();
  SDL_Window* window = SDL_CreateWindow("Start game!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  if (!window)
    return false;
  // A small window drawn in software: no GPU driver to start for it.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
  vskHandle buffer = vskCreateSolidBuffer(w, h);
  // If the renderer, texture or buffer could not be made, the loop is skipped, the cleanup below
  // still runs and the result is false.
  bool ok = texture && buffer;
  const Uint32 id = SDL_GetWindowID(window);
  SDL_RaiseWindow(window);
  while (ok && dialog.outcome() == StartupDialog::Outcome::Open) {
    dialog.draw(buffer);
    present(renderer, texture, buffer, w, h);
    SDL_Event event;
    // Waits at most 100 ms, so the dialog is redrawn about ten times a second even without input.
    if (!SDL_WaitEventTimeout(&event, 100))
      continue; // the caret and the look go on being drawn
    // Handles all waiting events before the next redraw, but stops as soon as the outcome is set,
    // leaving later events in SDL's queue.
    do {
      // 0 stands for an event tied to no window, such as SDL_QUIT, which must still reach the
      // dialog.
      Uint32 target = 0;
      switch (event.type) {
      case SDL_MOUSEMOTION: target = event.motion.windowID; break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: target = event.button.windowID; break;
      case SDL_MOUSEWHEEL: target = event.wheel.windowID; break;
      case SDL_KEYDOWN: target = event.key.windowID; break;
      case SDL_WINDOWEVENT: target = event.window.windowID; break;
      default: break;
      }
      // Modal: what belongs to other windows is dropped.
      if (target == 0 || target == id)
        dialog.handle(event);
    } while (dialog.outcome() == StartupDialog::Outcome::Open && SDL_PollEvent(&event));
  }
  bool started = ok && dialog.outcome() == StartupDialog::Outcome::Start;
  if (started)
    dialog.writeBack(settings);
  vskDeleteObject(buffer);
  if (texture)
    SDL_DestroyTexture(texture);
  if (renderer)
    SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return started;
}

} // namespace

} // namespace vsk

using namespace vsk;

extern "C" {

VSK_API vskBool32 vskGamePrepareDlg(void* settings) {
  // Not under the object-table lock as a whole: the modal loop may run for minutes while the
  // host's network threads go on calling exports. Each export it calls locks for itself.
  try {
    if (!settings)
      return VSK_FALSE;
    // Video is shut down at the end only if it was started here, so a host that already has it
    // running keeps its windows.
    bool startedVideo = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (!kit::initVideo())
        return VSK_FALSE;
      startedVideo = true;
    }
    bool started = !headless() && runDialog(settings);
    if (startedVideo)
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return started ? VSK_TRUE : VSK_FALSE;
  } catch (...) {
    setLastError(kErrorConstruction);
    return VSK_FALSE;
  }
}

}
