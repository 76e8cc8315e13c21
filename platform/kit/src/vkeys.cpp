/*
 * Translates between SDL scancodes, virtual-key codes and key names. One table, kKeys, feeds all
 * directions: a compile-time array made from it answers the scancode look-up, and linear searches
 * serve names and reverse look-ups. 0 stands for no key code, an empty view for no name and
 * SDL_SCANCODE_UNKNOWN for no scancode. Codes must stay within 1 to 255, since the array stores
 * them in one byte.
 */
#include <kit/vkeys.h>

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace kit {
namespace {

// The order of entries matters where a code has several: RETURN stands before the keypad's Enter,
// so Return maps back to the main key, while both keys map to Return.
struct KeyEntry {
  SDL_Scancode scancode; // SDL_SCANCODE_UNKNOWN: a code no key makes by itself
  int vk;
  const char* name;      // nullptr: a second key for a code already named
};

// The one mapping between physical keys and virtual keys. The first entry of a code gives its
// scancode and name for the reverse look-ups.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_UNKNOWN, vk::LButton, "LBUTTON"},
    {SDL_SCANCODE_UNKNOWN, vk::RButton, "RBUTTON"},
    {SDL_SCANCODE_CANCEL, vk::Cancel, "CANCEL"},
    {SDL_SCANCODE_UNKNOWN, vk::MButton, "MBUTTON"},
    {SDL_SCANCODE_UNKNOWN, vk::XButton1, "XBUTTON1"},
    {SDL_SCANCODE_UNKNOWN, vk::XButton2, "XBUTTON2"},
    {SDL_SCANCODE_BACKSPACE, vk::Back, "BACK"},
    {SDL_SCANCODE_TAB, vk::Tab, "TAB"},
    {SDL_SCANCODE_CLEAR, vk::Clear, "CLEAR"},
    {SDL_SCANCODE_RETURN, vk::Return, "RETURN"},
    {SDL_SCANCODE_KP_ENTER, vk::Return, nullptr},
    {SDL_SCANCODE_RETURN2, vk::Return, nullptr},
    {SDL_SCANCODE_UNKNOWN, vk::Shift, "SHIFT"},
    {SDL_SCANCODE_UNKNOWN, vk::Control, "CONTROL"},
    {SDL_SCANCODE_UNKNOWN, vk::Menu, "MENU"},
    {SDL_SCANCODE_PAUSE, vk::Pause, "PAUSE"},
    {SDL_SCANCODE_CAPSLOCK, vk::Capital, "CAPITAL"},
    {SDL_SCANCODE_ESCAPE, vk::Escape, "ESCAPE"},
    {SDL_SCANCODE_SPACE, vk::Space, "SPACE"},
    {SDL_SCANCODE_PAGEUP, vk::Prior, "PRIOR"},
    {SDL_SCANCODE_PAGEDOWN, vk::Next, "NEXT"},
    {SDL_SCANCODE_END, vk::End, "END"},
    {SDL_SCANCODE_HOME, vk::Home, "HOME"},
    {SDL_SCANCODE_LEFT, vk::Left, "LEFT"},
    {SDL_SCANCODE_UP, vk::Up, "UP"},
    {SDL_SCANCODE_RIGHT, vk::Right, "RIGHT"},
    {SDL_SCANCODE_DOWN, vk::Down, "DOWN"},
    {SDL_SCANCODE_SELECT, vk::Select, "SELECT"},
    {SDL_SCANCODE_UNKNOWN, vk::Print, "PRINT"},
    {SDL_SCANCODE_EXECUTE, vk::Execute, "EXECUTE"},
    {SDL_SCANCODE_PRINTSCREEN, vk::Snapshot, "SNAPSHOT"},
    {SDL_SCANCODE_SYSREQ, vk::Snapshot, nullptr},
    {SDL_SCANCODE_INSERT, vk::Insert, "INSERT"},
    {SDL_SCANCODE_DELETE, vk::Delete, "DELETE"},
    {SDL_SCANCODE_HELP, vk::Help, "HELP"},
    {SDL_SCANCODE_0, vk::Key0 + 0, "0"},
    {SDL_SCANCODE_1, vk::Key0 + 1, "1"},
    {SDL_SCANCODE_2, vk::Key0 + 2, "2"},
    {SDL_SCANCODE_3, vk::Key0 + 3, "3"},
    {SDL_SCANCODE_4, vk::Key0 + 4, "4"},
    {SDL_SCANCODE_5, vk::Key0 + 5, "5"},
    {SDL_SCANCODE_6, vk::Key0 + 6, "6"},
    {SDL_SCANCODE_7, vk::Key0 + 7, "7"},
    {SDL_SCANCODE_8, vk::Key0 + 8, "8"},
    {SDL_SCANCODE_9, vk::Key0 + 9, "9"},
    {SDL_SCANCODE_A, 'A', "A"}, {SDL_SCANCODE_B, 'B', "B"}, {SDL_SCANCODE_C, 'C', "C"},
    {SDL_SCANCODE_D, 'D', "D"}, {SDL_SCANCODE_E, 'E', "E"}, {SDL_SCANCODE_F, 'F', "F"},
    {SDL_SCANCODE_G, 'G', "G"}, {SDL_SCANCODE_H, 'H', "H"}, {SDL_SCANCODE_I, 'I', "I"},
    {SDL_SCANCODE_J, 'J', "J"}, {SDL_SCANCODE_K, 'K', "K"}, {SDL_SCANCODE_L, 'L', "L"},
    {SDL_SCANCODE_M, 'M', "M"}, {SDL_SCANCODE_N, 'N', "N"}, {SDL_SCANCODE_O, 'O', "O"},
    {SDL_SCANCODE_P, 'P', "P"}, {SDL_SCANCODE_Q, 'Q', "Q"}, {SDL_SCANCODE_R, 'R', "R"},
    {SDL_SCANCODE_S, 'S', "S"}, {SDL_SCANCODE_T, 'T', "T"}, {SDL_SCANCODE_U, 'U', "U"},
    {SDL_SCANCODE_V, 'V', "V"}, {SDL_SCANCODE_W, 'W', "W"}, {SDL_SCANCODE_X, 'X', "X"},
    {SDL_SCANCODE_Y, 'Y', "Y"}, {SDL_SCANCODE_Z, 'Z', "Z"},
    {SDL_SCANCODE_LGUI, vk::LWin, "LWIN"},
    {SDL_SCANCODE_RGUI, vk::RWin, "RWIN"},
    {SDL_SCANCODE_APPLICATION, vk::Apps, "APPS"},
    {SDL_SCANCODE_MENU, vk::Apps, nullptr},
    {SDL_SCANCODE_SLEEP, vk::Sleep, "SLEEP"},
    {SDL_SCANCODE_KP_0, vk::Numpad0 + 0, "NUMPAD0"},
    {SDL_SCANCODE_KP_1, vk::Numpad0 + 1, "NUMPAD1"},
    {SDL_SCANCODE_KP_2, vk::Numpad0 + 2, "NUMPAD2"},
    {SDL_SCANCODE_KP_3, vk::Numpad0 + 3, "NUMPAD3"},
    {SDL_SCANCODE_KP_4, vk::Numpad0 + 4, "NUMPAD4"},
    {SDL_SCANCODE_KP_5, vk::Numpad0 + 5, "NUMPAD5"},
    {SDL_SCANCODE_KP_6, vk::Numpad0 + 6, "NUMPAD6"},
    {SDL_SCANCODE_KP_7, vk::Numpad0 + 7, "NUMPAD7"},
    {SDL_SCANCODE_KP_8, vk::Numpad0 + 8, "NUMPAD8"},
    {SDL_SCANCODE_KP_9, vk::Numpad0 + 9, "NUMPAD9"},
    {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply, "MULTIPLY"},
    {SDL_SCANCODE_KP_PLUS, vk::Add, "ADD"},
    {SDL_SCANCODE_SEPARATOR, vk::Separator, "SEPARATOR"},
    {SDL_SCANCODE_KP_COMMA, vk::Separator, nullptr},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract, "SUBTRACT"},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal, "DECIMAL"},
    {SDL_SCANCODE_KP_DECIMAL, vk::Decimal, nullptr},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide, "DIVIDE"},
    {SDL_SCANCODE_F1, vk::F1 + 0, "F1"},
    {SDL_SCANCODE_F2, vk::F1 + 1, "F2"},
    {SDL_SCANCODE_F3, vk::F1 + 2, "F3"},
    {SDL_SCANCODE_F4, vk::F1 + 3, "F4"},
    {SDL_SCANCODE_F5, vk::F1 + 4, "F5"},
    {SDL_SCANCODE_F6, vk::F1 + 5, "F6"},
    {SDL_SCANCODE_F7, vk::F1 + 6, "F7"},
    {SDL_SCANCODE_F8, vk::F1 + 7, "F8"},
    {SDL_SCANCODE_F9, vk::F1 + 8, "F9"},
    {SDL_SCANCODE_F10, vk::F1 + 9, "F10"},
    {SDL_SCANCODE_F11, vk::F1 + 10, "F11"},
    {SDL_SCANCODE_F12, vk::F1 + 11, "F12"},
    {SDL_SCANCODE_F13, vk::F1 + 12, "F13"},
    {SDL_SCANCODE_F14, vk::F1 + 13, "F14"},
    {SDL_SCANCODE_F15, vk::F1 + 14, "F15"},
    {SDL_SCANCODE_F16, vk::F1 + 15, "F16"},
    {SDL_SCANCODE_F17, vk::F1 + 16, "F17"},
    {SDL_SCANCODE_F18, vk::F1 + 17, "F18"},
    {SDL_SCANCODE_F19, vk::F1 + 18, "F19"},
    {SDL_SCANCODE_F20, vk::F1 + 19, "F20"},
    {SDL_SCANCODE_F21, vk::F1 + 20, "F21"},
    {SDL_SCANCODE_F22, vk::F1 + 21, "F22"},
    {SDL_SCANCODE_F23, vk::F1 + 22, "F23"},
    {SDL_SCANCODE_F24, vk::F1 + 23, "F24"},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock, "NUMLOCK"},
    {SDL_SCANCODE_SCROLLLOCK, vk::Scroll, "SCROLL"},
    {SDL_SCANCODE_LSHIFT, vk::LShift, "LSHIFT"},
    {SDL_SCANCODE_RSHIFT, vk::RShift, "RSHIFT"},
    {SDL_SCANCODE_LCTRL, vk::LControl, "LCONTROL"},
    {SDL_SCANCODE_RCTRL, vk::RControl, "RCONTROL"},
    {SDL_SCANCODE_LALT, vk::LMenu, "LMENU"},
    {SDL_SCANCODE_RALT, vk::RMenu, "RMENU"},
    {SDL_SCANCODE_AC_BACK, vk::BrowserBack, "BROWSER_BACK"},
    {SDL_SCANCODE_AC_FORWARD, vk::BrowserForward, "BROWSER_FORWARD"},
    {SDL_SCANCODE_AC_REFRESH, vk::BrowserRefresh, "BROWSER_REFRESH"},
    {SDL_SCANCODE_AC_STOP, vk::BrowserStop, "BROWSER_STOP"},
    {SDL_SCANCODE_AC_SEARCH, vk::BrowserSearch, "BROWSER_SEARCH"},
    {SDL_SCANCODE_AC_BOOKMARKS, vk::BrowserFavorites, "BROWSER_FAVORITES"},
    {SDL_SCANCODE_AC_HOME, vk::BrowserHome, "BROWSER_HOME"},
    {SDL_SCANCODE_MUTE, vk::VolumeMute, "VOLUME_MUTE"},
    {SDL_SCANCODE_AUDIOMUTE, vk::VolumeMute, nullptr},
    {SDL_SCANCODE_VOLUMEDOWN, vk::VolumeDown, "VOLUME_DOWN"},
    {SDL_SCANCODE_VOLUMEUP, vk::VolumeUp, "VOLUME_UP"},
    {SDL_SCANCODE_AUDIONEXT, vk::MediaNextTrack, "MEDIA_NEXT_TRACK"},
    {SDL_SCANCODE_AUDIOPREV, vk::MediaPrevTrack, "MEDIA_PREV_TRACK"},
    {SDL_SCANCODE_AUDIOSTOP, vk::MediaStop, "MEDIA_STOP"},
    {SDL_SCANCODE_AUDIOPLAY, vk::MediaPlayPause, "MEDIA_PLAY_PAUSE"},
    {SDL_SCANCODE_MAIL, vk::LaunchMail, "LAUNCH_MAIL"},
    {SDL_SCANCODE_MEDIASELECT, vk::LaunchMediaSelect, "LAUNCH_MEDIA_SELECT"},
    {SDL_SCANCODE_COMPUTER, vk::LaunchApp1, "LAUNCH_APP1"},
    {SDL_SCANCODE_CALCULATOR, vk::LaunchApp2, "LAUNCH_APP2"},
    {SDL_SCANCODE_SEMICOLON, vk::Oem1, "OEM_1"},
    {SDL_SCANCODE_EQUALS, vk::OemPlus, "OEM_PLUS"},
    {SDL_SCANCODE_COMMA, vk::OemComma, "OEM_COMMA"},
    {SDL_SCANCODE_MINUS, vk::OemMinus, "OEM_MINUS"},
    {SDL_SCANCODE_PERIOD, vk::OemPeriod, "OEM_PERIOD"},
    {SDL_SCANCODE_SLASH, vk::Oem2, "OEM_2"},
    {SDL_SCANCODE_GRAVE, vk::Oem3, "OEM_3"},
    {SDL_SCANCODE_LEFTBRACKET, vk::Oem4, "OEM_4"},
    {SDL_SCANCODE_BACKSLASH, vk::Oem5, "OEM_5"},
    {SDL_SCANCODE_NONUSHASH, vk::Oem5, nullptr},
    {SDL_SCANCODE_RIGHTBRACKET, vk::Oem6, "OEM_6"},
    {SDL_SCANCODE_APOSTROPHE, vk::Oem7, "OEM_7"},
    {SDL_SCANCODE_UNKNOWN, vk::Oem8, "OEM_8"},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::Oem102, "OEM_102"},
    {SDL_SCANCODE_UNKNOWN, vk::Play, "PLAY"},
    {SDL_SCANCODE_UNKNOWN, vk::Zoom, "ZOOM"},
};

