/*
 * Runs the program around the level: menus, profiles, and the start and end of play. Tick advances
 * the menu effect or the level, SecondTick does the once-a-second work, and Draw paints the
 * current screen and acts on its buttons. They share Game, whose Screen field decides what runs
 * and is changed through SetScreen. StartProfile reads a profile and opens its level; the rules
 * report the outcome through the host, and LevelWon or LevelLost then saves it. Load must come
 * before the first Draw.
 */
#include "Spine.h"

#include <kit/random.h>
#include <kit/translation.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#include "MessageWindow.h"
#include "PlayScreen.h"
#include "Resources.h"
#include "omega.h"
#include "u_combat.h"
#include "u_draw.h"
#include "u_game.h"
#include "u_map.h"
#include "u_math.h"

namespace defense {

TGame Game;

namespace {

using omega::oe;

constexpr int kButtonW = 180;
constexpr int kButtonX = 422;
constexpr int kPerPage = 10;  // profiles that fit on the screen at once

std::string dataDir = ".";
// The radio count last logged. It starts at -1, which no real count equals, so the first one is
// always logged.
int32_t loggedRadio = -1;
int32_t loadPauseMs = 0;
kit::StateLog stateLog;

// N_ only marks the names for translation; DifficultyName looks the translation up at each use,
// when the language is known.
const char* kDifficultyNames[3] = {N_("Новичок"), N_("Сурово"), N_("Мне конец")};

std::string DifficultyName(int32_t d) { return cp(_(kDifficultyNames[std::clamp(d, 0, 2)])); }

// Draws the button as well as testing it, so a call that is skipped also hides the button. The
// text must already be translated.
bool Clicked(const char* utf8, int32_t y) { return Button(cp(utf8), true, kButtonX, y, kButtonW) == btClicked; }

// The host the rules call back: sounds, the fog, the ends of a level, the pause.
class SpineHost : public EngineGameHost {
 public:
  // The qualified name is needed: a plain LevelWon() would find this member and call itself
  // without end. The same holds for LevelLost.
  void LevelWon() override { defense::LevelWon(); }
  void LevelLost() override { defense::LevelLost(); }
  void Pause() override { SetScreen(scPause); }
};
SpineHost host;

void LogLevel() {
  LogState("level " + std::to_string(Game.LevelNumber) + " difficulty " + std::to_string(Difficulty));
}

void LogKills() {
  LogState("kills " + std::to_string(Kills) + " total " + std::to_string(Game.TotalKills));
}

// The noise effect of the menu monitor (screens 0..3), every 10 ms.
void NoiseStep() {
  TGame& g = Game;
  // Bursts of noise and quiet spells alternate. A burst counts NoiseTime down from 20, a fifth of
  // a second; its end sets QuietTime to 200 plus a random part, two seconds or more. When both are
  // zero the next burst begins, with its sound.
  if (g.NoiseTime != 0) {
    // The picture behind changes in the middle of a burst, at 11, where NoiseAlpha gives 255 and
    // the noise is at its strongest. After picture 4 comes 1 again.
    if (g.NoiseTime == 11 && ++g.BackgroundFrame > 4) g.BackgroundFrame = 1;
    --g.NoiseTime;
    if (++g.NoiseCounter > 10) {
      g.NoiseCounter = 0;
      g.NoiseFrame = kit::random::range(1, 4);
    }
    if (g.NoiseTime == 0) g.QuietTime = kit::random::integer(100) + 200;
  } else if (g.QuietTime != 0) {
    --g.QuietTime;
  } else {
    g.NoiseTime = 20;
    oe.Snd_Play(ScreenTextures.NoiseSound, 0, 0, 0, 0);
  }
}

// Fades the noise in and out over the 20 steps of a burst: 0 at 20, about half at 19, full from 18
// down to 2, about half at 1.
int NoiseAlpha(int32_t t) {
  if (t > 18) return Nearest((1 - (t - 18) / 2.0) * 255);
  if (t >= 2) return 255;
  return Nearest(t / 2.0 * 255);
}

void DrawMenuBackground() {
  const TScreenTextures& t = ScreenTextures;
  oe.ASprite_Draw(t.MainMenuBG, 384, 128, 256, 256, Game.BackgroundFrame, 255, 0, FX_BLEND);
  oe.SSprite_Draw(t.Logo, 256, 64, 512, 64, 255, 0, FX_BLEND);
  if (Game.NoiseTime > 0)
    oe.ASprite_Draw(t.Noise, 384, 128, 256, 256, Game.NoiseFrame, NoiseAlpha(Game.NoiseTime), 0, FX_BLEND);
}

// Reads the profiles from disk each time a list is opened, so a profile made or changed since then
// is included.
void ListProfiles() {
  Game.Players = ListPlayers();
  Game.ProfilePage = 0;
}

void MainMenuScreen() {
  Window(cp(_("Главное меню")), 255, 414, 304, 196, 162);
  if (Clicked(_("Новая игра"), 330)) SetScreen(scDifficulty);
  if (Clicked(_("Загрузить старую игру"), 356)) {
    ListProfiles();
    // With no profile to load, the button leads to a new game instead.
    SetScreen(Game.Players.empty() ? scDifficulty : scChooseProfile);
  }
  if (Clicked(_("Рекорды"), 382)) {
    ListProfiles();
    SortByKills(Game.Players);
    SetScreen(scRecords);
  }
  if (Clicked(_("Авторы"), 408)) SetScreen(scAuthors);
  if (Clicked(_("Выход"), 434)) oe.OE_Quit();
}

void DifficultyScreen() {
  Window(cp(_("Выберите сложность")), 255, 414, 314, 196, 140);
  for (int32_t d = 0; d < 3; ++d)
    if (Button(DifficultyName(d), true, kButtonX, 342 + 26 * d, kButtonW) == btClicked) {
      // The choice waits in the shared Difficulty until BeginNewProfile writes it to the new
      // profile.
      Difficulty = d;
      SetScreen(scNameEntry);
    }
  if (Clicked(_("Нет, спасибо!"), 420)) SetScreen(scMainMenu);
}

void BeginNewProfile() {
  const TCreateResult made = CreateProfile(Game.NameEdit.Text, Difficulty);
  switch (made.Result) {
    case TCreate::Exists:
      Game.NameMessage = cp(_("Такой игрок уже есть!"));
      break;
    case TCreate::BadName:
      Game.NameMessage = cp(_("Такое имя не подходит!"));
      break;
    case TCreate::Failed:
      std::fprintf(stderr, "defense: the profile cannot be saved: %s\n", made.Error.c_str());
      Game.NameMessage = cp(_("Не могу сохранить профиль!"));
      break;
    case TCreate::Created:
      // Starts under the cleaned name, which may differ from the typed text by its outer spaces.
      StartProfile(made.Name);
      break;
  }
}

// "Начать" while a name is typed, or Enter: the button acts on the first click even while the
// box has the keyboard.
bool StartAsked() {
  // The button is not drawn, and Enter does nothing, until something has been typed.
  if (Game.NameEdit.Text.empty()) return false;
  const bool clicked = ButtonOverEditing(cp(_("Начать")), true, kButtonX, 394, kButtonW) == btClicked;
  return clicked || oe.Key_Press(13);
}

void NameScreen() {
  Window(cp(_("Введите свое имя")), 255, 414, 314, 196, 140);
  Text(Game.NameMessage, false, 422, 342);
  EditBox(Game.NameEdit);
  const bool start = StartAsked();
  // Both buttons are called before either is acted on, so both get drawn in this frame. If both
  // report at once, starting wins.
  const bool back = Clicked(_("Я передумал"), 420);
  if (start) {
    Widgets.State = wsIdle;  // the box gives up the keyboard
    BeginNewProfile();
  } else if (back) {
    SetScreen(scMainMenu);
  }
}

void ProfileBar(int32_t y, int32_t progress) {
  oe.Pr2D_Rect(422, static_cast<float>(y), 179, 2, 0x333333, 255, 1);
  oe.Pr2D_Rect(422, static_cast<float>(y), progress / 100.0f * 179, 2, 0xFFFFFF, 255, 1);
}

// How many pages the profile list takes (one when it is empty).
int32_t ProfilePages() { return std::max<int32_t>(1, (static_cast<int32_t>(Game.Players.size()) + kPerPage - 1) / kPerPage); }

// Screens 3 and 7 list the profiles in one window, ten at a time; with more, a row of page
// buttons sits above the window's last button.
void ProfileList(bool records) {
  // Page counts round up: 21 profiles give (21 + 9) / 10 = 3 pages, the last holding one.
  const int32_t pages = ProfilePages();
  // The stored page is corrected too, in case it points past the end of the list.
  const int32_t page = Game.ProfilePage = std::clamp(Game.ProfilePage, 0, pages - 1);
  const int32_t first = page * kPerPage;
  const int32_t n = std::min<int32_t>(kPerPage, static_cast<int32_t>(Game.Players.size()) - first);
  const int32_t half = pages > 1 ? 13 : 0;  // half the page row's height
  // The window stays centred on y = 384 whatever its contents. With 3 profiles on a single page
  // its top is 352 - 96 = 256 and its height 192 + 64 = 256, so the middle is 384. The row and
  // button positions below rest on the same centre, and all of them have to change together.
  Window(cp(records ? _("Рекорды игроков") : _("Выберите профиль")), 255, 414, 352 - 32 * n - half, 196, 64 * n + 64 + 2 * half);
  std::string chosen;
  for (int32_t i = 0; i < n; ++i) {
    const TLoadPlayer& p = Game.Players[static_cast<size_t>(first + i)];
    const int32_t r = 384 - 32 * n - 24 + 64 * i - half;
    const std::string done = cp(_("Завершено: ")) + std::to_string(p.Progress) + "%";
    if (records) {
      Text(p.Name, false, 422, r + 20);
      ProfileBar(r + 38, p.Progress);
      Text(done + '\r' + cp(_("Сложность: ")) + DifficultyName(p.Difficulty) + '\r' + cp(_("Уничтожил: ")) +
               std::to_string(p.Kills),
           false, 422, r + 43);
    } else {
      if (Button(p.Name, true, kButtonX, r + 20, kButtonW) == btClicked) chosen = p.Name;
      ProfileBar(r + 48, p.Progress);
      Text(done, false, 422, r + 53);
      Text(cp(_("Слож: ")) + DifficultyName(p.Difficulty), false, 422, r + 66);
    }
  }
  if (pages > 1) {
    const int32_t y = 384 + 32 * n - half;
    // Changes the stored page, not the local one, so the rest of this frame is still drawn for the
    // old page.
    if (page > 0 && Button(cp(_("Назад")), true, kButtonX, y, 70) == btClicked) --Game.ProfilePage;
    Text(std::to_string(page + 1) + "/" + std::to_string(pages), true, 512, y + 4);
    if (page < pages - 1 && Button(cp(_("Далее")), true, kButtonX + kButtonW - 70, y, 70) == btClicked) ++Game.ProfilePage;
  }
  if (Clicked(records ? _("Хорошо") : _("Я передумал"), 384 + 32 * n + half)) SetScreen(scMainMenu);
  // Waits until the list and its buttons are drawn. chosen is a copy, so it does not depend on the
  // list entry it came from.
  if (!chosen.empty()) StartProfile(chosen);
}

const char* const kCannotSave = N_("Не могу сохранить профиль!");

void EndWindow(const char* title) {
  Window(cp(title), 255, 414, 304, 196, 162);
  Text(KillsText(), false, 422, 388);
  if (Game.SaveFailed) Text(cp(_(kCannotSave)), false, 422, 446);
}

// Saves the profile's progress; a failure is said in the window and on stderr, and the
// progress stays with the session.
void SaveProgress(const std::vector<std::pair<std::string, int32_t>>& values) {
  std::string error;
  Game.SaveFailed = !SaveProfileValues(Game.Name, values, &error);
  if (!Game.SaveFailed) return;
  std::fprintf(stderr, "defense: the profile cannot be saved: %s\n", error.c_str());
  LogState(std::string("message ") + _(kCannotSave));
}

// Adds in 64 bits and clamps, so a huge total stops at the top instead of overflowing: 2147483000
// + 1000 gives 2147483647.
int32_t SaturatedSum(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

void LevelWonScreen() {
  EndWindow(_("Уровень завершён!"));
  if (Clicked(_("Следующий"), 330)) {
    // LevelWon has already raised the number, so after level 4 it is 5 and the campaign ends with
    // the authors.
    if (Game.LevelNumber > kLastLevel) {
      PlayMenuMusic();
      SetScreen(scAuthors);
    } else {
      // The next level goes through the profile again. If the save failed, ReadProfile still
      // supplies the new level from the values kept for the session.
      StartProfile(Game.Name);
    }
  }
  if (Clicked(_("Выход"), 356)) {
    SetScreen(scMainMenu);
    PlayMenuMusic();
  }
}

void AuthorsScreen() {
  Window(cp(_("Авторы")), 255, 414, 314, 196, 140);
  Text(cp(_("Оборона")) + '\r' + '\r' + cp(_("Авторы: команда Vessik")) + '\r' + cp(_("Версия 1.0")) + '\r' +
           cp(_("Связь: vessik@example.org")),
       false, 422, 342);
  if (Clicked(_("Понятно"), 420)) SetScreen(scMainMenu);
}

void LevelLostScreen() {
  EndWindow(_("Вы проиграли!"));
  if (Clicked(_("Заново!"), 330)) StartProfile(Game.Name);
  if (Clicked(_("Выход"), 356)) {
    SetScreen(scMainMenu);
    PlayMenuMusic();
  }
}

void PauseScreen() {
  EndWindow(_("Выйти?"));
  // The level stands still while another screen is up, because Tick steps it only on scPlaying;
  // going back simply resumes it.
  if (Clicked(_("Вернуться"), 330)) SetScreen(scPlaying);
  if (Clicked(_("Выход"), 356)) {
    SetScreen(scMainMenu);
    PlayMenuMusic();
  }
}

// Clears what the finished level left moving or drawn, and puts the menu picture back to its first
// frame.
void EndLevel() {
  Game.BackgroundFrame = 1;
  TrackCount = 0;
  ClearBulletsAndExplosions();
  PreviousRadioCount = 0;
}

}  // namespace

void SetStateLog(kit::StateLog log) { stateLog = std::move(log); }

// Each line begins with the frame number, which ties it to what was being drawn.
void LogState(const std::string& line) { stateLog.write(std::to_string(Game.Frame) + " " + line); }

void SetLoadPause(int32_t ms) { loadPauseMs = ms; }

void SetDataDir(const std::string& dir) {
  dataDir = dir.empty() ? "." : dir;
  SetProfilesRoot(dataDir);
}

void SetScreen(int32_t screen) {
  // Asking for the screen already shown does nothing, so the log holds a line per real change.
  if (Game.Screen == screen) return;
  Game.Screen = screen;
  LogState("screen " + std::to_string(screen));
}

void PlayMenuMusic() {
  oe.Media_Play("Data/Sound/MainMenu.mp3", 1);
  // The level music is set to -500, so the volume has to be put back here.
  oe.Media_SetVolume(0);
}

std::string KillsText() {
  return cp(_("Противников уничтожено: ")) + '\r' + std::to_string(Kills) + "\r\r" + cp(_("Всего:")) + '\r' +
         std::to_string(Game.TotalKills);
}

void Load() {
  SetGameHost(&host);
  InitWidgets("Data/GUI");
  LoadFieldTextures();
  LoadScreenResources();
  host.LoadSounds();
  // The loading picture stays a moment before the menu.
  if (loadPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(loadPauseMs));
  Game.BackgroundFrame = 1;
  SetupEdit(Game.NameEdit, 436, 360, 144, "", "", 0);
  // The box accepts the same characters and length as CleanProfileName. That check is still needed
  // for dots and outer spaces.
  Game.NameEdit.Accepts = &ProfileNameChar;
  Game.NameEdit.MaxLength = kMaxNameLength;
  Game.NameMessage = cp(_("Я,"));
  PlayMenuMusic();
  // The first screen is logged by hand, since SetScreen writes only when the screen changes.
  LogState("screen " + std::to_string(Game.Screen));
}

// Opens the level the profile has reached; a new game, the next level and a retry all come through
// here. The kill count restarts at 0 while the total comes from the profile, so a retry carries
// nothing over from the lost attempt.
void StartProfile(const std::string& name) {
  Game.Name = name;
  Game.SaveFailed = false;
  const TProfile p = ReadProfile(name);
  Difficulty = p.Difficulty;
  Game.TotalKills = p.Kills;
  Kills = 0;
  Game.LevelNumber = p.Level;
  if (p.Level > kLastLevel) {
    // The campaign is finished: the authors, as after the last level.
    SetScreen(scAuthors);
    return;
  }
  const TLevelLoad load = LoadPlayLevel(p.Level, p.Difficulty, dataDir);
  // A message can accompany a successful load as well, so it is printed before ok is tested.
  if (!load.message.empty()) std::fprintf(stderr, "defense: level %d: %s\n", p.Level, load.message.c_str());
  if (!load.ok) {
    LogLevel();
    ShowMessage(_("Не могу загрузить уровень"),
                _("Уровень ") + std::to_string(p.Level) + ":\r" + _(LevelProblemText(load.problem)));
    PlayMenuMusic();
    return;
  }
  CameraX = p.EyeX;
  CameraY = p.EyeY;
  // Without a saved view the level opens on the Artificial Intelligence, wherever it stands.
  if (p.EyeX == 0 && p.EyeY == 0 && Level.Intelligence >= 1 && Level.Intelligence <= UnitCount) {
    const TUnit& ai = Units[static_cast<size_t>(Level.Intelligence)];
    // Camera offset plus world position is the place on screen. With the Intelligence at world x
    // 1280 the offset is 512 - 1280 = -768, which puts it at 512, the middle of a 1024-pixel
    // screen. Vertically it sits at 300, a little above the middle.
    CameraX = 512 - Nearest(kWorldCell * ai.X);
    CameraY = 300 - Nearest(kWorldCell * ai.Y);
  }
  // Within the field from the first picture on (a saved view far outside would overflow the
  // drawing's sums before the first step's clamps).
  ScrollCamera(512, 384);
  ResetPlayScreen();
  oe.Media_Stop();
  RedrawFog();
  // The level's music starts at the next SecondTick, which counts this down to zero.
  Game.MusicDelay = 1;
  LogLevel();
  // Comes last, so that Tick does not step the level before the camera, the fog and the panels are
  // ready.
  SetScreen(scPlaying);
}

void LevelWon() {
  SetScreen(scLevelWon);
  EndLevel();
  oe.Media_Play("Data/Sound/Ok.ogg", 0);
  oe.Media_SetVolume(0);
  // Taken before the number is raised, so it counts the level just won: level 2 gives 2 / 5, or 40
  // percent.
  const int32_t progress = Nearest(Game.LevelNumber / 5.0 * 100);
  ++Game.LevelNumber;
  Game.TotalKills = SaturatedSum(Game.TotalKills, Kills);
  // The level stored is the next one to play; 5 marks the campaign as finished.
  SaveProgress({{"difficult", Difficulty}, {"progress", progress}, {"level", Game.LevelNumber}, {"kills", Game.TotalKills}});
  LogKills();
}

void LevelLost() {
  SetScreen(scLevelLost);
  EndLevel();
  oe.Media_Play("Data/Sound/Fail.ogg", 0);
  oe.Media_SetVolume(0);
  // Only won levels count: the record stays what it was before this level.
  SaveProgress({{"kills", Game.TotalKills}});
  LogKills();
}

void Tick() {
  // Relies on the menu screens being numbered below scPlaying.
  if (Game.Screen < scPlaying) NoiseStep();
  if (Game.Screen == scMainMenu && oe.Key_Down(27)) oe.OE_Quit();
  if (Game.Screen == scPlaying) {
    // During play Escape (27) is passed to the rules, whereas in the main menu it quits. This step
    // may win, lose or pause the level through the host and so change the screen.
    GameStep({oe.Mouse_X(), oe.Mouse_Y(), oe.Key_Down(27) != 0});
    if (RadioCount != loggedRadio) LogState("radio " + std::to_string(RadioCount));
    loggedRadio = RadioCount;
  }
  WidgetsReadMouse();
  WidgetsKeyboard();
}

void SecondTick() {
  // The overload that takes a flag, not this function; it is told whether a level is being played.
  defense::SecondTick(Game.Screen == scPlaying);
  if (Game.Screen == scPlaying)
    LogState("time " + std::to_string(Countdown) + " enemies " + std::to_string(EnemiesLeft) + " algae " +
             std::to_string(AlgaeCount) + " units " + std::to_string(UnitCount) + " kills " + std::to_string(Kills));
  if (Game.MusicDelay > 0 && --Game.MusicDelay == 0) {
    oe.Media_Play("Data/Sound/Game.ogg", 1);
    oe.Media_SetVolume(-500);
  }
}

void Draw() {
  // Raised first, so whatever this frame logs carries its number, and notices time themselves by
  // it.
  ++Game.Frame;
  // A click during drawing may change Game.Screen. Working from this copy finishes the frame as
  // the old screen, and the new one appears in the next.
  const int32_t s = Game.Screen;
  if (s != scPlaying) DrawMenuBackground();
  if (s != scPlaying && s != scLevelWon && s != scLevelLost) NumberDisplay(388, 132, Game.QuietTime, 3);
  WidgetsUpdate();
  switch (s) {
    case scMainMenu: MainMenuScreen(); break;
    case scDifficulty: DifficultyScreen(); break;
    case scNameEntry: NameScreen(); break;
    case scChooseProfile: ProfileList(false); break;
    case scPlaying: DrawPlayScreen(); break;
    case scLevelWon: LevelWonScreen(); break;
    case scAuthors: AuthorsScreen(); break;
    case scRecords: ProfileList(true); break;
    case scLevelLost: LevelLostScreen(); break;
    case scPause: PauseScreen(); break;
    case scMessage: MessageScreen(); break;
    default: break;
  }
  // The overlay follows the screen's own widgets, and the cursor comes last so that nothing covers
  // it.
  WidgetsOverlay();
  DrawCursor();
}

}  // namespace defense
