/*
 * Checks the conversions between SDL scancodes, Windows virtual-key codes and key names. Tables
 * pin down exact codes, while loops over the whole range check that a code survives the trip to a
 * scancode or a name and back. A failed conversion gives 0 for a code, SDL_SCANCODE_UNKNOWN for a
 * scancode and empty text for a name.
 */
#include <kit/vkeys.h>

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
  SDL_Scancode scancode;
  int vk;
};

TEST(VirtualKeys, ScancodesMapToWindowsCodes) {
  // Left and right modifiers have codes of their own, 0xA0 to 0xA5, but Return and the keypad's
  // Enter share 0x0D, so the mapping cannot be inverted one to one.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 0x41},          {SDL_SCANCODE_Z, 0x5A},        {SDL_SCANCODE_0, 0x30},
      {SDL_SCANCODE_9, 0x39},          {SDL_SCANCODE_F1, 0x70},       {SDL_SCANCODE_F12, 0x7B},
      {SDL_SCANCODE_F24, 0x87},        {SDL_SCANCODE_LEFT, 0x25},     {SDL_SCANCODE_UP, 0x26},
      {SDL_SCANCODE_RIGHT, 0x27},      {SDL_SCANCODE_DOWN, 0x28},     {SDL_SCANCODE_ESCAPE, 0x1B},
      {SDL_SCANCODE_TAB, 0x09},        {SDL_SCANCODE_RETURN, 0x0D},   {SDL_SCANCODE_KP_ENTER, 0x0D},
      {SDL_SCANCODE_SPACE, 0x20},      {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_DELETE, 0x2E},
      {SDL_SCANCODE_INSERT, 0x2D},     {SDL_SCANCODE_HOME, 0x24},     {SDL_SCANCODE_END, 0x23},
      {SDL_SCANCODE_PAGEUP, 0x21},     {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_LSHIFT, 0xA0},
      {SDL_SCANCODE_RSHIFT, 0xA1},     {SDL_SCANCODE_LCTRL, 0xA2},    {SDL_SCANCODE_RCTRL, 0xA3},
      {SDL_SCANCODE_LALT, 0xA4},       {SDL_SCANCODE_RALT, 0xA5},     {SDL_SCANCODE_KP_0, 0x60},
      {SDL_SCANCODE_KP_9, 0x69},       {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B},
      {SDL_SCANCODE_KP_MINUS, 0x6D},   {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
      {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_EQUALS, 0xBB},   {SDL_SCANCODE_COMMA, 0xBC},
      {SDL_SCANCODE_MINUS, 0xBD},      {SDL_SCANCODE_PERIOD, 0xBE},   {SDL_SCANCODE_SLASH, 0xBF},
      {SDL_SCANCODE_GRAVE, 0xC0},      {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC},
      {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_CAPSLOCK, 0x14},
      {SDL_SCANCODE_PAUSE, 0x13},      {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
      {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_LGUI, 0x5B},     {SDL_SCANCODE_APPLICATION, 0x5D},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(kit::vkFromScancode(c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
}

TEST(VirtualKeys, UnmappedAndOutOfRangeScancodesGiveZero) {
  EXPECT_EQ(kit::vkFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(kit::vkFromScancode(SDL_SCANCODE_KP_MEMADD), 0);
  // Values outside the enum on either side must give 0 too, not be taken as a position in a table.
  EXPECT_EQ(kit::vkFromScancode(static_cast<SDL_Scancode>(-5)), 0);
  EXPECT_EQ(kit::vkFromScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 3)), 0);
}

TEST(VirtualKeys, EveryMappedScancodeRoundTripsToAKeyOfTheSameCode) {
  for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
    int code = kit::vkFromScancode(static_cast<SDL_Scancode>(sc));
    if (code == 0) continue;
    // The scancode may differ from the one started with: keypad Enter gives 0x0D, which leads back
    // to the main Return. That is why the codes are compared and not the scancodes.
    SDL_Scancode back = kit::scancodeFromVk(code);
    ASSERT_NE(back, SDL_SCANCODE_UNKNOWN) << sc;
    EXPECT_EQ(kit::vkFromScancode(back), code) << sc;
  }
  EXPECT_EQ(kit::scancodeFromVk(kit::vk::Return), SDL_SCANCODE_RETURN);
  // The generic code stands for two keys, and the left one is chosen.
  EXPECT_EQ(kit::scancodeFromVk(kit::vk::Shift), SDL_SCANCODE_LSHIFT);
  // A mouse button has a virtual-key code but no key on the keyboard.
  EXPECT_EQ(kit::scancodeFromVk(kit::vk::LButton), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(kit::scancodeFromVk(0x1234), SDL_SCANCODE_UNKNOWN);
}

TEST(VirtualKeys, GenericModifierCodes) {
  // The sided codes fold into one, so 0xA0 and 0xA1 both become 0x10; codes without sides pass
  // through unchanged.
  EXPECT_EQ(kit::vkGeneric(kit::vk::LShift), kit::vk::Shift);
  EXPECT_EQ(kit::vkGeneric(kit::vk::RShift), kit::vk::Shift);
  EXPECT_EQ(kit::vkGeneric(kit::vk::LControl), kit::vk::Control);
  EXPECT_EQ(kit::vkGeneric(kit::vk::RControl), kit::vk::Control);
  EXPECT_EQ(kit::vkGeneric(kit::vk::LMenu), kit::vk::Menu);
  EXPECT_EQ(kit::vkGeneric(kit::vk::RMenu), kit::vk::Menu);
  EXPECT_EQ(kit::vkGeneric(kit::vk::Left), kit::vk::Left);
  EXPECT_EQ(kit::vkGeneric('A'), 'A');
}

TEST(VirtualKeys, Names) {
  // Letter case and a VK_ prefix do not matter. A single digit names its key, so "7" is 0x37,
  // while longer digit strings are decimal codes: "37" is 37, and "065" is 65, not octal.
  // Hexadecimal needs 0x and at least one digit. Values above a byte, trailing letters and unknown
  // names give 0.
  const std::pair<const char*, int> cases[] = {
      {"LEFT", 0x25},   {"left", 0x25},    {"VK_LEFT", 0x25}, {"A", 0x41},       {"a", 0x41},
      {"VK_A", 0x41},   {"7", 0x37},       {"F1", 0x70},      {"f24", 0x87},     {"RETURN", 0x0D},
      {"ENTER", 0x0D},  {"SPACE", 0x20},   {"ESCAPE", 0x1B},  {"Esc", 0x1B},     {"BACKSPACE", 0x08},
      {"CTRL", 0x11},   {"LSHIFT", 0xA0},  {"NUMPAD5", 0x65}, {"OEM_COMMA", 0xBC}, {";", 0xBA},
      {"/", 0xBF},      {"PAGEDOWN", 0x22}, {"0x25", 0x25},   {"0X41", 0x41},    {"37", 37},
      {"065", 65},      {"", 0},           {"NOSUCHKEY", 0},  {"0x", 0},         {"0x1FF", 0},
      {"12abc", 0},     {"!", 0},          {"VK_", 0},
  };
  for (auto [name, code] : cases) EXPECT_EQ(kit::vkFromName(name), code) << name;
}

TEST(VirtualKeys, NameOfCodeReadsBack) {
  for (int code = 1; code < 0x100; ++code) {
    std::string_view name = kit::vkName(code);
    // Codes without a name are passed over; two codes sharing one name would fail here, since the
    // name can lead back to only one.
    if (!name.empty()) {
      EXPECT_EQ(kit::vkFromName(name), code) << name;
    }
  }
  EXPECT_EQ(kit::vkName(kit::vk::Left), "LEFT");
  EXPECT_EQ(kit::vkName(0x07), "");
}

} // namespace
