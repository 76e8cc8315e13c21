// Game state of Ironveld and the battlefield: the grid, level maps and placement, tanks,
// shells and explosions with their per-tick steps. Plain state and functions; the form
// mirrors the objects into sprites and supplies sound, music and images through Outside.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tanks {

constexpr int kCells = 16;      // columns and rows of the field
constexpr int kCellSize = 32;   // pixels per cell
constexpr int kMaxTanks = 64;
constexpr int kTurnTicks = 33;  // ticks from an order until the buttons are enabled again
constexpr int kShotSlot = 65;   // sound slot of the shots; slots 1..64 belong to the tanks

// Cell codes (low byte of a grid cell).
constexpr int kOpen = 0;
constexpr int kTankBase = 128;     // + tank type
constexpr int kReservedBase = 144; // + tank type
constexpr int kWall = 160;
constexpr int kRing = 240;

// ---- Game state ----
extern uint8_t GameState;  // 0 intro, 1 level screen, 2 battle
extern int32_t LevelNo;
extern int32_t TickCount;
extern int32_t LastOrderTick;
extern bool RoundWon;
extern bool RoundLost;
constexpr int32_t SpeedIntervals[5] = {80, 40, 20, 10, 5};
constexpr double ObeyChance = 0.6;
extern int32_t MusicVolume;

// ---- Randomness: the program's one generator (seeded by the harness's --seed) ----
void Randomize(uint32_t seed);
double Random();             // uniform in [0, 1)
int32_t Random(int32_t n);   // uniform in 0..n-1 (0 when n < 1)

// ---- What the rules need from the program ----
struct ImageInfo {
  int width = 32;
  int height = 32;
  int frames = 1;
};

class Outside {
 public:
  virtual ~Outside() = default;
  virtual void PlaySound(int sample, int slot, int volume);
  virtual void StopSound(int slot);
  virtual void PlayMusic(int number);
  virtual void EnableButtons(bool value);
  // A round ended: show the level screen (LevelNo already set).
  virtual void ShowLevelScreen();
  // Size and frame count of a named sprite image; throws std::runtime_error when missing.
  virtual ImageInfo Image(const std::string& name);
};
// The object the rules report to; nullptr restores the silent default.
void SetOutside(Outside* outside);
Outside& Out();

// ---- Battlefield ----
using Map = std::array<std::array<int16_t, kCells>, kCells>;  // [column-1][row-1]
extern int16_t BattleGrid[kCells + 2][kCells + 2];              // [column][row], ring at 0 and 17
extern bool DangerMap[kCells + 2][kCells + 2];
extern Map LevelMaps[kCells];                                   // map k at index k-1

// Low byte of a cell, the remainder taking the sign of the value.
int CellCode(int col, int row);
// Replaces the low byte, keeping the map's high part.
void SetCellCode(int col, int row, int code);
bool InGrid(int col, int row);   // 0..17
bool OnField(int col, int row);  // 1..16

struct Delta {
  int dc = 0;
  int dr = 0;
};
Delta HeadingDelta(int heading);
bool WithinStep(int step, double pos, int target);
int CellCentre(int cell);     // pixel centre of column or row `cell`
int CellOf(double pixel);     // cell of a pixel position, truncated toward zero

struct UnitType {
  int32_t hp = 0;
  int32_t speed = 0;
};
struct ShellType {
  int32_t damage = 0;
  int32_t speed = 0;
};
extern UnitType TankTypes[16];
extern ShellType ShellTypes[3];
void InitUnitTypes();

struct Placement {
  int32_t col, row, type;
};
struct LevelSetup {
  int32_t count;
  std::vector<Placement> records;
};
const LevelSetup& LevelSetups(int level);  // 1..16

// Reads "LEVELS/<k>.lvl" for k = 1..16 below dataDir (names matched case-insensitively).
// Throws std::runtime_error on a missing or short file, or one larger than kMaxLevelFileBytes.
inline constexpr std::uintmax_t kMaxLevelFileBytes = 4096;
void LoadLevelMaps(const std::filesystem::path& dataDir = ".");
Map ReadLevelFile(const std::filesystem::path& file);
// The file name as given, or the entry that matches it ignoring case, part by part.
std::filesystem::path FindPath(const std::filesystem::path& base, const std::string& relative);

