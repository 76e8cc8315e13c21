// The start-up dialog's settings record: options and ticks in, the player's choices out,
// driven by events as the dialog's window would get them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <vsk/vsk.h>

#include "services/about.h"
#include "services/dialog.h"
#include "ui/custom_ui.h"
#include "ui/ui_controls.h"

#include "dialog_test_support.h"

using namespace vsk;
using namespace dialogtest;

namespace {

const std::vector<Resolution> kModes = {{640, 480}, {800, 600}, {1024, 768}};

// Width and height start at 320 and 200, which match no entry of kModes, so a test can tell an
// untouched resolution from a chosen one.
vskGameSettings record(uint32_t size, uint8_t offered, uint8_t ticked) {
  vskGameSettings s{};
  s.size = size;
  s.width = 320;
  s.height = 200;
  s.offered = offered;
  s.ticked = ticked;
  return s;
}

void clickAt(StartupDialog& d, int x, int y) {
  for (const SDL_Event& e : click(x, y))
    d.handle(e);
}

// The default of 3 pixels from the left edge lands on the box of an option; the buttons are
// clicked 10 pixels in.
void clickOn(StartupDialog& d, int id, int dx = 3) {
  SDL_Rect r = d.rect(id);
  clickAt(d, r.x + dx, r.y + r.h / 2);
}

int32_t valueOf(const StartupDialog& d, int id) { return vskUiGetValue(d.control(id), 0); }

TEST(StartupDialog, OffersAndTicksComeFromTheRecord) {
  struct Case {
    uint32_t size;
    uint8_t offered, ticked;
    bool resolution, doubleSize, fullScreen, music, soundFx; // offered
    int32_t dbl, full, mus, fx;                               // ticked
  } cases[] = {
      {20, 0x1F, 0x06, true, true, true, true, true, 1, 1, 0, 0},
      {4, 0x1F, 0x06, false, false, false, false, false, 0, 0, 0, 0},
      {20, 0x09, 0x18, true, false, false, false, true, 0, 0, 1, 1},
      {18, 0x10, 0xFF, false, false, false, true, false, 0, 0, 0, 0}, // byte 18 not read
  };
  // The record's size decides which fields count. At 4 neither options nor ticks are read, at 18
  // the offered bits are but the ticks are not, and at 20 both are.
  for (const Case& c : cases) {
    vskGameSettings s = record(c.size, c.offered, c.ticked);
    StartupDialog d(&s, kModes);
    SCOPED_TRACE(testing::Message() << "size " << c.size << " offered " << int(c.offered));
    EXPECT_EQ(d.enabled(kDlgResolution), c.resolution);
    EXPECT_EQ(d.enabled(kDlgDoubleSize), c.doubleSize);
    EXPECT_EQ(d.enabled(kDlgFullScreen), c.fullScreen);
    EXPECT_EQ(d.enabled(kDlgMusic), c.music);
    EXPECT_EQ(d.enabled(kDlgSoundFx), c.soundFx);
    // A tick shows even where its option is greyed: offered 0x09 with ticked 0x18 leaves music
    // disabled, yet its value is 1.
    EXPECT_EQ(valueOf(d, kDlgDoubleSize), c.dbl);
    EXPECT_EQ(valueOf(d, kDlgFullScreen), c.full);
    EXPECT_EQ(valueOf(d, kDlgMusic), c.mus);
    EXPECT_EQ(valueOf(d, kDlgSoundFx), c.fx);
    EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Open);
  }
}

TEST(StartupDialog, ChoicesGoBackIntoTheRecordOnStart) {
  vskGameSettings s = record(20, 0x1F, 0x06);
  s.ticked |= 0x80; // a bit of the host's own, kept
  StartupDialog d(&s, kModes);
  clickOn(d, kDlgFullScreen); // untick
  clickOn(d, kDlgMusic);      // tick
  // Open the resolution list on its arrow and pick the third mode.
  SDL_Rect list = d.rect(kDlgResolution);
  // Four pixels in from the right edge is on the arrow, which opens the list.
  clickAt(d, list.x + list.w - 4, list.y + list.h / 2);
  auto* popUp = lookUpAs<TUiCombo>(d.control(kDlgResolution))->FList;
  ASSERT_TRUE(popUp->Visible());
  int32_t lh = vskGetTextHeight(ui().font, "#");
  // Rows are one text height apart, so two heights plus a half is the middle of the third row,
  // index 2, which is 1024 x 768 in kModes.
  clickAt(d, popUp->Left() + 5, popUp->Top() + 2 * lh + lh / 2);
  EXPECT_FALSE(popUp->Visible());
  EXPECT_EQ(popUp->Value(), 2);
  EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Open);
  clickOn(d, kDlgStart, 10);
  ASSERT_EQ(d.outcome(), StartupDialog::Outcome::Start);
  d.writeBack(&s);
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 768);
  // The ticks began as 0x86. Unticking full screen removes 0x04, ticking music adds 0x10, and
  // double size (0x02) and the host's 0x80 stay, giving 0x92.
  EXPECT_EQ(s.ticked, 0x80 | 0x02 | 0x10);
  EXPECT_EQ(s.offered, 0x1F);
}

