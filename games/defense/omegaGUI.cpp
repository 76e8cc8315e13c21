/*
 * Draws the game's windows, buttons, tabs and text boxes from one skin texture and answers the
 * mouse in the same calls that draw them. All of them share Widgets, whose State decides who may
 * answer: the ordinary widgets when idle, else the focused box or its pop-up menu. The mouse
 * position has to be read before any widget is tested against it. WidgetsUpdate has to come before
 * WidgetsOverlay, which closes the menu on a release nobody took. WidgetsOverlay goes last, since
 * it stores the button states that the next frame compares with to notice a press or a release.
 */
#include "omegaGUI.h"

#include <kit/clipboard.h>
#include <kit/codepage.h>
#include <kit/translation.h>

#include <algorithm>
#include <cmath>

#include "omega.h"

namespace defense {

// Focused points at a box owned by the caller, so that box must stay alive and in place while it
// is set. It is not cleared when State returns to idle.
TWidgets Widgets;

namespace {

using omega::oe;

// Every character takes the same width, so a column is a pixel offset divided by 7.
constexpr int kGlyphW = 7, kGlyphH = 10;
constexpr int kLeft = 1, kRight = 0;  // engine mouse buttons
constexpr int kFx = FX_BLEND;

// Gives one byte per character, which the column arithmetic and the glyph lookup in Text depend
// on.
std::string cp(const char* utf8) { return kit::fromUtf8(utf8, kit::codepage::Cyrillic); }

// One skin part: a source width or height of 0 stands for the one column or row stretched.
void Part(int32_t alpha, float x, float y, float w, float h, float sx, float sy, float sw, float sh) {
  // Callers may pass an empty stretch, such as the unfilled side of a full progress bar, and it is
  // dropped here.
  if (w <= 0 || h <= 0) return;
  oe.CSprite_Draw(Widgets.GuiTexture, x, y, w, h, OE_Rect{sx, sy, std::max(sw, 1.0f), std::max(sh, 1.0f)}, alpha, 0,
                  kFx);
}

// Nine parts: corners c x c at the four given source corners, edges and inside stretched.
struct NineParts {
  int c;                        // corner size
  // Places in the skin texture, as x and y pairs.
  int tlx, tly, trx, try_, brx, bry, blx, bly;
  int topX, topY, bottomX, bottomY, leftX, leftY, rightX, rightY, inX, inY;
};
// A 48 x 48 block at (64, 0) cut into four corners of 24. The stretched strips start where the
// corners meet, at column 88 and row 24.
constexpr NineParts kWindowParts{24, 64, 0, 88, 0, 88, 24, 64, 24, 88, 0, 88, 24, 64, 24, 88, 24, 88, 24};
constexpr NineParts kFrameParts{16, 112, 0, 128, 0, 128, 16, 112, 16, 128, 0, 128, 16, 112, 16, 128, 16, 128, 16};

void DrawNine(const NineParts& p, int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h) {
  const int c = p.c;
  // What is left between the corners: a 520 x 192 window with corners of 24 has 472 x 144 inside.
  // Below twice the corner size this turns negative and Part skips the stretched pieces.
  const float iw = static_cast<float>(w - 2 * c), ih = static_cast<float>(h - 2 * c);
  Part(alpha, x, y, c, c, p.tlx, p.tly, c, c);
  Part(alpha, x + w - c, y, c, c, p.trx, p.try_, c, c);
  Part(alpha, x + w - c, y + h - c, c, c, p.brx, p.bry, c, c);
  Part(alpha, x, y + h - c, c, c, p.blx, p.bly, c, c);
  Part(alpha, x + c, y, iw, c, p.topX, p.topY, 1, c);
  Part(alpha, x + c, y + h - c, iw, c, p.bottomX, p.bottomY, 1, c);
  Part(alpha, x, y + c, c, ih, p.leftX, p.leftY, c, 1);
  Part(alpha, x + w - c, y + c, c, ih, p.rightX, p.rightY, c, 1);
  Part(alpha, x + c, y + c, iw, ih, p.inX, p.inY, 1, 1);
}

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Signed, so that differences such as MaxLength - Len can go below zero and be clamped.
int32_t Len(const std::string& s) { return static_cast<int32_t>(s.size()); }

// The pop-up counts too, so the box keeps its selection on show while its menu is open. State is
// tested as well because Focused outlives the editing.
bool HasKeyboard(const TMyEdit& edit) {
  return (Widgets.State == wsEditing || Widgets.State == wsPopup) && Widgets.Focused == &edit;
}

// The ends may be in either order: dragging leftwards or SelectAll leaves SelStart above SelEnd.
bool HasSelection(const TMyEdit& e) { return e.SelStart != e.SelEnd; }

// Keeps what a box may hold: its characters, and its length.
std::string Filtered(const TMyEdit& e, const std::string& s) {
  std::string out;
  for (char ch : s) {
    // Cyrillic letters lie above 127 and would be negative in a signed char, failing the range
    // tests.
    const auto c = static_cast<unsigned char>(ch);
    if (e.Kind == 1 ? (c >= '0' && c <= '9') : (e.Accepts ? e.Accepts(c) : PrintableCp1251(c))) out += ch;
  }
  return out;
}

// The text can shrink after a selection was made, and an end past it would make erase or substr
// throw.
void ClampSelection(TMyEdit& e) {
  e.SelStart = std::clamp(e.SelStart, 0, Len(e.Text));
  e.SelEnd = std::clamp(e.SelEnd, 0, Len(e.Text));
}

// The engine holds its own copy of what is typed before the cursor, and WidgetsKeyboard overwrites
// Before with it. Any other change to Before must therefore be followed by this call, or it is
// lost at the next reading.
void Restart(TMyEdit& e) { oe.Key_BeginReadText(e.Before.c_str()); }

// Leaves the cursor where the selection began. With "abcdef" and ends 4 and 1, the range 1 to 4
// goes, Text becomes "aef", Before "a" and After "ef".
void DeleteSelection(TMyEdit& e) {
  e.Text = e.Before + e.After;
  ClampSelection(e);
  const int32_t from = std::min(e.SelStart, e.SelEnd), to = std::max(e.SelStart, e.SelEnd);
  e.Text.erase(from, to - from);
  e.Before = e.Text.substr(0, from);
  e.After = e.Text.substr(from);
  e.SelStart = e.SelEnd = from;
  Restart(e);
}

void CopySelection(TMyEdit& e) {
  const std::string text = e.Before + e.After;
  const int32_t from = std::clamp(std::min(e.SelStart, e.SelEnd), 0, Len(text));
  const int32_t to = std::clamp(std::max(e.SelStart, e.SelEnd), 0, Len(text));
  kit::setClipboardBytes(text.substr(from, to - from), kit::codepage::Cyrillic);
}

void Paste(TMyEdit& e) {
  if (HasSelection(e)) DeleteSelection(e);
  // Filtered before it is cut to length, so refused characters use up no room. With MaxLength 10
  // and 7 characters present, 3 are taken; a MaxLength of 0 means no limit.
  std::string pasted = Filtered(e, kit::clipboardBytes(kit::codepage::Cyrillic));
  if (e.MaxLength > 0) pasted.resize(std::min(pasted.size(), static_cast<size_t>(std::max(0, e.MaxLength - Len(e.Before + e.After)))));
  e.Before += pasted;
  e.Text = e.Before + e.After;
  Restart(e);
}

void SelectAll(TMyEdit& e) {
  e.SelEnd = 0;
  e.SelStart = Len(e.Before + e.After);
}

// The indexes follow the order of the captions split in InitWidgets, and WidgetsOverlay enables
// rows by the same numbers, so all three must change together.
void PopupSelect(int index) {
  TMyEdit* e = Widgets.Focused;
  if (!e) return;
  switch (index) {
    case 0:
      CopySelection(*e);
      DeleteSelection(*e);
      break;
    case 1:
      CopySelection(*e);
      break;
    case 2:
      Paste(*e);
      break;
    case 3:
      if (HasSelection(*e)) DeleteSelection(*e);
      break;
    case 4:
      SelectAll(*e);
      DeleteSelection(*e);
      break;
    default:
      break;
  }
}

// The pop-up row i's hit box.
bool OnPopupItem(int i) {
  const TMyPopup& p = Widgets.Popup;
  // MouseIn includes both edges, so a height of 15 covers 16 rows of pixels. Row 0 ends at Y + 17
  // and row 1 starts at Y + 18, so no point belongs to two rows.
  return MouseIn(15, 7 * p.Width + 14, p.Y + 16 * i + 2, p.X + 2);
}

// Draws the button and its hint but takes no click; WidgetsOverlay tests the same 16 x 10 box for
// that.
void SmallButton(int32_t x, int32_t y, float sx, const std::string& hint, const TMyEdit& e) {
  const bool hovered = MouseIn(10, 16, y, x);
  Part(255, x, y, 16, 10, hovered ? 56 : sx, 72, 16, 10);
  if (hovered) Text(hint, false, e.X + e.Width + 5, e.Y);
}

}  // namespace

bool PrintableCp1251(unsigned char c) {
  if (c < 32 || c == 127) return false;
  if (c < 128) return true;
  const char32_t u = kit::toUnicode(c, kit::codepage::Cyrillic);
  // Unassigned bytes map onto the C1 controls; the no-break and soft hyphen are not for names.
  return !(u >= 0x80 && u <= 0x9F) && u != 0xA0 && u != 0xAD;
}

void InitWidgets(const std::string& folder) {
  oe.Snd_Init();
  // An empty folder stays empty, since adding a slash would point at the root of the disk.
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  Widgets.GuiTexture = oe.Tex_LoadFromFile((dir + "Gui.tga").c_str(), 0, 0);
  Widgets.FontTexture = oe.Tex_LoadFromFile((dir + "Thefont.tga").c_str(), 0, 0);
  oe.Tex_SetFramesSize(Widgets.FontTexture, kGlyphW, kGlyphH);
  Widgets.ClickSnd = oe.Snd_LoadFromFile((dir + "buttonclick.wav").c_str(), 1);
  // Starting from a fresh menu keeps a second call from adding the rows twice.
  Widgets.Popup = TMyPopup{};
  const std::string items = cp(_("Вырезать|Копировать|Вставить|Удалить|Удалить все"));
  size_t start = 0;
  // Splits at the bars and measures Width in characters by the longest caption. "a|bb" gives two
  // rows and a Width of 2. A translation has to keep all five parts, as rows are later reached by
  // index up to 4.
  while (start <= items.size()) {
    const size_t bar = items.find('|', start);
    const std::string caption = items.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    Widgets.Popup.Items.push_back({caption, 1});
    Widgets.Popup.Width = std::max(Widgets.Popup.Width, Len(caption));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  Widgets.Popup.OnSelect = &PopupSelect;
  Widgets.Russian = kit::shownLanguage() != "en";
  oe.Key_LoadLayout(Widgets.Russian ? "00000419" : "00000409");
}

void ClickSound() { oe.Snd_Play(Widgets.ClickSnd, 0, 0, 0, 0); }

// The arguments run height, width, y, x. Both edges count as inside.
bool MouseIn(int32_t h, int32_t w, int32_t y, int32_t x) {
  return Widgets.MouseX >= x && Widgets.MouseX <= x + w && Widgets.MouseY >= y && Widgets.MouseY <= y + h;
}

// True when the button was down at the end of the last WidgetsOverlay and is up now. The release
// is used up by the first caller to ask, so callers test the mouse position before calling this;
// otherwise they would take a click meant for another widget.
bool LeftReleased() {
  if (oe.Mouse_Down(kLeft) || !Widgets.LeftLatch) return false;
  Widgets.LeftLatch = false;
  return true;
}

bool RightReleased() {
  if (oe.Mouse_Down(kRight) || !Widgets.RightLatch) return false;
  Widgets.RightLatch = false;
  return true;
}

void WidgetsReadMouse() {
  Widgets.MouseX = oe.Mouse_X();
  Widgets.MouseY = oe.Mouse_Y();
}

void Text(const std::string& s, bool centred, int32_t x, int32_t y, int32_t alpha) {
  // Ten characters centred on 100 start at 100 - 35 - 1 = 64. Line breaks count in the length, so
  // centring suits a single line.
  const int32_t startX = centred ? x - kGlyphW * Len(s) / 2 - 1 : x;
  int32_t cx = startX, cy = y;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 13) {
      cx = startX;
      cy += kGlyphH;
      continue;
    }
    // The font's frames count from 1 with the space first, so 'A' (65) is frame 34. Other control
    // codes draw nothing but still take a column.
    if (c >= 32) oe.ASprite_Draw(Widgets.FontTexture, cx + 2, cy + 4, kGlyphW, kGlyphH, c - 31, alpha, 0, kFx);
    cx += kGlyphW;
  }
}

