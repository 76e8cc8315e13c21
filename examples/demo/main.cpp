// Vessik demo host: one small program that uses every part of the library.
//
//   vsk-demo [--host PORT | --join HOST:PORT] [--frames N --seed N --screenshot F.png
//             --script FILE --data DIR]
//
// * The start-up dialog (vskGamePrepareDlg) asks for the window's look and the sound.
// * Sprites are cut from one sheet with vskListCropAndAdd and drawn as rows buffers (ships,
//   shadows, a gem turned with vskRotateBuffer every frame) and as fast buffers (coins).
// * Text is drawn in two fonts besides the controls' own. The program's texts are UTF-8, and it
//   says so first of all with vskSetCodePage(65001).
// * A panel of controls (label, edit, list, drop-down list, check boxes, buttons) whose values
//   are read back each frame with vskUiGetValue and shown in the status line.
// * Clicks play sounds (vskMMLoadSound / vskMMPlaySound).
// * With --host / --join, every instance sees the other players' ships move.
//
// Arrow keys fly the ship while no control has the keyboard (vskUiGetFocus); with a list
// focused they move its choice instead; click the playfield to give the keys back to the ship.
// The pilot name typed into the panel is read back (vskUiGetText) and shown over the ship.
// Control+Shift+F1 shows the library's about box. --state FILE logs the ship's moves, the
// values read back and the sounds played, for scripted checks.
#include <vsk/vsk.h>

#include <SDL.h>
#include <kit/harness.h>
#include <kit/output_failure.h>
#include <kit/state_log.h>
#include <kit/program.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net_session.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kFieldRight = 400;                    // the playfield is left of the panel
constexpr int kPanel[4] = {412, 12, 628, 468};      // the controls' dialog rectangle
constexpr int kCell = 32;                           // sprite cells of sprites.png
enum Sprite { kShip0 = 0, kGem = 4, kCoin = 5, kStar = 6, kShadow = 7 };
enum ControlId { kIdName = 1, kIdColour, kIdSpeed, kIdSpin, kIdSound, kIdNight, kIdReset, kIdAbout };
enum PressTarget { kOnNothing = -1, kOnField = -2 };
const char* const kColourNames[] = {"Sky", "Ember", "Moss", "Rose"};
const char* const kSpeedNames[] = {"Cruise", "Fast", "Turbo"};

tRGBA rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return vskRGBA(b, g, r, a); }

// ---- What the program is made of --------------------------------------------------------

struct Coin {
  float x, y, dx, dy;
};

struct Demo {
  vskHandle sprites = 0;     // list of the eight cells of the sheet
  vskHandle coin = 0;        // a fast (run-length) copy of the coin cell
  vskHandle background = 0;  // drawn once, copied into the back buffer every frame
  vskHandle titleFont = 0, smallFont = 0;
  vskSoundRef click = 0, toggle = 0, join = 0;
  bool sound = true;

  float shipX = 180, shipY = 300;
  bool left = false, right = false, up = false, down = false;
  float gemAngle = 0;
  std::vector<Coin> coins;
  int lastSpin = 1, lastSound = 1, lastNight = 0;

  int pressedOn = 0;  // what the left button went down on (a control's id, kOnField, kOnNothing)
  std::string pilot; // the name typed into the panel

  NetSession net;
  std::set<uint32_t> seen; // players in sight now
  int arrivalsLogged = 0;
  kit::StateLog state;
};

Demo demo;

int32_t valueOf(int id) { return vskUiGetValue(uint32_t(id), 1); }
void play(vskSoundRef s, const char* name) {
  if (!demo.sound)
    return;
  vskMMPlaySound(s, 0);
  demo.state.write(std::string("sound ") + name);
}

// A line per player coming into sight (the scripted network test reads them), up to a limit:
// a host that makes up players without end does not flood the log.
void noteArrival(uint32_t id, const std::string& pilot) {
  constexpr int kArrivalLines = 32;
  if (demo.arrivalsLogged < kArrivalLines)
    std::printf("vsk-demo: player #%u in sight (pilot %s)\n", id, pilot.c_str());
  else if (demo.arrivalsLogged == kArrivalLines)
    std::printf("vsk-demo: more players come and go; no more of them are logged\n");
  demo.arrivalsLogged = std::min(demo.arrivalsLogged + 1, kArrivalLines + 1);
}