TEST(StartupDialog, GreyedOptionsAreInertAndNothingGoesBackWithoutRoom) {
  // Nothing is offered, but full screen is ticked. The clicks below must change neither that tick
  // nor the empty double size box.
  vskGameSettings s = record(20, 0x00, 0x04);
  StartupDialog d(&s, kModes);
  clickOn(d, kDlgFullScreen);
  clickOn(d, kDlgDoubleSize);
  EXPECT_EQ(valueOf(d, kDlgFullScreen), 1);
  EXPECT_EQ(valueOf(d, kDlgDoubleSize), 0);
  SDL_Rect list = d.rect(kDlgResolution);
  clickAt(d, list.x + list.w - 4, list.y + list.h / 2);
  EXPECT_FALSE(lookUpAs<TUiCombo>(d.control(kDlgResolution))->FList->Visible());
  // Return starts the game with no click on the button, so the write-back can be checked with
  // every option greyed.
  d.handle(key(SDLK_RETURN, SDL_SCANCODE_RETURN));
  ASSERT_EQ(d.outcome(), StartupDialog::Outcome::Start);
  d.writeBack(&s);
  EXPECT_EQ(s.width, 320) << "a resolution the game does not offer is left alone";
  EXPECT_EQ(s.ticked, 0x04);

  // A size of 16 ends before the ticks at byte 18. The click on music therefore has nowhere to be
  // stored, and the write-back must leave the record as it was, byte for byte.
  vskGameSettings small = record(16, 0x1F, 0x00);
  StartupDialog d2(&small, kModes);
  clickOn(d2, kDlgMusic);
  clickOn(d2, kDlgStart, 10);
  vskGameSettings before = small;
  d2.writeBack(&small);
  EXPECT_EQ(std::memcmp(&before, &small, sizeof small), 0);
}

TEST(StartupDialog, ExitEscapeAndTheCloseBoxLeave) {
  // One record serves all the dialogs here and writeBack is not called, so the comparison at the
  // end shows that building and driving a dialog does not alter it.
  vskGameSettings s = record(20, 0x1F, 0);
  {
    StartupDialog d(&s, kModes);
    clickOn(d, kDlgExit, 10);
    EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Exit);
  }
  {
    StartupDialog d(&s, kModes);
    d.handle(key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Exit);
  }
  {
    StartupDialog d(&s, kModes);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    d.handle(close);
    EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Exit);
  }
  {
    // A press on Start! released elsewhere is no click.
    StartupDialog d(&s, kModes);
    SDL_Rect r = d.rect(kDlgStart);
    d.handle(mouse(SDL_MOUSEBUTTONDOWN, r.x + 5, r.y + 5));
    // The release is 30 pixels above the button's top edge, so press and release are on different
    // places and the dialog stays open.
    d.handle(mouse(SDL_MOUSEBUTTONUP, r.x + 5, r.y - 30));
    EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Open);
    d.handle(key(SDLK_SPACE, SDL_SCANCODE_SPACE)); // Start! has the focus
    EXPECT_EQ(d.outcome(), StartupDialog::Outcome::Start);
  }
  vskGameSettings untouched = record(20, 0x1F, 0);
  EXPECT_EQ(std::memcmp(&s, &untouched, sizeof s), 0);
}

TEST(StartupDialog, TabSkipsGreyedOptions) {
  vskGameSettings s = record(20, VSK_DLG_MUSIC, 0);
  StartupDialog d(&s, kModes);
  std::vector<int> order;
  // Focus starts on Start!, so the first Tab goes to Exit, the second wraps round to music, the
  // one option offered, and the next two reach Start! and Exit again.
  for (int i = 0; i < 4; ++i) {
    d.handle(key(SDLK_TAB, SDL_SCANCODE_TAB));
    for (int id : {kDlgResolution, kDlgDoubleSize, kDlgFullScreen, kDlgMusic, kDlgSoundFx, kDlgStart, kDlgExit})
      if (ui().routing.focused && ui().routing.focused->handle() == d.control(id))
        order.push_back(id);
  }
  EXPECT_EQ(order, (std::vector<int>{kDlgExit, kDlgMusic, kDlgStart, kDlgExit}));
}