void Window(const std::string& title, int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h) {
  DrawNine(kWindowParts, alpha, x, y, w, h);
  Text(title, false, x + 4, y + 2, alpha);
}

void Frame(int32_t alpha, int32_t x, int32_t y, int32_t w, int32_t h) {
  // The 32 is the two corners of 16, so w and h measure the space between them.
  DrawNine(kFrameParts, alpha, x, y, w + 32, h + 32);
}

namespace {

int DrawButton(const std::string& text, bool centred, int32_t x, int32_t y, int32_t width, bool overEditing) {
  const int32_t w = width - 32;
  // While a box is being edited, only buttons drawn with overEditing answer; while the pop-up is
  // open, none do.
  const bool answers = Widgets.State == wsIdle || (overEditing && Widgets.State == wsEditing);
  const bool hovered = answers && MouseIn(24, w + 32, y, x);
  const int look = hovered ? (oe.Mouse_Down(kLeft) ? 2 : 1) : 0;
  Part(255, x, y, 16, 24, 0, 24 * look, 16, 24);
  Part(255, x + 16, y, w, 24, 16, 24 * look, 1, 24);
  Part(255, x + w + 16, y, 16, 24, 16, 24 * look, 16, 24);
  if (centred) Text(text, true, x + 16 + w / 2, y + 4);
  else Text(text, false, x + 16, y + 4);
  // The hover test comes first because LeftReleased uses up the release. Going idle afterwards
  // also ends the editing of a box.
  if (hovered && LeftReleased()) {
    ClickSound();
    Widgets.State = wsIdle;
    return btClicked;
  }
  return hovered ? btHovered : btNothing;
}

}  // namespace

