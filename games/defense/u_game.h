// The objects of a level and their step: the class table, the unit record, the game step, the
// radio network the Artificial Intelligence broadcasts, the switching of the Artificial
// Intelligence and the Qualification Center, movement along routes with its track marks, and the
// light the network casts. Plain state, stepped by the program's 10 ms timer on one thread.
// The program connects sounds and the ends of a level through a GameHost.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "PathFind.h"

namespace defense {

constexpr int kMaxUnits = 1000;
constexpr int kMaxRadio = 1000;
constexpr int kMaxChildren = 32;
constexpr int kMaxTracks = 4000;
constexpr int32_t kTrackLife = 1024;

enum TUnitClass : uint8_t {
  ucIntelligence = 0,
  ucCommandCenter = 1,
  ucRobot = 2,
  ucQualificationCenter = 3,
  ucBuildingSite = 4,
  ucAlga = 5,
  ucEnemy = 6,
};
constexpr int kClassCount = 7;

struct TClassSet {
  int32_t Range;         // radio range in cells
  const char* Name;      // UTF-8; the drawing edge converts it to the engine's code page
  int32_t HitPoints;
  uint8_t HasSelectSound;
};
extern const std::array<TClassSet, kClassCount> ClassSet;

// Mover states: idle, following a route, building, switching a robot on, sending a robot to a
// Qualification Center, receiving a qualification. The Artificial Intelligence and a
// Qualification Center use off, switching on, on, switching off.
enum : int32_t { stIdle = 0, stMoving = 1, stBuilding = 2, stEnabling = 3, stRequalifying = 4, stQualifying = 5 };
enum : int32_t { stOff = 0, stSwitchingOn = 1, stOn = 2, stSwitchingOff = 3 };

struct TUnit {
  float X = 0, Y = 0;  // cells; the centre of cell (x, y) is (x, y)
  int32_t DestX = 0, DestY = 0;
  int32_t Heading = 0;  // degrees, never wrapped itself
  int32_t TurretAngle = 0;
  int32_t Phase = 0;  // 0..100
  uint8_t Class = 0;
  float Speed = 0;  // cells per step
  uint8_t Discovery = 0;  // 0..100, radio contact built up
  uint8_t Enabled = 0;
  int32_t HitPoints = 0;  // <= 0: gone
  uint8_t RadioReached = 0;
  uint8_t Signal = 0;  // 0..4 bars
  uint8_t Destroyed = 0;
  int32_t WorkTarget = 0;  // a unit number; on a building site its build kind
  int32_t BuildProgress = 0;
  int32_t AlgaTarget = 0;
  int32_t NextState = 0;
  int32_t Firmware = 0;
  int32_t State = 0;
  int32_t Counter = 0;  // animation frame, or a mover's track counter
  int32_t PendingQualification = 0;
  int32_t Qualification = 0;  // 0 none, 1 Defender
  int32_t EnemyTarget = 0;
  int32_t PatrolTimer = 0;
  uint16_t TickCounter = 0;
  TPathGroup Route;
  int32_t RouteIndex = 0;
  std::array<int32_t, kMaxChildren> Children{};
  int32_t ChildCount = 0;
  int32_t Look = 0;  // an alga's picture, 0..2
};

struct TRadioEntry {
  int32_t Depth = 0;
  int32_t Parent = -1;  // unit number, -1 for the root
  int32_t Unit = 0;
  friend bool operator==(const TRadioEntry&, const TRadioEntry&) = default;
};

struct TTrack {
  int32_t X = 0, Y = 0;  // world pixels
  int32_t Angle = 0;
  int32_t TimeLeft = 0;
};

// The level's units, numbered 1..UnitCount (slot 0 unused).
extern std::array<TUnit, kMaxUnits + 1> Units;
extern int32_t UnitCount;

extern std::array<TRadioEntry, kMaxRadio> RadioList;
extern int32_t RadioCount;
extern int32_t PreviousRadioCount;

extern std::array<TTrack, kMaxTracks> Tracks;
extern int32_t TrackCount;

extern int32_t SelectedUnit;  // 0: none
// The camera offset: world pixel (wx, wy) shows at (wx + CameraX, wy + CameraY).
extern int32_t CameraX, CameraY;
extern float ScrollVX, ScrollVY;

// Sounds the rules ask for; the host plays them.
enum class GameSound {
  AddDevice, DeleteDevice, IIArming, IIHiding, Explosion, QSet, Beep, Weapon,
  BildingDone, Bilding, BasePlaced,
  Select,  // the selected class's "SelectDevice<class>.wav"
};

// What the rules hand back to the program. The default does nothing, for tests and tools.
class GameHost {
 public:
  virtual ~GameHost() = default;
  virtual void PlaySound(GameSound sound, int unitClass) { (void)sound, (void)unitClass; }
  // Step 9 of the game step: the program redraws the fog textures from the units' light.
  virtual void RedrawFog() {}
  virtual void LevelWon() {}
  virtual void LevelLost() {}
  // Escape was held during a step: the program shows its pause screen.
  virtual void Pause() {}
};
void SetGameHost(GameHost* host);  // nullptr: the default
GameHost& Host();

// What the step reads of the player's input: the mouse for camera scrolling, Escape for pausing.
struct TStepInput {
  int32_t MouseX = 512, MouseY = 384;
  bool EscapeHeld = false;
};

// One 10 ms step of the playing screen.
void GameStep(const TStepInput& input = {});

// Where the game step's time goes (seconds), summed over the steps run while a profile is set;
// for benchmarks. Without one (the default) nothing is measured.
struct TStepProfile {
  double Radio = 0;     // switching the Artificial Intelligence and the centres, the broadcast
  double Movers = 0;    // routes followed and the work at their ends
  double Fighting = 0;  // Defenders, bullets and explosions
  double Feeding = 0;   // enemies choosing and eating algae
  double Other = 0;     // arrivals, scrolling, track marks, sounds, fog
  int64_t Steps = 0;
  double Total() const { return Radio + Movers + Fighting + Feeding + Other; }
};
void SetStepProfile(TStepProfile* profile);  // nullptr: off

// Camera scrolling at the screen edges for a map of MapW x MapH cells.
void ScrollCamera(int32_t mouseX, int32_t mouseY);

void Select(int32_t unit);
void Activate(int32_t unit);
void Deactivate(int32_t unit);
// Starts a route to (x, y); NextState is entered when it ends, at once when the unit already
// stands there. No route leaves the unit idle; returns whether a route was found.
bool SendTo(int32_t unit, int32_t x, int32_t y, int32_t nextState);
// The same for a unit whose destination and next state are already set.
bool StartRoute(int32_t unit);
void AddTrack(int32_t x, int32_t y, int32_t angle, int32_t unit);
// The radius in cells in which a unit lifts the fog.
int32_t LightRadius(int32_t unit);

// Path costs of the game: 6 straight, 7 diagonal, -1 for a cell holding a living unit other than
// the searching unit (enemies and algae pass when PassThrough is on) or lying outside the grid.
// CellCost answers from the occupancy index; ScanCellCost scans every unit, for comparison.
extern int32_t SearchingUnit;
extern bool PassThrough;
int32_t CellCost(int32_t x, int32_t y, int32_t dir);
int32_t ScanCellCost(int32_t x, int32_t y, int32_t dir);
// The same question for code outside a search, naming the searching unit and the switch.
bool CellOccupied(int32_t x, int32_t y, int32_t searchingUnit, bool passThrough);

// Appends a unit (fields as given, counted from 1) and indexes it; 0 when the table is full.
int32_t AddUnit(const TUnit& unit);
// After a unit's position, hit points or class changed: keeps the occupancy index in step.
void UnitChanged(int32_t unit);
// Rebuilds the occupancy index for the current grid and units (after a level load).
void RebuildOccupancy();
// Empties the units, radio list, track marks and remembered radio count.
void ClearUnits();

}  // namespace defense
