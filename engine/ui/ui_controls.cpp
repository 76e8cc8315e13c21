// What each kind of control draws into its buffer and how it answers the routed events.
#include "ui/ui_controls.h"

#include <kit/codepage.h>

#include <algorithm>
#include <cmath>

#include "core/code_page.h"
#include "ui/skin.h"
#include "ui/ui_state.h"

namespace vsk {

namespace {

const UiColours& colours() { return ui().colours; }
vskHandle font() { return ui().font; }

void drawButtonState(int state, vskHandle buffer, int64_t l, int64_t t, int64_t r, int64_t b) {
  ui().buttonSkin->GetState(state).Draw(buffer, l, t, r, b);
}

void drawBoxState(int state, vskHandle buffer, int64_t l, int64_t t, int64_t r, int64_t b) {
  ui().boxSkin->GetState(state).Draw(buffer, l, t, r, b);
}

// The box with the keyboard: the focused skin state differs from the normal one by a shade
// of the face colour only, so a ring in the highlight colour, two pixels wide, inside its
// outline shows where typing goes in any scheme.
void drawFocusedBox(vskHandle buffer, int64_t l, int64_t t, int64_t r, int64_t b) {
  drawBoxState(kBoxFocused, buffer, l, t, r, b);
  const tRGBA ring = colours().highlight;
  auto fill = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (x1 < x2 && y1 < y2)
      vskFillRect(buffer, wrap32(x1), wrap32(y1), wrap32(x2), wrap32(y2), ring);
  };
  fill(l + 1, t + 1, r - 1, t + 3);
  fill(l + 1, b - 3, r - 1, b - 1);
  fill(l + 1, t + 3, l + 3, b - 3);
  fill(r - 3, t + 3, r - 1, b - 3);
}

void drawBox(bool focused, vskHandle buffer, int64_t l, int64_t t, int64_t r, int64_t b) {
  if (focused)
    drawFocusedBox(buffer, l, t, r, b);
  else
    drawBoxState(kBoxNormal, buffer, l, t, r, b);
}

// A check mark in a square of side h: down to the bottom third, then up to the top right.
void drawTick(vskHandle buffer, int32_t cx, int32_t cy, int32_t h, tRGBA colour) {
  const float points[3][2] = {{0.27f, 0.52f}, {0.43f, 0.70f}, {0.74f, 0.30f}};
  h = std::min(h, 0x10000); // no buffer side is longer
  int32_t pen = std::max(2, h / 8);
  for (int segment = 0; segment < 2; ++segment) {
    const float* a = points[segment];
    const float* b = points[segment + 1];
    int steps = std::max(1, h);
    for (int i = 0; i <= steps; ++i) {
      float t = float(i) / float(steps);
      int32_t x = cx + int32_t((a[0] + (b[0] - a[0]) * t) * float(h)) - pen / 2;
      int32_t y = cy + int32_t((a[1] + (b[1] - a[1]) * t) * float(h)) - pen / 2;
      vskFillRect(buffer, x, y, x + pen, y + pen, colour);
    }
  }
}

// The longest end of text no wider than room. A shorter end is never wider, so the first
// character to keep is searched by halving (measuring every end in turn took seconds for a
// long text, at every display).
std::string tailThatFits(const std::string& text, int64_t room) {
  auto fits = [&](size_t start) { return vskGetTextWidth(font(), text.c_str() + start) <= room; };
  size_t low = 0, high = text.size(); // the end from high fits: it is empty
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (fits(middle))
      high = middle;
    else
      low = middle + 1;
  }
  if (libraryTextIsUtf8())
    while (low < text.size() && (uint8_t(text[low]) & 0xC0) == 0x80)
      ++low; // the tail starts at a whole character
  return text.substr(low);
}

// Where the last character of text begins: its last byte, or in UTF-8 the lead byte of its
// last sequence.
size_t lastCharacterStart(const std::string& text) {
  if (text.empty())
    return 0;
  size_t at = text.size() - 1;
  if (libraryTextIsUtf8())
    while (at > 0 && (uint8_t(text[at]) & 0xC0) == 0x80)
      --at;
  return at;
}

// Nearest integer, a half going to the even neighbour.
int32_t nearest(long double value) {
  return int32_t(std::clamp<long double>(std::nearbyintl(value), INT32_MIN, INT32_MAX));
}

} // namespace

// ---- Label --------------------------------------------------------------------------------

void TUiLabel::Draw(vskHandle buffer, int32_t cx, int32_t cy) {
  drawVisibleText(buffer, cx, cy + FHeight / 2, FText.c_str(), colours().text, 0, 8);
}

void TUiLabel::SetFocus(bool flag) {
  TCustomUi::SetFocus(flag);
  FFocus = false;
}

// ---- Push button --------------------------------------------------------------------------