int Button(const std::string& text, bool centred, int32_t x, int32_t y, int32_t width) {
  return DrawButton(text, centred, x, y, width, false);
}

int ButtonOverEditing(const std::string& text, bool centred, int32_t x, int32_t y, int32_t width) {
  return DrawButton(text, centred, x, y, width, true);
}

bool Tab(const std::string& label, bool chosen, int32_t x, int32_t y, int32_t w) {
  // The width given is the label's alone; the two end pieces add 32.
  const bool hovered = Widgets.State == wsIdle && MouseIn(24, w + 32, y, x);
  const int look = chosen ? 2 : hovered ? 1 : 0;
  const float sx = 72.0f + 32 * look;
  Part(255, x, y, 16, 24, sx, 65, 16, 24);
  Part(255, x + 16, y, w, 24, sx + 16, 65, 1, 24);
  Part(255, x + 16 + w, y, 16, 24, sx + 16, 65, 16, 24);
  Text(label, false, x + 16, y + 4);
  if (hovered && LeftReleased()) {
    ClickSound();
    Widgets.State = wsIdle;
    return true;
  }
  return false;
}

void TabWindow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& chosen, const std::string& labels,
               const std::string& title) {
  std::vector<std::string> names;
  // Each label must end with a bar, for text after the last one is dropped: "A|B|" gives two tabs,
  // "A|B" one.
  for (size_t start = 0, bar; (bar = labels.find('|', start)) != std::string::npos; start = bar + 1)
    names.push_back(labels.substr(start, bar - start));
  int32_t tx = x + 2;
  for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
    if (Tab(names[i], i == chosen, tx, y + h, kGlyphW * Len(names[i]))) chosen = i;
    // 32 for the tab's ends and 1 for a gap, so a label of 3 characters moves the next tab by 54.
    tx += kGlyphW * Len(names[i]) + 33;
  }
  // Read after the tabs have run, so a click changes the title in the same frame.
  const std::string current = chosen >= 0 && chosen < static_cast<int32_t>(names.size()) ? names[chosen] : "";
  Window(title + " - " + current, 255, x, y, w, h);
}