// An extra spelling accepted by vkFromName. vkName takes its names from kKeys alone, so an alias
// is never given back: ESC is read, ESCAPE is returned.
struct Alias {
  const char* name;
  int vk;
};

constexpr Alias kAliases[] = {
    {"ENTER", vk::Return}, {"ESC", vk::Escape}, {"BACKSPACE", vk::Back},
    {"CTRL", vk::Control}, {"ALT", vk::Menu}, {"LCTRL", vk::LControl},
    {"RCTRL", vk::RControl}, {"LALT", vk::LMenu}, {"RALT", vk::RMenu},
    {"PAGEUP", vk::Prior}, {"PGUP", vk::Prior}, {"PAGEDOWN", vk::Next},
    {"PGDN", vk::Next}, {"DEL", vk::Delete}, {"INS", vk::Insert},
    {"CAPSLOCK", vk::Capital}, {"SCROLLLOCK", vk::Scroll}, {"PRINTSCREEN", vk::Snapshot},
    {"BREAK", vk::Pause},
};

// Keys named by the character they type (US layout, unshifted).
constexpr Alias kPunctuation[] = {
    {";", vk::Oem1}, {"=", vk::OemPlus}, {",", vk::OemComma}, {"-", vk::OemMinus},
    {".", vk::OemPeriod}, {"/", vk::Oem2}, {"`", vk::Oem3}, {"[", vk::Oem4},
    {"\\", vk::Oem5}, {"]", vk::Oem6}, {"'", vk::Oem7},
};