void TUiButton::Draw(vskHandle buffer, int32_t cx, int32_t cy) {
  int state = kButtonNormal;
  tRGBA colour = colours().text;
  if (FCapture) {
    state = kButtonPressed;
    colour = colours().dimText;
  } else if (FFocus) {
    state = kButtonHot;
    colour = colours().brightText;
  }
  drawButtonState(state, buffer, cx, cy, int64_t(cx) + FWidth, int64_t(cy) + FHeight);
  vskTextOutEx(buffer, font(), cx + FWidth / 2, cy + FHeight / 2, FText.c_str(), colour, 0, 10);
}

// ---- Check box ----------------------------------------------------------------------------

void TUiCheck::Draw(vskHandle buffer, int32_t cx, int32_t cy) {
  const int64_t H = FHeight;
  drawVisibleText(buffer, wrap32(cx + H + ui().spacing), wrap32(cy + H / 2), FText.c_str(), colours().text, 0, 8);
  int state = FFocus ? 1 : 0;
  drawBoxState(state, buffer, cx, cy, cx + H, cy + H);
  if (FVAlue == 1)
    drawButtonState(state, buffer, cx + 3, cy + 3, cx + H - 3, cy + H - 3);
  // Overlay of the square: a tick over the mark, so that ticked reads at a glance, and a
  // light wash of the highlight colour while the pointer is over the box.
  if (FVAlue == 1)
    drawTick(buffer, cx, cy, FHeight, colours().windowText);
  if (FHot) {
    tRGBA wash = colours().highlight;
    wash.a = 56;
    vskFillRect(buffer, cx, cy, wrap32(cx + H), wrap32(cy + H), wash);
  }
}

void TUiCheck::MouseUp(int32_t x, int32_t) {
  if (x <= FHeight)
    SetValue(FVAlue == 0 ? 1 : 0);
}

// ---- Edit field ---------------------------------------------------------------------------

void TUiEdit::KeyPress(uint16_t character) {
  if (controlKeyDown())
    return;
  if (character == 8) {
    SetText(FText.substr(0, lastCharacterStart(FText)));
    return;
  }
  if (character == 9 || character == 13 || character == 0)
    return;
  if (libraryTextIsUtf8() && character >= 256) {
    std::string text = FText;
    kit::appendUtf8(text, char32_t(character));
    SetText(text);
    return;
  }
  int code = character < 256 ? int(character) : kit::fromUnicode(char32_t(character), libraryCodePage());
  if (code <= 0)
    code = '?';
  SetText(FText + char(code));
}

void TUiEdit::Draw(vskHandle buffer, int32_t cx, int32_t cy) {
  drawBox(FFocus, buffer, cx, cy, int64_t(cx) + FWidth, int64_t(cy) + FHeight);
  bool caret = FFocus && (tickCount() / 200) % 2 == 1;
  int64_t room = int64_t(FWidth) - 4 - vskGetTextWidth(font(), "_");
  std::string shown = tailThatFits(FText, room);
  if (caret)
    shown += '_';
  vskTextOutEx(buffer, font(), cx + 2, cy + FHeight / 2, shown.c_str(), colours().windowText, 0, 8);
}

// ---- List ---------------------------------------------------------------------------------

TUiList::TUiList() { SetText(FText); }

void TUiList::SetText(const std::string& text) {
  TCustomUi::SetText(text);
  FLines.clear();
  std::string line;
  size_t i = 0;
  bool pending = false;
  while (i < text.size()) {
    char c = text[i++];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i < text.size() && text[i] == '\n')
        ++i;
      FLines.push_back(line);
      line.clear();
      pending = false;
    } else {
      line += c;
      pending = true;
    }
  }
  if (pending)
    FLines.push_back(line);
}

void TUiList::SetValue(int32_t value) {
  FVAlue = value;
  if (FVAlue < 0) {
    FVAlue = 0;
    return;
  }
  if (FVAlue > Count() - 1) {
    FVAlue = Count() - 1;
    return;
  }
  int64_t vis = FHeight / lineHeight() - 1;
  if (value < TopLine)
    TopLine = value;
  if (value > TopLine + vis)
    TopLine = wrap32(value - vis);
}

void TUiList::KeyDown(int32_t key) {
  if (key == 0x26)
    SetValue(FVAlue - 1);
  else if (key == 0x28)
    SetValue(FVAlue + 1);
}

void TUiList::MouseDown(int32_t x, int32_t y) {
  const int32_t lh = lineHeight(), s = ui().iconSize, count = Count();
  if (x < int64_t(FWidth) - s) {
    SetValue(wrap32(int64_t(y / lh) + TopLine));
    return;
  }
  if (FHeight <= 0 || int64_t(count + 1) * lh <= FHeight)
    return;
  TopLine = nearest(static_cast<long double>(count) / FHeight * y);
  if (TopLine < 0)
    TopLine = 0;
  int64_t vis = FHeight / lh - 1;
  if (count - 1 < TopLine + vis)
    TopLine = wrap32(count - vis - 1);
}