void ProgressBar(float fraction, int32_t w, int32_t y, int32_t x) {
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  Part(255, x, y, 3, 17, 0, 72, 3, 17);
  // With w 200 and a fraction of 0.25 this fills 50 pixels and the next part draws 150 empty ones.
  Part(255, x + 3, y, w * f, 17, 3, 72, 1, 17);
  Part(255, x + 3 + w * f, y, w * (1 - f), 17, 4, 72, 1, 17);
  Part(255, x + 3 + w, y, 3, 17, 5, 72, 3, 17);
}

void SetupEdit(TMyEdit& edit, int32_t x, int32_t y, int32_t w, const std::string& text, const std::string& hint,
               int32_t kind, int32_t* intVar) {
  edit.X = x;
  edit.Y = y;
  edit.Width = w;
  // A bound number replaces the text passed in. The pointer is kept and written by
  // WidgetsKeyboard, so the variable must outlive its use by the box.
  edit.Text = intVar ? std::to_string(*intVar) : text;
  edit.Hint = hint;
  edit.Kind = kind;
  edit.IntVar = intVar;
  edit.Scroll = 0;
  edit.SelStart = edit.SelEnd = 0;
  // The halves around the cursor stay empty until a click in EditBox splits Text into them.
  edit.Before.clear();
  edit.After.clear();
}

