// The control exports: creation, the dialog rectangle, display, event routing, values,
// positions, z-order and the font.
#include <vsk/vsk.h>

#include <algorithm>

#include <kit/codepage.h>

#include "core/code_page.h"
#include "core/export_helpers.h"
#include "core/font.h"
#include "ui/ui_controls.h"
#include "ui/ui_state.h"

using namespace vsk;

namespace {

// Routes the host's mouse, keyboard and display calls to the controls and looks controls up by
// handle or identifier. The state is shared through one UiRouting record: the control list, the
// dialog rectangle, the last pointer position and the captured, focused and hot controls. List
// order is z-order, back to front, so display walks it forwards and hitTest backwards. A press
// captures the control it hits, and that control gets the moves and the release until the capture
// ends.
UiRouting& routing() { return ui().routing; }

// The topmost visible control containing the dialog-relative point.
TCustomUi* hitTest(int32_t x, int32_t y) {
  const auto& list = routing().controls;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->Visible() && (*it)->Contains(x, y))
      return *it;
  return nullptr;
}

// A handle, or with byId the topmost control with that identifier; nullptr with last error 2.
TCustomUi* findControl(uint32_t control, uint32_t byId) {
  // A nonzero byId makes control an identifier. If several controls share it, the one nearest the
  // end of the list wins, so changing the z-order can change which one is found.
  if (byId == 0)
    return lookUpOrFail<TCustomUi>(control);
  const auto& list = routing().controls;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (uint32_t((*it)->ID()) == control)
      return *it;
  setLastError(kErrorHandle);
  return nullptr;
}

// Copies text into the host's buffer of size bytes, cut short to fit with its 0; returns the
// length of the whole text.
int32_t copyText(const std::string& text, char* buffer, int32_t size) {
  // With a null buffer or size 0 nothing is written and the length still comes back, so a host can
  // measure first and then allocate length + 1 bytes.
  if (buffer && size > 0) {
    size_t n = std::min(text.size(), size_t(size) - 1);
    // A cut that would land on a continuation byte moves back to the lead byte. For the two bytes
    // C3 A9 and size 2, n starts at 1, text[1] is A9, so n drops to 0: the host gets an empty
    // string and the result 2.
    if (libraryTextIsUtf8())
      while (n > 0 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80)
        --n; // not into the middle of a character
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
  }
  return int32_t(std::min<size_t>(text.size(), INT32_MAX));
}

// A dialog-relative point relative to the control's corner.
int32_t relativeX(const TCustomUi* c, int32_t x) { return wrap32(int64_t(x) - c->Left()); }
int32_t relativeY(const TCustomUi* c, int32_t y) { return wrap32(int64_t(y) - c->Top()); }

void mouseMove(int32_t x, int32_t y) {
  UiRouting& r = routing();
  x = wrap32(int64_t(x) - r.dialog[0]);
  y = wrap32(int64_t(y) - r.dialog[1]);
  // Kept dialog-relative for vskUiMouseScroll, which is given no point of its own.
  r.pointerX = x;
  r.pointerY = y;
  TCustomUi* c = hitTest(x, y);
  if (TCustomUi* captured = r.captured) {
    if (c == captured) {
      captured->MouseMove(relativeX(captured, x), relativeY(captured, y));
    } else {
      // While another control holds the capture, nothing under the pointer may turn hot. The
      // captured one still gets the move, with coordinates that can lie outside it, so a list can
      // be dragged past its edge.
      captured->SetHot(false);
      captured->MouseMove(relativeX(captured, x), relativeY(captured, y));
      return;
    }
  }
  if (!c) {
    if (r.hot)
      r.hot->SetHot(false);
    r.hot = nullptr;
    return;
  }
  c->SetHot(true);
  c->MouseMove(relativeX(c, x), relativeY(c, y));
}