void TUiList::MouseMove(int32_t x, int32_t y) {
  if (FCapture)
    MouseDown(x, y);
}

void TUiList::MouseScroll(int32_t notches) {
  int64_t last = std::max<int64_t>(0, int64_t(Count()) - FHeight / lineHeight());
  int64_t top = int64_t(TopLine) - notches;
  TopLine = wrap32(std::clamp<int64_t>(top, 0, last));
}

void TUiList::Draw(vskHandle buffer, int32_t cx, int32_t cy) {
  const int64_t W = FWidth, H = FHeight, lh = lineHeight(), s = ui().iconSize, count = Count();
  int state = FFocus ? 1 : 0;
  drawBox(FFocus, buffer, cx, cy, cx + W, cy + H);
  drawBoxState(state, buffer, cx + W - s, cy, cx + W, cy + H);
  int64_t thumbTop = 0, thumbHeight = H;
  if (int64_t(count + 1) * lh > H) {
    long double all = static_cast<long double>(count + 1) * lh;
    thumbHeight = nearest(H / all * H);
    thumbTop = nearest(static_cast<long double>(H) / (count + 1) * TopLine);
  }
  drawButtonState(state, buffer, cx + W - s, cy + thumbTop, cx + W, cy + thumbTop + thumbHeight);
  for (int64_t i = TopLine; i < TopLine + H / lh; ++i) {
    if (i < 0 || i >= count)
      break;
    int64_t y = cy + 2 + (i - TopLine) * lh;
    tRGBA colour = colours().windowText;
    if (i == FVAlue) {
      vskFillRect(buffer, cx + 2, wrap32(y), wrap32(cx + W - s), wrap32(y + lh), colours().highlight);
      colour = colours().highlightText;
    }
    vskTextOutEx(buffer, font(), cx + 2, wrap32(y), Item(int32_t(i)).c_str(), colour, wrap32(W - 20), 0);
  }
}

// ---- Drop-down list -----------------------------------------------------------------------

void TComboList::SetFocus(bool flag) {
  TUiList::SetFocus(flag);
  if (!flag)
    SetVisible(false);
}

// Closing hands the focus back to the drop-down list, where the player sees it; the
// arrows then still move the choice (TUiCombo::KeyDown).
void TComboList::MouseUp(int32_t x, int32_t) {
  if (x < int64_t(FWidth) - ui().iconSize) {
    SetVisible(false);
    if (FFocus && fOwner)
      static_cast<TCustomUi*>(fOwner)->SetFocus(true);
  }
}

TUiCombo::TUiCombo() {
  FList = new TComboList;
  FList->fOwner = this;
  FList->SetVisible(false);
}

TUiCombo::~TUiCombo() { delete FList; }

void TUiCombo::SetText(const std::string& text) {
  TCustomUi::SetText(text);
  // The pop-up's items at once, so the box shows its first item before it is first opened.
  FList->SetText(text);
}

void TUiCombo::Draw(vskHandle buffer, int32_t cx, int32_t cy) {
  const int64_t W = FWidth, H = FHeight, s = ui().iconSize;
  FVAlue = FList->Value();
  bool open = FList->Visible();
  drawBox(FFocus || open, buffer, cx, cy, cx + W, cy + H);
  vskListDraw(ui().icons, buffer, wrap32(cx + W - s - 2), wrap32(cy + (H - s) / 2), open ? 0 : 2);
  const char* item = FVAlue >= 0 && FVAlue < FList->Count() ? FList->Item(FVAlue).c_str() : "";
  vskTextOutEx(buffer, font(), cx + 2, wrap32(cy + H / 2), item, colours().windowText, 0, 8);
}

void TUiCombo::KeyDown(int32_t key) { FList->KeyDown(key); }

void TUiCombo::MouseUp(int32_t x, int32_t) {
  if (x <= int64_t(FWidth) - ui().iconSize)
    return;
  FList->SetLeft(FLeft);
  FList->SetTop(wrap32(int64_t(FTop) + FHeight));
  FList->SetWidth(FWidth);
  FList->SetHeight(wrap32(3 * int64_t(FHeight)));
  if (!FList->Visible())
    FList->SetVisible(true);
  FList->SetText(FText);
  FList->SetFocus(true);
}

// ---- Kinds --------------------------------------------------------------------------------

TCustomUi* createControl(int32_t kind) {
  switch (kind) {
  case 1: return new TUiLabel;
  case 2: return new TUiButton;
  case 3: return new TUiCheck;
  case 4: case 6: case 9: case 0xFFFF: return new TCustomUi;
  case 5: return new TUiEdit;
  case 7: return new TUiList;
  case 8: return new TUiCombo;
  case 10: return new TUiMultiLabel;
  default: return nullptr;
  }
}

} // namespace vsk
