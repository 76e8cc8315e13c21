/*
 * Feeds hand-made SDL events to kit::Input and checks the keyboard, mouse and text state it
 * reports. A test calls beginFrame, passes events to handle one at a time, then asks for the
 * result. beginFrame starts a new frame: presses, movement and the event list start afresh, while
 * held keys, held buttons and the pointer's position carry over. No window is opened, as the
 * helpers build the events directly.
 */
#include <kit/input.h>
#include <kit/vkeys.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Only the scancode is filled in and the keycode stays zero, so the tests rest on the key's place
// and not on the keyboard layout.
SDL_Event key(bool down, SDL_Scancode scancode, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat;
  return e;
}

// A button event carries its own position, which moves the pointer as a motion event does.
SDL_Event button(bool down, int which, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(which);
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = 1;
  return e;
}

// The zeroed "which" field marks an ordinary mouse; the touch case sets it afterwards.
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return e;
}

TEST(Input, KeysAreHeldPressedAndReleasedByFrame) {
  kit::Input input;
  input.beginFrame();
  input.handle(key(true, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(input.keyDown(kit::vk::Left));
  EXPECT_TRUE(input.keyPressed(kit::vk::Left));
  input.beginFrame();
  input.handle(key(true, SDL_SCANCODE_LEFT, true)); // auto-repeat is not a new press
  EXPECT_TRUE(input.keyDown(kit::vk::Left));
  EXPECT_FALSE(input.keyPressed(kit::vk::Left));
  // The first press belonged to the frame before, so only the repeat is listed.
  ASSERT_EQ(input.events().size(), 1u);
  EXPECT_TRUE(input.events()[0].repeat);
  input.beginFrame();
  input.handle(key(false, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(input.keyDown(kit::vk::Left));
  EXPECT_TRUE(input.keyReleased(kit::vk::Left));
  // A tap inside one frame is both pressed and released, and not held.
  input.beginFrame();
  input.handle(key(true, SDL_SCANCODE_SPACE));
  input.handle(key(false, SDL_SCANCODE_SPACE));
  EXPECT_TRUE(input.keyPressed(kit::vk::Space));
  EXPECT_TRUE(input.keyReleased(kit::vk::Space));
  EXPECT_FALSE(input.keyDown(kit::vk::Space));
  // Codes that are zero, negative or beyond the key range answer false instead of reading outside
  // the table.
  EXPECT_FALSE(input.keyDown(0));
  EXPECT_FALSE(input.keyDown(-3));
  EXPECT_FALSE(input.keyDown(1000));
}

TEST(Input, ModifiersAreHeldUnderBothCodes) {
  kit::Input input;
  input.beginFrame();
  input.handle(key(true, SDL_SCANCODE_LSHIFT));
  input.handle(key(true, SDL_SCANCODE_RSHIFT));
  EXPECT_TRUE(input.keyDown(kit::vk::LShift));
  EXPECT_TRUE(input.keyDown(kit::vk::RShift));
  EXPECT_TRUE(input.shift());
  ASSERT_EQ(input.events().size(), 2u);
  // An event gives the common code in vk and the side in vkSided, so a caller can use whichever it
  // needs.
  EXPECT_EQ(input.events()[0].vk, kit::vk::Shift);
  EXPECT_EQ(input.events()[0].vkSided, kit::vk::LShift);
  input.handle(key(false, SDL_SCANCODE_LSHIFT));
  EXPECT_TRUE(input.shift()); // the right one is still down
  EXPECT_FALSE(input.keyReleased(kit::vk::Shift));
  input.handle(key(false, SDL_SCANCODE_RSHIFT));
  EXPECT_FALSE(input.shift());
  EXPECT_TRUE(input.keyReleased(kit::vk::Shift));
  input.handle(key(true, SDL_SCANCODE_RCTRL));
  input.handle(key(true, SDL_SCANCODE_LALT));
  EXPECT_TRUE(input.control());
  EXPECT_TRUE(input.alt());
  // KMOD_CTRL and KMOD_ALT hold the bits of both sides, so one held side reports the whole pair.
  EXPECT_EQ(input.heldMods(), KMOD_CTRL | KMOD_ALT);
}

TEST(Input, MouseButtonsPositionAndWheel) {
  kit::Input input;
  input.beginFrame();
  input.handle(motion(10, 20));
  input.handle(button(true, SDL_BUTTON_RIGHT, 15, 25));
  EXPECT_EQ(input.mouseX(), 15);
  EXPECT_EQ(input.mouseY(), 25);
  // The motion adds 10 and the button's position 5 more, counted from a start at 0.
  EXPECT_EQ(input.mouseDeltaX(), 15);
  EXPECT_TRUE(input.mouseDown(kit::MouseButton::Right));
  EXPECT_TRUE(input.mousePressed(kit::MouseButton::Right));
  EXPECT_FALSE(input.mouseDown(kit::MouseButton::Left));
  input.beginFrame();
  EXPECT_EQ(input.mouseDeltaX(), 0);
  EXPECT_TRUE(input.mouseDown(kit::MouseButton::Right));
  EXPECT_FALSE(input.mousePressed(kit::MouseButton::Right));
  input.handle(button(false, SDL_BUTTON_RIGHT, 15, 25));
  EXPECT_TRUE(input.mouseReleased(kit::MouseButton::Right));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  input.handle(wheel);
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input.handle(wheel);
  // A flipped wheel counts with its sign turned: 1 - 2 = -1.
  EXPECT_EQ(input.wheelY(), -1);
  SDL_Event touch = motion(300, 300);
  touch.motion.which = SDL_TOUCH_MOUSEID;
  // Mouse events that SDL makes from touches are turned down, and the pointer stays where it was.
  EXPECT_FALSE(input.handle(touch));
  EXPECT_EQ(input.mouseX(), 15);
}

// A script may put the pointer and the wheel at either end of int's range: the frame's sums
// stop at the ends (they overflowed).
TEST(Input, ExtremePositionsAndWheelStepsStopAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  kit::Input input;
  input.beginFrame();
  input.handle(motion(kMax, kMin));
  // This step spans 4294967295, more than int holds. Clamping the step before adding it would
  // leave kMax - 1 in the end, so only the sum may be clamped: kMax, then kMin, then kMax again.
  input.handle(motion(kMin, kMax));
  input.handle(motion(kMax, kMin));
  EXPECT_EQ(input.mouseX(), kMax);
  EXPECT_EQ(input.mouseDeltaX(), kMax);
  EXPECT_EQ(input.mouseDeltaY(), kMin);
  input.beginFrame();
  input.handle(button(true, SDL_BUTTON_LEFT, kMin, kMax));
  // The pointer was left at kMax, so the true movement is -4294967295 and stops at kMin.
  EXPECT_EQ(input.mouseDeltaX(), kMin);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Turning the sign of kMin gives 2147483648, one more than kMax, so even a single step needs the
  // clamp.
  wheel.wheel.x = kMin;
  wheel.wheel.y = kMax;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input.handle(wheel);
  input.handle(wheel);
  EXPECT_EQ(input.wheelX(), kMax);
  EXPECT_EQ(input.wheelY(), kMin);
  ASSERT_FALSE(input.events().empty());
  // The event's own step is clamped too, not just the frame's sum.
  EXPECT_EQ(input.events().back().wheelX, kMax);
}

TEST(Input, TypedTextInUnicodeAndInTheCodePage) {
  kit::Input input(1251);
  input.beginFrame();
  std::vector<kit::InputEvent> seen;
  input.onEvent = [&](const kit::InputEvent& e) { seen.push_back(e); };
  input.handle(text("Жa"));
  input.handle(text("é€"));
  EXPECT_EQ(input.text(), U"Жaé€");
  EXPECT_EQ(input.textUtf8(), "Жaé€");
  // A character without a byte in the code page is left out, with no substitute put in its place.
  EXPECT_EQ(input.textBytes(), "\xc6" "a\x88"); // é is not in 1251
  // Each character gets an event of its own, so two SDL events of two characters make four.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, kit::InputEvent::Type::Char);
  EXPECT_EQ(seen[0].ch, U'Ж');
  EXPECT_EQ(seen[0].byte, 0xC6);
  EXPECT_EQ(seen[2].byte, -1);
  input.setCodepage(1252);
  // The bytes are made anew from the frame's Unicode text, so changing the code page also affects
  // what was typed before: now Ж drops out and é appears.
  EXPECT_EQ(input.textBytes(), "a\xe9\x80");
  input.setCodepage(65001);
  EXPECT_EQ(input.textBytes(), "Жaé€");
  input.setCodepage(437); // unknown: Western
  EXPECT_EQ(input.codepage(), 1252);
}

TEST(Input, LosingFocusReleasesEverything) {
  kit::Input input;
  input.beginFrame();
  input.handle(key(true, SDL_SCANCODE_A));
  input.handle(button(true, SDL_BUTTON_LEFT, 1, 1));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The releases may go to another window, so a key not let go here could stay held for good.
  input.handle(focus);
  EXPECT_FALSE(input.keyDown('A'));
  EXPECT_FALSE(input.mouseDown(kit::MouseButton::Left));
}

} // namespace