vskBool32 mouseDown(int32_t x, int32_t y) {
  UiRouting& r = routing();
  x = wrap32(int64_t(x) - r.dialog[0]);
  y = wrap32(int64_t(y) - r.dialog[1]);
  TCustomUi* c = hitTest(x, y);
  if (!c) {
    // A press beside every control ends the capture and takes the focus away; VSK_FALSE tells the
    // host that no control was hit.
    if (r.captured)
      r.captured->SetCapture(false);
    if (r.focused)
      r.focused->SetFocus(false);
    r.focused = nullptr;
    return VSK_FALSE;
  }
  c->SetCapture(true);
  c->SetFocus(true);
  c->MouseDown(relativeX(c, x), relativeY(c, y));
  // Asked only after SetFocus, because a control may refuse: a label clears its own flag again,
  // and is then not recorded here.
  if (c->Focus())
    r.focused = c;
  return VSK_TRUE;
}

vskBool32 mouseUp(int32_t x, int32_t y) {
  UiRouting& r = routing();
  // The release belongs to the control that was pressed, wherever the pointer is now.
  if (TCustomUi* c = r.captured) {
    c->SetCapture(false);
    c->MouseUp(relativeX(c, wrap32(int64_t(x) - r.dialog[0])),
               relativeY(c, wrap32(int64_t(y) - r.dialog[1])));
    // Must be cleared before mouseMove, which would otherwise treat the released control as still
    // captured and return before updating what is under the pointer.
    r.captured = nullptr;
    // Takes the host's own x and y, since mouseMove subtracts the dialog corner itself.
    mouseMove(x, y);
    return VSK_TRUE;
  }
  mouseMove(x, y);
  return VSK_FALSE;
}

// Steps through the list from the focused control, so the Tab order is the z-order and changes
// with it. Index -1 is an extra stop meaning no focus: with three controls, Tab from 2 goes
// through -1 to 0, and with Shift from 0 through -1 to 2.
void tabWalk() {
  UiRouting& r = routing();
  const int32_t count = int32_t(r.controls.size());
  if (count < 2)
    return;
  auto indexOf = [&](TCustomUi* c) -> int32_t {
    auto it = std::find(r.controls.begin(), r.controls.end(), c);
    return it == r.controls.end() ? -1 : int32_t(it - r.controls.begin());
  };
  const int32_t start = r.focused ? indexOf(r.focused) : -1;
  int32_t i = start;
  for (;;) {
    i += shiftKeyDown() ? -1 : 1;
    if (i < -1)
      i = count - 1;
    if (i > count - 1)
      i = -1;
    // Back at the start after a full round: no other control took the focus. Without this test the
    // loop would not end when all the others are hidden or refuse.
    if (i == start)
      return;
    if (i == -1)
      continue;
    TCustomUi* c = r.controls[size_t(i)];
    if (!c->Visible())
      continue; // a focus the player cannot see (a closed pop-up list) would swallow the keys
    c->SetFocus(true);
    if (c->Focus())
      return;
  }
}

void keyDown(int32_t key) {
  // Tab is used up here and is not passed to the focused control.
  if (key == 9) {
    tabWalk();
    return;
  }
  if (TCustomUi* c = routing().focused)
    c->KeyDown(key);
}

void display(vskHandle target, int32_t x, int32_t y) {
  if (!pixelBufferOrFail(target))
    return;
  UiRouting& r = routing();
  // The mouse functions subtract the dialog corner but not this extra offset, so a host passing a
  // nonzero x or y has to take it off its pointer coordinates too.
  x = wrap32(int64_t(x) + r.dialog[0]);
  y = wrap32(int64_t(y) + r.dialog[1]);
  // A copy: nothing a control draws may change the list, but stay safe if it does.
  std::vector<TCustomUi*> controls = r.controls;
  for (TCustomUi* c : controls) {
    if (!c->Visible())
      continue;
    // Each control paints at 0, 0 of its own buffer, which is then placed on the target. With
    // dialog left 100, x 10 and control left 5 it lands at 115.
    c->Draw(c->Buffer(), 0, 0);
    vskDrawBuffer(target, c->Buffer(), wrap32(int64_t(x) + c->Left()), wrap32(int64_t(y) + c->Top()));
  }
}