TEST(StartupDialog, LeavesTheHostsControlsAlone) {
  vskUiSetDialogRect(10, 20, 300, 400);
  vskHandle mine = vskCreateUiControl(VSK_UI_EDIT, 55, "host", 0, 0, 100, 20, 1, 0);
  // The dialog rectangle starts at (10, 20), so (15, 25) is the point (5, 5) inside the edit
  // control. The click gives it the focus that must survive the dialog.
  vskUiMouseDown(15, 25);
  vskUiMouseUp(15, 25);
  ASSERT_TRUE(lookUpAs<TCustomUi>(mine)->Focus());
  vskHandle font = ui().font;
  {
    vskGameSettings s = record(20, 0x1F, 0);
    StartupDialog d(&s, kModes);
    EXPECT_EQ(vskUiGetValue(55, 1), -1) << "the dialog has a control list of its own";
    // Drawing and clicking make the dialog use its font, focus and controls, so the checks after
    // the scope test more than building and destroying it.
    vskHandle target = vskCreateSolidBuffer(d.width(), d.height());
    d.draw(target);
    clickOn(d, kDlgMusic);
    vskDeleteObject(target);
  }
  EXPECT_EQ(ui().font, font);
  // One control left means that the dialog took its own away when it went out of scope.
  ASSERT_EQ(ui().routing.controls.size(), 1u);
  EXPECT_EQ(ui().routing.focused, lookUpAs<TCustomUi>(mine));
  int32_t rect[4];
  vskUiGetDialogRect(rect);
  EXPECT_EQ(rect[0], 10);
  EXPECT_EQ(rect[3], 400);
  vskDeleteObject(mine);
}

TEST(StartupDialog, WithoutADisplayItFailsAtOnce) {
  vskGameSettings s = record(20, 0x1F, 0x06);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(vskGamePrepareDlg(&s), VSK_FALSE);
  EXPECT_EQ(vskGamePrepareDlg(nullptr), VSK_FALSE);
  // The bound is wide enough for a slow machine but still catches a call that waits for input no
  // one can give.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(s.width, 320);
}

TEST(Version, IsOnePointZeroAndTheAboutTextHasItsNineLines) {
  // This must come before aboutText(), whose sound line is expected to report OK.
  setenv("SDL_AUDIODRIVER", "dummy", 1); // a device that always opens
  EXPECT_EQ(vskVersion(), 1);
  std::string text = aboutText();
  std::vector<std::string> lines;
  size_t from = 0;
  // Each turn cuts at a CR LF pair and goes on two characters later. The text after the last pair
  // is added below, so nine lines mean eight breaks.
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Vessik");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Library version:\t1.0");
  EXPECT_EQ(lines[3], "GDI Render:\tOK");
  EXPECT_EQ(lines[4], "DirectX Render:\t-");
  EXPECT_EQ(lines[5], "OpenGL Render:\t-");
  EXPECT_TRUE(lines[6] == "GDIplus library:\tOK" || lines[6] == "GDIplus library:\t-");
  EXPECT_EQ(lines[7], "Sound Api:\tOK") << "the dummy audio driver opens";
  EXPECT_EQ(lines[8], "WinSocket Api:\tOK");
  // Starting the search at the last character tests that one alone.
  EXPECT_EQ(text.find('\n', text.size() - 1), std::string::npos) << "no break after the last";
}

TEST(Version, AboutBoxWithoutADisplayGoesToStandardError) {
  testing::internal::CaptureStderr();
  vskVersionInfo(nullptr, nullptr, nullptr, 1);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Game engine"), std::string::npos);
  EXPECT_NE(printed.find("Library version:"), std::string::npos);
  // aboutText() breaks its lines with CR LF, but the printed form must carry no carriage returns.
  EXPECT_EQ(printed.find('\r'), std::string::npos);
}

// What the started program writes to the file, once a whole line is there: the program runs on
// its own, and on a busy machine it may take a while to start.
std::string lineWrittenTo(const std::filesystem::path& file) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(file);
    // The file is opened and read afresh on each turn. While it does not exist yet the text is
    // empty and the wait goes on. At the deadline whatever was read is returned, so the caller's
    // comparison shows it.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!text.empty() && text.back() == '\n')
      break;
    SDL_Delay(10);
  }
  return text;
}

TEST(Version, HelpStartsXdgOpenWithThePageAsOneArgumentAndNoShell) {
  namespace fs = std::filesystem;
  // The process number keeps test programs that run at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("vsk-xdg-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path log = dir / "args.txt", marker = dir / "marker";
  {
    std::ofstream fake(dir / "xdg-open");
    fake << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << log.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  // The old value is copied before setenv, which may invalidate the pointer that getenv returned.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  // A shell would end the command at the semicolon, run touch and expand $(id). Passed straight on
  // as one argument, the text arrives unchanged and the marker file is not created.
  std::string page = "https://example.org/?a=1;touch " + marker.string() + " $(id)";
  setenv("VSK_MAKER_PAGE", page.c_str(), 1);
  ASSERT_TRUE(openMakerPage());
  EXPECT_EQ(lineWrittenTo(log), "[" + page + "]\n");
  EXPECT_FALSE(fs::exists(marker));
  setenv("VSK_MAKER_PAGE", "file:///etc/passwd", 1); // not a web page: the built-in one
  // Without this, lineWrittenTo could return at once with the line from the first start.
  fs::remove(log);
  ASSERT_TRUE(openMakerPage());
  EXPECT_EQ(lineWrittenTo(log), std::string("[") + kMakerPage + "]\n");
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("VSK_MAKER_PAGE");
  fs::remove_all(dir);
}

} // namespace