// ---- Objects on the field (mirrored by the form's sprites) ----
enum class ActorKind { Background, Tank, Shell, Explosion };

class Actor {
 public:
  virtual ~Actor() = default;
  virtual void DoMove(int lagCount);
  virtual ActorKind What() const = 0;
  void SetImage(const std::string& name);
  void AnimateImage(int lagCount);  // the pack's image step
  void PlaceFromCentre();           // X, Y from CX, CY

  std::string ImageName;
  int Width = 0, Height = 0, AnimCount = 1;
  double AnimPos = 0, AnimSpeed = 0;
  bool AnimLooped = true;
  double X = 0, Y = 0;
  int Z = 0;
  int Angle = 0;
  double CX = 0, CY = 0;
  bool Dead = false;
  uint64_t Serial = 0;  // creation number in the field, never reused
};

class Background : public Actor {
 public:
  explicit Background(int level);
  ActorKind What() const override { return ActorKind::Background; }
  int Level;
};

class Robot : public Actor {
 public:
  Robot(int type, int heading, int row, int col);
  ~Robot() override;
  void DoMove(int lagCount) override;
  ActorKind What() const override { return ActorKind::Tank; }
  int32_t Id = 0, Kind = 0;
  int32_t TargetX = 0, TargetY = 0, TargetCol = 0, TargetRow = 0;
  int32_t MarkCol = 0, MarkRow = 0, Col = 0, Row = 0;
  int32_t Heading = 0, Step = 0, MaxHP = 0, HP = 0;

 private:
  void StepAxis(double& pos, int target, int forward, int backward);
};

class Bullet : public Actor {
 public:
  Bullet(const Robot& shooter, int heading, int kind);
  void DoMove(int lagCount) override;
  ActorKind What() const override { return ActorKind::Shell; }
  void SetShellTarget(int col, int row);
  int32_t Id = 0, Kind = 0, ShooterId = 0;
  int32_t TargetX = 0, TargetY = 0, TargetCol = 0, TargetRow = 0;
  int32_t PrevCol = 0, PrevRow = 0, Col = 0, Row = 0;
  int32_t Heading = 0, Step = 0, Damage = 0;

 private:
  void StepAxis(double& pos, int target, int forward, int backward);
};

class Exp : public Actor {
 public:
  Exp(int col, int row);
  void DoMove(int lagCount) override;
  ActorKind What() const override { return ActorKind::Explosion; }
};

// The round's objects in drawing order (ascending Z, creation order within a Z); moved in
// that order too.
class Field {
 public:
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Insert(std::move(owned));
    return raw;
  }
  void Move(int lagCount);
  void Dead();   // frees the objects marked dead
  void Clear();  // frees every object
  const std::vector<std::unique_ptr<Actor>>& Actors() const { return actors_; }
  int Count(ActorKind kind) const;

 private:
  void Insert(std::unique_ptr<Actor> actor);
  std::vector<std::unique_ptr<Actor>> actors_;
  std::vector<std::unique_ptr<Actor>> pending_;  // made during Move, joined after it
  bool moving_ = false;
  uint64_t next_ = 1;
};
Field& Sprites();

extern Robot* TankTable[kMaxTanks];
extern uint8_t LiveIds[kMaxTanks];  // index 0 is the first live id
extern int32_t LiveCount;
extern int32_t SideCount[2];
extern int32_t ShellCount;

Robot* LiveTank(int i);  // the i-th live tank, i = 1..LiveCount

void ClearDangerMap();
void BuildBattleGrid(int level);
void StartLevel(int level);
void OrderMove(Robot& tank, int col, int row);
void Die(Robot& tank);
void MarkShellPath(Bullet& shell);
Bullet* Fire(const Robot& tank);  // a shell of the tank's kind, in the direction of its angle

// ---- Turns and rounds ----
enum class Order { Up, Down, Left, Right, Center, Sides, TurnL, TurnR, Fire };
// The player's order: each player tank obeys with ObeyChance; then the computer answers.
void GiveOrder(Order order);
void CarryOut(Robot& tank, Order order);
// Tick steps after the surface check: counting, the turn clock and round end, moving and
// freeing the objects.
void TickRules(int lagCount);
void ShowNextLevel();
void ShowSameLevel();
// Back to the start of the program: intro screen, no round.
void ResetGame();

}  // namespace tanks