int32_t MouseColumn(const TMyEdit& edit) {
  // An offset of 16 pixels gives 16.5, rounded to 16, then column 2; with Scroll 3 that is column
  // 5. Left or right of the box the result may lie outside the visible columns, which lets a drag
  // scroll.
  const int32_t m = Nearest(Widgets.MouseX - edit.X + 0.5) / kGlyphW + edit.Scroll;
  return std::clamp(m, 0, Len(edit.Text));
}

void EditBox(TMyEdit& e) {
  const int32_t v = e.Width / kGlyphW;
  Part(255, e.X, e.Y, 3, 17, 64, 48, 3, 17);
  Part(255, e.X + 3, e.Y, e.Width, 17, 67, 48, 1, 17);
  Part(255, e.X + e.Width + 3, e.Y, 3, 17, 67, 48, 3, 17);
  // The text may have become shorter than the scroll, and substr throws when it starts past the
  // end.
  const int32_t scroll = std::clamp(e.Scroll, 0, Len(e.Text));
  Text(e.Text.substr(scroll, v), false, e.X, e.Y);
  Text(e.Hint, false, e.X + e.Width + 8, e.Y);

  if (HasKeyboard(e)) {
    if (HasSelection(e)) {
      const int32_t s = std::max(std::min(e.SelStart, e.SelEnd) - e.Scroll, 0);
      const int32_t n = std::min(v - s, std::abs(e.SelEnd - e.SelStart));
      if (n > 0) {
        const float x0 = e.X + kGlyphW * s;
        Part(255, x0, e.Y + 2, 2, 13, 168, 34, 2, 13);
        Part(255, x0 + 2, e.Y + 2, kGlyphW * n - 4, 13, 170, 34, 1, 13);
        Part(255, x0 + kGlyphW * n - 2, e.Y + 2, 2, 13, 171, 34, 2, 13);
      }
    } else {
      const int32_t c = std::max(std::min(Len(e.Before) - e.Scroll, v), 0);
      Part(255, e.X + kGlyphW * c + 1, e.Y, 3, 17, 109, 48, 3, 17);
    }
  }

  const int32_t m = MouseColumn(e);
  const bool down = oe.Mouse_Down(kLeft);
  // Another box cannot take over during editing; a release outside has to end that first.
  const bool mayTake = Widgets.State == wsIdle || (Widgets.State == wsEditing && Widgets.Focused == &e);
  // The latch still holds the last frame's state, so this is true only in the frame the button
  // goes down. SelStart is fixed here, and SelEnd follows the mouse at the end of the function
  // until the release.
  if (MouseIn(17, e.Width + 6, e.Y, e.X) && mayTake && down && !Widgets.LeftLatch) {
    ClickSound();
    Widgets.State = wsEditing;
    e.Before = e.Text.substr(0, m);
    e.After = e.Text.substr(m);
    Restart(e);
    Widgets.Focused = &e;
    e.SelStart = m;
    Widgets.PressDrag = true;
  }

  if (!HasKeyboard(e)) return;
  if (!HasSelection(e) && !down) {
    if (Len(e.Before) < e.Scroll && e.Scroll > 0) --e.Scroll;
    // Scrolls one column per call and leaves room for the cursor. With 10 columns visible and 10
    // characters before the cursor, Scroll goes from 0 to 1.
    if (Len(e.Before) > e.Scroll + v - 1 && e.Scroll < Len(e.Text) - v + 1) ++e.Scroll;
  }
  if (!down && Widgets.LeftLatch && Widgets.PressDrag) {
    if (HasSelection(e)) ClickSound();
    // Uses up the release, which WidgetsOverlay would otherwise take as a click outside and end
    // the editing.
    Widgets.LeftLatch = false;
    e.Before = e.Text.substr(0, m);
    e.After = e.Text.substr(m);
    Restart(e);
    Widgets.PressDrag = false;
  }
  if (down && Widgets.PressDrag) e.SelEnd = m;
}