// Scancodes run up to SDL_NUM_SCANCODES; a flat array gives the per-event look-up for free.
constexpr auto kByScancode = [] {
  // Starts zeroed, and 0 keeps meaning that a scancode has no virtual key.
  std::array<unsigned char, SDL_NUM_SCANCODES> table{};
  // Entries without a scancode are left out, as they would all land on index 0. The test for 0
  // lets the first entry win if a scancode were listed twice.
  for (const KeyEntry& key : kKeys)
    if (key.scancode != SDL_SCANCODE_UNKNOWN && table[key.scancode] == 0)
      table[key.scancode] = static_cast<unsigned char>(key.vk);
  return table;
}();

// Skips entries without a name, so a second key for a code cannot hide the named one. Returns null
// for a code that has no named entry.
const KeyEntry* findNamedEntry(int code) {
  for (const KeyEntry& key : kKeys)
    if (key.vk == code && key.name) return &key;
  return nullptr;
}

// Lengths are compared first, so the loop can index both views. The casts matter because toupper
// is undefined for negative char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Reads a whole string as decimal or 0x hex and gives 0 for anything that is not a code: 0x1B
// gives 27, 65 gives 65, while 300 and 12x give 0.
int parseCode(std::string_view text) {
  int base = 10;
  // A bare 0x is too short for the prefix to be cut; it is read as decimal, stops at the x and
  // fails.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  int value = 0;
  // from_chars works within the view's bounds and needs no terminating zero. It takes a minus
  // sign, so negative values are ruled out below.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value > 0 && value <= 0xFF ? value : 0;
}

} // namespace