// ---- Start-up ---------------------------------------------------------------------------

// A starry night gradient behind the playfield, and the panel's backdrop.
vskHandle makeBackground() {
  vskHandle bg = vskCreateSolidBuffer(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    float t = float(y) / kHeight;
    vskFillRect(bg, 0, y, kWidth, y + 1,
                rgba(uint8_t(12 + 40 * t), uint8_t(16 + 18 * t), uint8_t(48 + 50 * t)));
  }
  for (int i = 0; i < 140; ++i) {
    int x = std::rand() % kFieldRight, y = std::rand() % kHeight, b = 120 + std::rand() % 136;
    vskSetPixelColorA(bg, x, y, rgba(uint8_t(b), uint8_t(b), 255));
  }
  // A soft drop shadow under the panel.
  vskFillRect(bg, kPanel[0] - 2, kPanel[1] + 4, kPanel[2] + 6, kPanel[3] + 6, rgba(0, 0, 0, 90));
  return bg;
}

void loadData() {
  // One picture, cut into 32 x 32 rows buffers that the list owns.
  vskHandle sheet = vskCreateRowsBuffer(0, 0);
  if (!(vskLoadFromImageFile(sheet, "sprites.png") & 1))
    std::fprintf(stderr, "vsk-demo: sprites.png is missing; run it from its data folder\n");
  demo.sprites = vskCreateList();
  vskListCropAndAdd(demo.sprites, sheet, kCell, kCell, 2);
  vskDeleteObject(sheet);
  demo.coin = vskCreateFastBuffer(VskListGetBuffer(demo.sprites, kCoin));

  demo.titleFont = vskCreateFont(-30, 0, 0, 0, 700, 1, 0, 0, 1, 0, 0, 4, 0, "DejaVu Serif");
  demo.smallFont = vskCreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 4, 0, "DejaVu Sans Mono");
  demo.background = makeBackground();

  vskMMInit();
  demo.click = vskMMLoadSound("click.wav", 4);
  demo.toggle = vskMMLoadSound("toggle.wav", 2);
  demo.join = vskMMLoadSound("join.wav", 1);

  for (int i = 0; i < 6; ++i)
    demo.coins.push_back({float(30 + 55 * i), float(100 + 40 * (i % 3)), 1.2f + 0.3f * i, 0.9f - 0.35f * i});
}

// The panel, top to bottom. Positions are relative to the dialog rectangle.
void createControls(bool soundOn) {
  vskUiSetDialogRect(kPanel[0], kPanel[1], kPanel[2], kPanel[3]);
  const int w = kPanel[2] - kPanel[0];
  vskCreateUiControl(VSK_UI_LABEL, 0, "Pilot name · Имя пилота", 0, 30, w, 20, 1, 0);
  vskCreateUiControl(VSK_UI_EDIT, kIdName, "Ace", 0, 52, w, 24, 1, 0);
  vskCreateUiControl(VSK_UI_LABEL, 0, "Ship colour", 0, 86, w, 20, 1, 0);
  vskCreateUiControl(VSK_UI_LIST, kIdColour, "Sky\nEmber\nMoss\nRose", 0, 108, w, 70, 1, 0);
  vskCreateUiControl(VSK_UI_LABEL, 0, "Speed", 0, 188, w, 20, 1, 0);
  vskCreateUiControl(VSK_UI_CHECK, kIdSpin, "Spin the gem", 0, 250, w, 20, 1, 0);
  vskCreateUiControl(VSK_UI_CHECK, kIdSound, "Sound effects", 0, 276, w, 20, 1, 0);
  vskCreateUiControl(VSK_UI_CHECK, kIdNight, "Night panel", 0, 302, w, 20, 1, 0);
  vskCreateUiControl(VSK_UI_BUTTON, kIdReset, "Reset ship", 0, 344, w, 28, 1, 0);
  vskCreateUiControl(VSK_UI_BUTTON, kIdAbout, "About Vessik", 0, 380, w, 28, 1, 0);
  // Last, so that its pop-up list opens over the controls below it.
  vskCreateUiControl(VSK_UI_COMBO, kIdSpeed, "Cruise\nFast\nTurbo", 0, 210, w, 24, 1, 0);
  vskUiSetValue(kIdColour, 0, 1);
  vskUiSetValue(kIdSpin, 1, 1);
  vskUiSetValue(kIdSound, soundOn ? 1 : 0, 1);
  demo.lastSound = soundOn ? 1 : 0;
}