void WidgetsKeyboard() {
  TMyEdit* focused = Widgets.Focused;
  if (!focused || (Widgets.State != wsEditing && Widgets.State != wsPopup)) return;
  TMyEdit& e = *focused;
  const char* typed = oe.Key_EndReadText();
  const std::string read = typed ? typed : "";
  // What was typed passes the box's filter; a refused character is taken out of the reading.
  std::string before = Filtered(e, read);
  // The characters after the cursor count towards the limit: with MaxLength 8 and 3 after it, at
  // most 5 may stand before.
  if (e.MaxLength > 0) before.resize(std::min(before.size(), static_cast<size_t>(std::max(0, e.MaxLength - Len(e.After)))));
  e.Before = before;
  if (before != read) Restart(e);
  e.Text = e.Before + e.After;
  if (e.Kind == 1) {
    // The zero goes into Text but not into Before, so typing 5 into an emptied box gives "5", not
    // "05".
    if (e.Text.empty()) e.Text.push_back('0');
    if (e.IntVar) *e.IntVar = oe.U_StrToInt(e.Text.c_str());
  }
  ClampSelection(e);

  // Moving the cursor passes one character between the halves. Text is their sum and stays the
  // same, but the engine's reading must follow Before.
  if (oe.Key_Press(37) && !e.Before.empty()) {
    e.After.insert(e.After.begin(), e.Before.back());
    e.Before.pop_back();
    Restart(e);
  }
  if (oe.Key_Press(39) && !e.After.empty()) {
    e.Before += e.After.front();
    e.After.erase(e.After.begin());
    Restart(e);
  }
  if (oe.Key_Press(46)) {
    if (HasSelection(e)) {
      DeleteSelection(e);
    } else if (!e.After.empty()) {
      // Only the half after the cursor changes, so the engine's reading needs no restart.
      e.After.erase(e.After.begin());
      e.Text = e.Before + e.After;
    }
  }
  if (oe.Key_Down(17)) {
    if (oe.Key_Press(86)) Paste(e);
    if (oe.Key_Press(67) && HasSelection(e)) CopySelection(e);
    if (oe.Key_Press(88) && HasSelection(e)) {
      CopySelection(e);
      DeleteSelection(e);
    }
    if (oe.Key_Press(65)) SelectAll(e);
  }
  if (oe.Mouse_Down(kLeft) && HasSelection(e)) {
    const int32_t v = e.Width / kGlyphW;
    const int32_t m = MouseColumn(e);
    // A drag held beyond an edge scrolls one column per call, until the end of the text is
    // reached.
    if (m < e.Scroll && e.Scroll > 0) --e.Scroll;
    else if (m > e.Scroll + v - 1 && e.Scroll < Len(e.Text) - v + 1) ++e.Scroll;
  }
}