// Moves a control to one end of the list.
vskBool32 moveInList(uint32_t control, uint32_t byId, bool toFront) {
  TCustomUi* c = findControl(control, byId);
  if (!c)
    return VSK_FALSE;
  auto& list = routing().controls;
  // Removed before it is inserted again, so the list holds the control once.
  std::erase(list, c);
  if (toFront)
    list.push_back(c);
  else
    list.insert(list.begin(), c);
  return VSK_TRUE;
}

} // namespace

extern "C" {

// Bits 1, 2, 4 and 8 of keepMask leave left, top, width and height as the new control already has
// them; 12 places it but keeps its size.
VSK_API vskHandle vskCreateUiControl(int32_t kind, int32_t id, const char* text, int32_t left,
                                     int32_t top, int32_t width, int32_t height, uint32_t visible,
                                     uint32_t keepMask) {
  return guarded<vskHandle>(0, [&]() -> vskHandle {
    TCustomUi* c = createControl(kind);
    if (!c) {
      setLastError(kErrorKind);
      return 0;
    }
    try {
      c->SetText(text ? text : "");
      c->SetID(id);
      if (!(keepMask & 1))
        c->SetLeft(left);
      if (!(keepMask & 2))
        c->SetTop(top);
      if (!(keepMask & 4))
        c->SetWidth(width);
      if (!(keepMask & 8))
        c->SetHeight(height);
      c->SetVisible(visible & 1);
    } catch (...) {
      delete c; // no half-made control stays in the list
      throw;
    }
    return c->handle();
  });
}

VSK_API vskBool8 vskUiSetDialogRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    // Only left and top shift points and drawing here; right and bottom are just stored and handed
    // back.
    int32_t* d = routing().dialog;
    d[0] = left, d[1] = top, d[2] = right, d[3] = bottom;
    return 1;
  });
}

VSK_API vskBool8 vskUiGetDialogRect(int32_t rect[4]) {
  return guarded<vskBool8>(0, [&]() -> vskBool8 {
    if (!rect)
      return 0;
    std::copy_n(routing().dialog, 4, rect);
    return 1;
  });
}

VSK_API void vskUiDisplay(vskHandle target, int32_t x, int32_t y) {
  // The comma expression gives guarded an int to return, as display itself returns nothing.
  guarded<int>(0, [&] { return display(target, x, y), 0; });
}

VSK_API void vskUiMouseMove(int32_t x, int32_t y) {
  guarded<int>(0, [&] { return mouseMove(x, y), 0; });
}

VSK_API vskBool32 vskUiMouseDown(int32_t x, int32_t y) {
  return guarded<vskBool32>(VSK_FALSE, [&] { return mouseDown(x, y); });
}

VSK_API vskBool32 vskUiMouseUp(int32_t x, int32_t y) {
  return guarded<vskBool32>(VSK_FALSE, [&] { return mouseUp(x, y); });
}

VSK_API void vskUiMouseScroll(int32_t notches) {
  guarded<int>(0, [&] {
    UiRouting& r = routing();
    // The wheel goes to the control under the last reported pointer position, not to the focused
    // one.
    if (TCustomUi* c = hitTest(r.pointerX, r.pointerY))
      c->MouseScroll(notches);
    return 0;
  });
}

VSK_API void vskUiKeyDown(int32_t key) {
  guarded<int>(0, [&] { return keyDown(key), 0; });
}

VSK_API void vskUiChar(int32_t character) {
  guarded<int>(0, [&] {
    if (TCustomUi* c = routing().focused)
      c->KeyPress(uint16_t(character));
    return 0;
  });
}

VSK_API int32_t vskUiGetValue(uint32_t control, uint32_t byId) {
  return guarded<int32_t>(-1, [&] {
    TCustomUi* c = findControl(control, byId);
    // An empty list can hold the value -1 as well, so -1 alone does not prove that the lookup
    // failed.
    return c ? c->Value() : -1;
  });
}