// The controls' colour scheme: the library's light one, or a dark one set with vskUiSetColor.
struct Scheme {
  tRGBA face, text, window, windowText, shadow, greyText, highlight, highlightText;
};
const Scheme kDay = {rgba(222, 226, 232), rgba(24, 28, 36),  rgba(255, 255, 255), rgba(16, 20, 28),
                     rgba(106, 114, 128), rgba(128, 132, 140), rgba(46, 110, 204), rgba(255, 255, 255)};
const Scheme kNight = {rgba(58, 64, 80),   rgba(226, 230, 240), rgba(30, 34, 46), rgba(220, 228, 240),
                       rgba(14, 16, 24),   rgba(110, 116, 130), rgba(86, 150, 240), rgba(255, 255, 255)};
const Scheme* scheme = &kDay;

void useScheme(const Scheme& s) {
  scheme = &s;
  vskUiSetColor(s.face, s.text, s.window, s.windowText, s.shadow, s.greyText, s.highlight, s.highlightText);
}

// ---- Input ------------------------------------------------------------------------------

// The arrows are the ship's only while no control has the keyboard (a list takes them to
// move its choice); a release always counts, so no key stays held.
int32_t onKey(const vskKeyEvent* e) {
  bool held = e->state != VSK_KEY_RELEASED;
  if (held && vskUiGetFocus(0) != 0)
    return 0;
  switch (e->key) {
  case 0x25: demo.left = held; break;
  case 0x27: demo.right = held; break;
  case 0x26: demo.up = held; break;
  case 0x28: demo.down = held; break;
  default: break;
  }
  return 0;
}

// What the pointer is over: a control's id, the playfield, or nothing.
int pointTarget(int x, int y) {
  int32_t id = vskUiGetControlXY(x - kPanel[0], y - kPanel[1], 1);
  if (id >= 0)
    return id;
  return x < kFieldRight ? kOnField : kOnNothing;
}

// Buttons change no value: a click is a press and a release over the same button (a press
// that slides off and is released elsewhere does nothing, as on any desktop).
int32_t onMouse(const vskMouseEvent* e) {
  if (e->message == VSK_MOUSE_LEFT_DOWN || e->message == VSK_MOUSE_LEFT_DOUBLE) {
    demo.pressedOn = pointTarget(e->x, e->y);
    return 0;
  }
  if (e->message != VSK_MOUSE_LEFT_UP)
    return 0;
  int target = pointTarget(e->x, e->y);
  bool clicked = target == demo.pressedOn;
  demo.pressedOn = kOnNothing;
  if (!clicked)
    return 0;
  if (target == kIdReset) {
    play(demo.click, "click");
    demo.shipX = 180;
    demo.shipY = 300;
    demo.state.write("reset");
  } else if (target == kIdAbout) {
    play(demo.click, "click");
    vskVersionInfo(vskWindow(), nullptr, nullptr, 1);
  } else if (target == kOnField) {
    demo.shipX = float(e->x - kCell / 2); // a click on the playfield moves the ship there
    demo.shipY = float(e->y - kCell / 2);
  }
  return 0;
}

// ---- One frame --------------------------------------------------------------------------

// The name typed into the panel, as the library holds it (UTF-8, the code page set at start:
// the fonts draw it as it is).
std::string pilotName() {
  char name[64] = {};
  vskUiGetText(kIdName, name, sizeof name, 1);
  return name;
}