void WidgetsUpdate() {
  if (Widgets.State != wsPopup) return;
  TMyPopup& p = Widgets.Popup;
  for (int i = 0; i < static_cast<int>(p.Items.size()); ++i) {
    if (!p.Items[i].Enabled || !OnPopupItem(i)) continue;
    // Rows do not overlap, so once the mouse is found on one, the others need no test.
    if (!LeftReleased()) break;
    ClickSound();
    Widgets.State = wsIdle;
    if (p.OnSelect) p.OnSelect(i);
    // Set after the handler has run, so the box goes on being edited whatever the menu did.
    Widgets.State = wsEditing;
    break;
  }
}

void WidgetsOverlay() {
  if (Widgets.State == wsEditing && Widgets.Focused) {
    TMyEdit& e = *Widgets.Focused;
    const int32_t lx = e.X + e.Width - 13, ax = e.X + e.Width - 31, by = e.Y - 10;
    SmallButton(lx, by, Widgets.Russian ? 8 : 24, cp(_("Язык")), e);
    // Taking the release here keeps the check at the end from closing the editor.
    if (MouseIn(10, 16, by, lx) && LeftReleased()) {
      ClickSound();
      Widgets.Russian = !Widgets.Russian;
      oe.Key_LoadLayout(Widgets.Russian ? "00000419" : "00000409");
    }
    SmallButton(ax, by, 40, cp(_("Действия")), e);
    if (MouseIn(10, 16, by, ax) && LeftReleased()) {
      ClickSound();
      const bool selection = HasSelection(e);
      TMyPopup& p = Widgets.Popup;
      // Cut, copy and delete need a selection. The rows are set once, as the menu opens.
      for (int i : {0, 1, 3}) p.Items[i].Enabled = selection;
      p.Items[2].Enabled = kit::hasClipboardText();
      p.Items[4].Enabled = !(e.Before + e.After).empty();
      p.X = ax;
      p.Y = by;
      Widgets.State = wsPopup;
    }
  } else if (Widgets.State == wsPopup) {
    const TMyPopup& p = Widgets.Popup;
    const int n = static_cast<int>(p.Items.size());
    // With Frame's 32 added, the outside is 7 * Width + 18 by 16 * n + 4, a margin of 2 around the
    // rows.
    Frame(255, p.X, p.Y, kGlyphW * p.Width - 14, 16 * n - 28);
    for (int i = 0; i < n; ++i) {
      const bool enabled = p.Items[i].Enabled;
      if (enabled && OnPopupItem(i)) {
        const float x = p.X + 2, y = p.Y + 16 * i + 2, w = kGlyphW * p.Width + 14;
        Part(255, x, y, 16, 16, 112, 32, 16, 16);
        Part(255, x + 16, y, w - 32, 16, 128, 32, 1, 16);
        Part(255, x + w - 16, y, 16, 16, 128, 32, 16, 16);
      }
      Text(p.Items[i].Caption, false, p.X + 4, p.Y + 16 * i + 2, enabled ? 255 : 96);
    }
  }
  if (Widgets.State != wsIdle) {
    // A release that no widget used ends the editing or closes the menu. Both buttons are asked
    // before the test, so neither latch is left set.
    const bool left = LeftReleased(), right = RightReleased();
    if (left || right) {
      ClickSound();
      Widgets.State = wsIdle;
    }
  }
  // Stored after everything else: done earlier, it would erase the difference between frames that
  // LeftReleased and EditBox look for.
  Widgets.LeftLatch = oe.Mouse_Down(kLeft);
  Widgets.RightLatch = oe.Mouse_Down(kRight);
}

}  // namespace defense
