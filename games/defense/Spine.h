// The game's spine: the engine's procedures (Load, Draw, Tick, SecondTick), the ten screens and
// their transitions, the starting and ending of levels, the music, and the menu's monitor with
// its noise effect. Plain state; the procedures run on the engine's thread.
#pragma once
#include <kit/state_log.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Profiles.h"
#include "omegaGUI.h"

namespace defense {

enum : int32_t {
  scMainMenu = 0,
  scDifficulty = 1,
  scNameEntry = 2,
  scChooseProfile = 3,
  scPlaying = 4,
  scLevelWon = 5,
  scAuthors = 6,
  scRecords = 7,
  scLevelLost = 8,
  scPause = 9,
  scMessage = 10,  // a window saying why something cannot be done, left for the main menu
};

struct TGame {
  int32_t Screen = scMainMenu;
  std::string Name;  // the profile played, Windows-1251
  int32_t LevelNumber = 1;
  int32_t TotalKills = 0;
  int32_t MusicDelay = 0;  // seconds
  int32_t BackgroundFrame = 1;
  int32_t NoiseTime = 0, QuietTime = 0, NoiseCounter = 0, NoiseFrame = 1;
  std::string NameMessage;  // the name screen's text
  std::string MessageTitle, MessageText;  // of the message window
  TMyEdit NameEdit;
  std::vector<TLoadPlayer> Players;  // the last listing
  int32_t ProfilePage = 0;           // of the listing shown, from 0
  int32_t ChosenTab = 0;             // of the Command Center's panel
  bool SaveFailed = false;           // the last end of a level could not be saved
  long Frame = 0;                    // frames drawn
};
extern TGame Game;

// The --state log (screens, levels, kills, radio count); empty logs nothing.
void SetStateLog(kit::StateLog log);
// A line of it, after the number of the frame.
void LogState(const std::string& line);

void Load();
void Draw();
void Tick();
void SecondTick();
void StartProfile(const std::string& name);
void LevelWon();
void LevelLost();
void SetScreen(int32_t screen);
void PlayMenuMusic();

// The kills text of the won, lost and pause windows.
std::string KillsText();

// Before Load: the folder the settings, levels and profiles are read from.
void SetDataDir(const std::string& dir);
// Before Load: how long the loading picture is shown (a scripted run shows it for no time).
void SetLoadPause(int32_t ms);

}  // namespace defense