void update() {
  int speed = valueOf(kIdSpeed);
  float step = speed == 2 ? 6.0f : speed == 1 ? 4.0f : 2.0f;
  demo.shipX += step * float(demo.right - demo.left);
  demo.shipY += step * float(demo.down - demo.up);
  demo.shipX = std::fmin(std::fmax(demo.shipX, 0.0f), float(kFieldRight - kCell));
  demo.shipY = std::fmin(std::fmax(demo.shipY, 76.0f), float(kHeight - kCell - 24));

  if (valueOf(kIdSpin) == 1)
    demo.gemAngle = std::fmod(demo.gemAngle + 2.0f, 360.0f);
  for (Coin& c : demo.coins) {
    c.x += c.dx;
    c.y += c.dy;
    if (c.x < 0 || c.x > kFieldRight - kCell)
      c.dx = -c.dx;
    if (c.y < 76 || c.y > kHeight - kCell - 24)
      c.dy = -c.dy;
  }
  // Check boxes change on release; a changed value plays the toggle sound, unless sound
  // effects are off now (switching them off is silent).
  int spin = valueOf(kIdSpin), sound = valueOf(kIdSound);
  demo.sound = sound == 1;
  int night = valueOf(kIdNight);
  if (spin != demo.lastSpin || sound != demo.lastSound || night != demo.lastNight)
    play(demo.toggle, "toggle");
  if (night != demo.lastNight)
    useScheme(night == 1 ? kNight : kDay);
  demo.lastSpin = spin;
  demo.lastSound = sound;
  demo.lastNight = night;
  if (demo.net.takeArrival())
    play(demo.join, "join");
  demo.pilot = pilotName();
  demo.state.writeOnChange("ship", "ship " + std::to_string(int(demo.shipX)) + " " + std::to_string(int(demo.shipY)));
  demo.state.writeOnChange("colour", "colour " + std::to_string(valueOf(kIdColour)));
  demo.state.writeOnChange("focus", "focus " + std::to_string(vskUiGetFocus(1)));
  demo.state.writeOnChange("pilot", "pilot " + demo.pilot);
}

void drawShip(vskHandle target, int x, int y, int colour, const char* name) {
  vskListDraw(demo.sprites, target, x, y + 10, kShadow); // blended by its alpha
  vskListDraw(demo.sprites, target, x, y, kShip0 + (colour & 3));
  vskTextOutEx(target, demo.smallFont, x + kCell / 2, y - 2, name, rgba(230, 236, 255), 0, 2 | 4);
}

