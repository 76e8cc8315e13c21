#pragma once
// Windows virtual-key codes, the key numbering every program of the project uses, and their
// mapping from SDL scancodes. Scancodes are the physical keys, so the letters follow the US
// layout whatever the keyboard layout is, as virtual keys of the letters do on Windows.

#include <SDL_scancode.h>

#include <string_view>

namespace kit {

namespace vk {
inline constexpr int LButton = 0x01, RButton = 0x02, Cancel = 0x03, MButton = 0x04;
inline constexpr int XButton1 = 0x05, XButton2 = 0x06;
inline constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D;
inline constexpr int Shift = 0x10, Control = 0x11, Menu = 0x12, Pause = 0x13, Capital = 0x14;
inline constexpr int Escape = 0x1B, Space = 0x20;
inline constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
inline constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
inline constexpr int Select = 0x29, Print = 0x2A, Execute = 0x2B, Snapshot = 0x2C;
inline constexpr int Insert = 0x2D, Delete = 0x2E, Help = 0x2F;
inline constexpr int Key0 = 0x30; // '0'..'9' are 0x30..0x39
inline constexpr int KeyA = 0x41; // 'A'..'Z' are 0x41..0x5A
inline constexpr int LWin = 0x5B, RWin = 0x5C, Apps = 0x5D, Sleep = 0x5F;
inline constexpr int Numpad0 = 0x60; // ..Numpad9 = 0x69
inline constexpr int Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D;
inline constexpr int Decimal = 0x6E, Divide = 0x6F;
inline constexpr int F1 = 0x70; // ..F24 = 0x87
inline constexpr int NumLock = 0x90, Scroll = 0x91;
inline constexpr int LShift = 0xA0, RShift = 0xA1, LControl = 0xA2, RControl = 0xA3;
inline constexpr int LMenu = 0xA4, RMenu = 0xA5;
inline constexpr int BrowserBack = 0xA6, BrowserForward = 0xA7, BrowserRefresh = 0xA8;
inline constexpr int BrowserStop = 0xA9, BrowserSearch = 0xAA, BrowserFavorites = 0xAB;
inline constexpr int BrowserHome = 0xAC;
inline constexpr int VolumeMute = 0xAD, VolumeDown = 0xAE, VolumeUp = 0xAF;
inline constexpr int MediaNextTrack = 0xB0, MediaPrevTrack = 0xB1, MediaStop = 0xB2;
inline constexpr int MediaPlayPause = 0xB3, LaunchMail = 0xB4, LaunchMediaSelect = 0xB5;
inline constexpr int LaunchApp1 = 0xB6, LaunchApp2 = 0xB7;
inline constexpr int Oem1 = 0xBA;      // ;:
inline constexpr int OemPlus = 0xBB;   // =+
inline constexpr int OemComma = 0xBC;  // ,<
inline constexpr int OemMinus = 0xBD;  // -_
inline constexpr int OemPeriod = 0xBE; // .>
inline constexpr int Oem2 = 0xBF;      // /?
inline constexpr int Oem3 = 0xC0;      // `~
inline constexpr int Oem4 = 0xDB;      // [{
inline constexpr int Oem5 = 0xDC;      // \|
inline constexpr int Oem6 = 0xDD;      // ]}
inline constexpr int Oem7 = 0xDE;      // '"
inline constexpr int Oem8 = 0xDF;
inline constexpr int Oem102 = 0xE2;    // the extra key of ISO keyboards
inline constexpr int Play = 0xFA, Zoom = 0xFB;

constexpr int digit(int d) { return Key0 + d; }
constexpr int letter(char upper) { return KeyA + (upper - 'A'); }
constexpr int f(int n) { return F1 + n - 1; }
constexpr int numpad(int d) { return Numpad0 + d; }
} // namespace vk

// The virtual key of a physical key; 0 when it has none. Left and right modifiers give their
// own codes (vk::LShift, vk::RControl...); the keypad's Enter gives vk::Return.
int vkFromScancode(SDL_Scancode scancode);

// The physical key of a virtual key (for the left/right pair of a generic modifier, the left
// one); SDL_SCANCODE_UNKNOWN when no key makes it (mouse buttons, unknown codes).
SDL_Scancode scancodeFromVk(int vk);

// The code Windows reports in key messages: vk::Shift, vk::Control or vk::Menu for either
// side of a modifier, every other code unchanged.
int vkGeneric(int vk);

// A key by name, case-insensitive: the Windows names with or without "VK_" ("LEFT", "RETURN",
// "ESCAPE", "F1", "NUMPAD5", "OEM_COMMA", "LSHIFT"...), common aliases ("ENTER", "ESC",
// "BACKSPACE", "CTRL", "ALT", "PAGEUP", "DEL"...), one character for the letter, digit or
// punctuation key that types it ("A", "7", ";", "/"), or a number of two or more characters
// ("0x25", "37", "065") as the code itself. 0 when the name means nothing.
int vkFromName(std::string_view name);

// The main name of a code ("LEFT", "A", "F1"...), empty for an unknown code.
std::string_view vkName(int vk);

} // namespace kit