VSK_API int32_t vskUiGetText(uint32_t control, char* buffer, int32_t size, uint32_t byId) {
  return guarded<int32_t>(-1, [&] {
    TCustomUi* c = findControl(control, byId);
    return c ? copyText(c->Text(), buffer, size) : -1;
  });
}

VSK_API int32_t vskUiGetFocus(uint32_t wantId) {
  return guarded<int32_t>(0, [&] {
    TCustomUi* c = routing().focused;
    // The control's own flag is checked too, since it can lose the focus while still recorded.
    // With wantId, a focused control whose identifier is 0 looks the same as no focus.
    if (!c || !c->Focus())
      return 0;
    return wantId ? c->ID() : int32_t(c->handle());
  });
}

VSK_API vskBool32 vskUiSetValue(uint32_t control, int32_t value, uint32_t byId) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomUi* c = findControl(control, byId);
    if (!c)
      return VSK_FALSE;
    // The control may adjust the value: a list of five items given 9 selects 4, and the call still
    // succeeds.
    c->SetValue(value);
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskUiGetRect(uint32_t control, int32_t rect[4], uint32_t byId) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomUi* c = findControl(control, byId);
    if (!c || !rect)
      return VSK_FALSE;
    rect[0] = c->Left();
    rect[1] = c->Top();
    // Right and bottom are exclusive: left 10 and width 100 give 110. The rectangle is relative to
    // the dialog.
    rect[2] = wrap32(int64_t(c->Left()) + c->Width());
    rect[3] = wrap32(int64_t(c->Top()) + c->Height());
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskUiSetPosition(uint32_t control, int32_t left, int32_t top, int32_t width,
                                   int32_t height, uint32_t keepMask, uint32_t byId) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TCustomUi* c = findControl(control, byId);
    if (!c)
      return VSK_FALSE;
    // The bits differ from those of vskCreateUiControl: 1 keeps both coordinates, 2 keeps both
    // sizes.
    if (!(keepMask & 1)) {
      c->SetLeft(left);
      c->SetTop(top);
    }
    if (!(keepMask & 2)) {
      c->SetWidth(width);
      c->SetHeight(height);
    }
    return VSK_TRUE;
  });
}

VSK_API vskBool32 vskUiSandToBack(uint32_t control, uint32_t byId) {
  return guarded<vskBool32>(VSK_FALSE, [&] { return moveInList(control, byId, false); });
}

VSK_API vskBool32 vskUiBringToFront(uint32_t control, uint32_t byId) {
  return guarded<vskBool32>(VSK_FALSE, [&] { return moveInList(control, byId, true); });
}

VSK_API int32_t vskUiGetControlXY(int32_t x, int32_t y, uint32_t wantId) {
  return guarded<int32_t>(-1, [&] {
    // The point is used as given, so it must already be relative to the dialog, unlike those of
    // the mouse exports.
    TCustomUi* c = hitTest(x, y);
    if (!c)
      return -1;
    return wantId ? c->ID() : int32_t(c->handle());
  });
}

VSK_API vskBool32 vskUiSetFont(vskHandle font, uint32_t deleteOld) {
  return guarded<vskBool32>(VSK_FALSE, [&] {
    TVskFont* adopted = lookUpAs<TVskFont>(font);
    // A font that already has an owner is refused, unless it is the current one.
    if (!adopted || (adopted->fOwner && font != ui().font)) {
      setLastError(kErrorHandle);
      return VSK_FALSE;
    }
    UiState& s = ui();
    // Setting the current font again must skip this block, or deleteOld would delete the font that
    // stays in use.
    if (s.font != font) {
      // The old font goes, or back to the host; the new one is the library's from now on.
      if (deleteOld)
        deleteLibraryOwned(s.font);
      else
        releaseLibraryOwned(s.font);
      markLibraryOwned(font);
    }
    s.font = font;
    return VSK_TRUE;
  });
}


VSK_API void vskUiSetTickSource(uint32_t (*source)(void)) {
  guarded<int>(0, [&] {
    setTickSource(source);
    return 0;
  });
}

}