void draw(vskHandle back) {
  vskCopyBuffer(back, demo.background, 0, 0);
  vskTextOut(back, demo.titleFont, 14, 6, "Vessik", rgba(255, 214, 102), 0);
  vskTextOut(back, demo.smallFont, 16, 42, "sprites, text, controls, sound, network",
             rgba(170, 180, 220), 0);
  vskTextOutEx(back, demo.smallFont, kFieldRight - 8, 14, "Привет · Grüß dich · Γειά", rgba(255, 214, 102), 0, 1);

  // The gem: a fresh copy of its cell turned about its centre, with a glow drawn as a mask.
  vskHandle gem = vskCreateRowsBuffer(kCell, kCell);
  vskCopyBuffer(gem, VskListGetBuffer(demo.sprites, kGem), 0, 0);
  int32_t px = kCell / 2, py = kCell / 2;
  vskRotateBuffer(gem, &px, &py, demo.gemAngle, 1);
  vskDrawBufferMask(back, gem, 200 - px + 2, 170 - py + 3, rgba(120, 60, 200, 255));
  vskDrawBuffer(back, gem, 200 - px, 170 - py);
  vskDeleteObject(gem);
  vskListDraw(demo.sprites, back, 60, 200, kStar);
  vskListDraw(demo.sprites, back, 320, 120, kStar);

  for (const Coin& c : demo.coins)
    vskDrawBuffer(back, demo.coin, int(c.x), int(c.y));

  auto peers = demo.net.peers();
  std::erase_if(demo.seen, [&](uint32_t id) { return !peers.count(id); });
  for (const auto& [id, ship] : peers) {
    if (demo.seen.insert(id).second)
      noteArrival(id, ship.name);
    std::string label = ship.name.empty() ? "#" + std::to_string(id) : ship.name;
    drawShip(back, ship.x, ship.y, ship.colour, label.c_str());
  }
  drawShip(back, int(demo.shipX), int(demo.shipY), valueOf(kIdColour),
           demo.pilot.empty() ? "you" : demo.pilot.c_str());

  // The values the controls hold, read back this frame.
  int colour = valueOf(kIdColour), speed = valueOf(kIdSpeed);
  std::string status = std::string("colour ") + kColourNames[colour & 3] + " | speed " +
                       kSpeedNames[speed >= 0 && speed < 3 ? speed : 1] + " | gem " +
                       (valueOf(kIdSpin) == 1 ? "spinning" : "still") + " | sound " +
                       (valueOf(kIdSound) == 1 ? "on" : "off");
  vskFillRect(back, 0, kHeight - 22, kFieldRight + 4, kHeight, rgba(0, 0, 0, 110));
  vskTextOut(back, demo.smallFont, 8, kHeight - 18, status.c_str(), rgba(220, 230, 255), 0);
  vskTextOut(back, demo.smallFont, 16, 58, demo.net.status().c_str(), rgba(140, 220, 170), 0);

  // The card the controls sit on, in the scheme's face colour, with a title strip.
  vskFillRect(back, kPanel[0] - 6, kPanel[1] - 6, kPanel[2] + 6, kPanel[3] + 6, scheme->face);
  vskFillRect(back, kPanel[0] - 6, kPanel[1] - 6, kPanel[2] + 6, kPanel[1] + 22, scheme->highlight);
  vskUiDisplay(back, 0, 0);
  vskTextOut(back, demo.smallFont, kPanel[0], kPanel[1] - 3, "Controls", rgba(255, 255, 255), 0);
}

// ---- Options ----------------------------------------------------------------------------

struct NetOptions {
  int hostPort = 0;
  std::string joinHost;
  int joinPort = 0;
};

constexpr const char* kNetUsage = "  --host PORT          host a network game on PORT\n"
                                  "  --join HOST:PORT     join the game hosted at HOST:PORT\n";

// Takes --host and --join out of args, leaving the words it does not know; false for a
// missing or bad value.
bool takeNetOptions(std::vector<std::string>& args, NetOptions& net) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    bool isHost = args[i] == "--host", isJoin = args[i] == "--join";
    if (i == 0 || (!isHost && !isJoin)) {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size())
      return false;
    const std::string& value = args[++i];
    if (isHost) {
      net.hostPort = std::atoi(value.c_str());
      if (net.hostPort <= 0)
        return false;
      continue;
    }
    size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
      return false;
    net.joinHost = value.substr(0, colon);
    net.joinPort = std::atoi(value.c_str() + colon + 1);
    if (net.joinPort <= 0)
      return false;
  }
  args = rest;
  return net.hostPort < 65536 && net.joinPort < 65536;
}

kit::Harness* gHarness = nullptr;
uint32_t harnessTicks() { return uint32_t(gHarness->nowMs()); }

} // namespace