// Modifier keys come out with their side, such as LShift for the left Shift; vkGeneric removes it.
// The keypad's Enter and the main one can no longer be told apart afterwards.
int vkFromScancode(SDL_Scancode scancode) {
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return 0;
  return kByScancode[scancode];
}

SDL_Scancode scancodeFromVk(int code) {
  // The sideless modifiers have no scancode in kKeys, so without these cases they would end as
  // unknown; the left key stands for both.
  switch (code) {
    case vk::Shift: return SDL_SCANCODE_LSHIFT;
    case vk::Control: return SDL_SCANCODE_LCTRL;
    case vk::Menu: return SDL_SCANCODE_LALT;
    default: break;
  }
  // Entries without a scancode are passed over, so mouse buttons give unknown. With several keys
  // for a code the first counts: VolumeMute gives MUTE, not AUDIOMUTE.
  for (const KeyEntry& key : kKeys)
    if (key.vk == code && key.scancode != SDL_SCANCODE_UNKNOWN) return key.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

// Folds left and right modifiers into one code, so a caller can test for Shift without asking
// which side. Other codes, valid or not, come back unchanged.
int vkGeneric(int code) {
  switch (code) {
    case vk::LShift:
    case vk::RShift: return vk::Shift;
    case vk::LControl:
    case vk::RControl: return vk::Control;
    case vk::LMenu:
    case vk::RMenu: return vk::Menu;
    default: return code;
  }
}

int vkFromName(std::string_view name) {
  if (name.empty()) return 0;
  // One character means a key, not a number: 5 gives the code of the digit key, 0x35, whereas 05
  // goes to parseCode and gives 5.
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Letters and digits use their upper-case ASCII value as code, so a and A are the same key.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    for (const Alias& alias : kPunctuation)
      if (alias.name[0] == c) return alias.vk;
    return 0;
  }
  // No longer name in the tables begins with a digit, so such text can only be a number.
  if (name[0] >= '0' && name[0] <= '9') return parseCode(name);
  // Requires something after the prefix, so VK_ alone stays whole and matches nothing. Numbers are
  // tested before this, so VK_65 is not read as 65.
  if (name.size() > 3 && equalsIgnoreCase(name.substr(0, 3), "VK_")) name.remove_prefix(3);
  for (const KeyEntry& key : kKeys)
    if (key.name && equalsIgnoreCase(name, key.name)) return key.vk;
  for (const Alias& alias : kAliases)
    if (equalsIgnoreCase(name, alias.name)) return alias.vk;
  // A single character left after the prefix that neither table has, such as the semicolon in
  // VK_;, goes through the one-character branch, where the recursion ends.
  return name.size() == 1 ? vkFromName(name) : 0; // "VK_A"
}

// Gives the name from the first named entry, so Menu is MENU rather than ALT. The view points into
// a string literal and stays valid for good; it is empty for codes without a name.
std::string_view vkName(int code) {
  const KeyEntry* key = findNamedEntry(code);
  return key ? std::string_view(key->name) : std::string_view();
}

} // namespace kit