int main(int argc, char** argv) {
  vskSetCodePage(65001); // this file and everything typed are UTF-8
  // The data folder is found before anything reads it: from --data, the working folder or the
  // install, and handed on as --data.
  kit::ProgramArgs args(argc, argv);
  if (std::optional<int> status = kit::startProgram({"demo", "vsk-demo", "Vessik demo", "sprites.png", {"--host", "--join"}}, args)) return *status;
  argc = args.argc();
  argv = args.argv();
  std::optional<kit::Harness> harness;
  NetOptions netOptions;
  try {
    harness.emplace(argc, argv);
  } catch (const kit::HarnessError& e) {
    std::fprintf(stderr, "vsk-demo: %s\n%s", e.what(), kit::harnessUsage("vsk-demo", kNetUsage).c_str());
    return 2;
  }
  kit::HarnessOptions rest = harness->options();
  if (!takeNetOptions(rest.args, netOptions)) {
    std::fprintf(stderr, "vsk-demo: --host needs a port, --join HOST:PORT\n%s",
                 kit::harnessUsage("vsk-demo", kNetUsage).c_str());
    return 2;
  }
  if (std::optional<int> exit = kit::checkProgramArgs(rest, "vsk-demo", kNetUsage))
    return *exit;
  if (!harness->options().state.empty())
    demo.state = kit::StateLog(harness->options().state);

  // The start-up dialog; under the harness (a scripted, headless run) it is skipped.
  vskGameSettings settings{};
  settings.size = sizeof settings;
  settings.offered = VSK_DLG_DOUBLE_SIZE | VSK_DLG_FULL_SCREEN | VSK_DLG_SOUND_FX;
  settings.ticked = VSK_DLG_SOUND_FX;
  if (!harness->virtualTime() && !vskGamePrepareDlg(&settings)) {
    std::fprintf(stderr, "vsk-demo: not started (Exit, or no display for the start-up dialog)\n");
    return 0;
  }
  uint32_t flags = VSK_WINDOW_FRAMED;
  if (settings.ticked & VSK_DLG_DOUBLE_SIZE)
    flags |= VSK_WINDOW_DOUBLE;
  if (settings.ticked & VSK_DLG_FULL_SCREEN)
    flags = VSK_WINDOW_FULLSCREEN;

  vskCreateWindow(kWidth, kHeight, flags);
  SDL_SetWindowTitle(static_cast<SDL_Window*>(vskWindow()), "Vessik demo");
  harness->setWindow(static_cast<SDL_Window*>(vskWindow()));
  harness->recordAllEvents(); // --record: the library polls the events, so they are watched
  if (harness->virtualTime()) { // the controls keep the harness's time, so runs repeat exactly
    gHarness = &*harness;
    vskUiSetTickSource(harnessTicks);
  }
  loadData();
  useScheme(kDay);
  createControls((settings.ticked & VSK_DLG_SOUND_FX) != 0);
  vskSetKeyEvent(onKey);
  vskSetMouseEvent(onMouse);

  if (netOptions.hostPort && !demo.net.host(uint16_t(netOptions.hostPort)))
    std::fprintf(stderr, "vsk-demo: cannot listen on port %d\n", netOptions.hostPort);
  if (netOptions.joinPort && !demo.net.join(netOptions.joinHost, uint16_t(netOptions.joinPort)))
    std::fprintf(stderr, "vsk-demo: cannot reach %s:%d\n", netOptions.joinHost.c_str(), netOptions.joinPort);
  std::printf("vsk-demo: %s\n", demo.net.status().c_str());
  std::fflush(stdout);

  const vskHandle back = vskWindowBuffer();
  auto backPixels = [&] { return reinterpret_cast<const uint32_t*>(vskGetScanline(back, 0)); };
  while (vskWindow() && !harness->done()) {
    if (kit::outputFailed())
      break; // a harness output could not be written: said already, the status tells
    Uint32 started = SDL_GetTicks();
    harness->beginFrame(); // the script's events for this frame, before they are handled
    vskProcessMessages();
    if (!vskWindow())
      break;
    update();
    if (harness->frame() % 3 == 0)
      demo.net.send({int(demo.shipX), int(demo.shipY), valueOf(kIdColour), demo.pilot, 0});
    draw(back);
    harness->endFrame(backPixels(), kWidth, kHeight, kWidth * 4);
    vskFlipWindow();
    harness->nextFrame();
    if (!harness->virtualTime()) {
      Uint32 spent = SDL_GetTicks() - started;
      if (spent < 16)
        SDL_Delay(16 - spent); // about 60 frames a second
    }
  }
  if (vskWindow() && harness->screenshotWanted())
    harness->finish(backPixels(), kWidth, kHeight, kWidth * 4);
  vskMMFree();
  vskDestroyWindow();
  // The recording and the state log are put in place before the status is settled.
  const bool logged = demo.state.close();
  return harness->endSession() && logged ? 0 : 1;
}
