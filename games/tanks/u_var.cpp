/*
 * Runs the tank battle: loads the maps, builds the grid, places both sides, carries out orders and
 * moves tanks, shells and explosions tick by tick. The grid, the live-tank tables and the counters
 * are globals without locks, written by the free functions and by the objects' own constructors
 * and moves. InitUnitTypes and LoadLevelMaps have to run before StartLevel. GiveOrder then sets
 * targets, turns tanks or fires shells, and TickRules moves everything, frees what died and ends
 * the round on the turn clock. Sprites() owns the objects; sound, music and image sizes go through
 * Out().
 */
#include "u_var.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <kit/file_read.h>
#include <kit/paths.h>
#include <kit/random.h>

#include "u_ai.h"

namespace tanks {

uint8_t GameState = 0;
int32_t LevelNo = 0;
int32_t TickCount = 0;
int32_t LastOrderTick = 0;
bool RoundWon = false;
bool RoundLost = false;
int32_t MusicVolume = 100;

int16_t BattleGrid[kCells + 2][kCells + 2] = {};
bool DangerMap[kCells + 2][kCells + 2] = {};
Map LevelMaps[kCells] = {};

UnitType TankTypes[16] = {};
ShellType ShellTypes[3] = {};

// Entry Id - 1 points at a tank owned by Sprites(); ~Robot sets it back to null.
Robot* TankTable[kMaxTanks] = {};
// The first LiveCount entries hold ids in creation order. Positions shift when a tank is freed but
// ids do not, so loops go by position through LiveTank while a shell remembers its shooter by id.
uint8_t LiveIds[kMaxTanks] = {};
int32_t LiveCount = 0;
// Index 0 counts the player's tanks (types below 8), index 1 the computer's. Die lowers it at the
// moment of death, whereas LiveCount falls only when the object is freed.
int32_t SideCount[2] = {0, 0};
// Running number for shell ids within a round; it does not go down when a shell is freed.
int32_t ShellCount = 0;

// ---- Randomness ----

void Randomize(uint32_t seed) { kit::random::seed(seed); }
double Random() { return kit::random::real(); }
int32_t Random(int32_t n) { return kit::random::integer(n); }

// ---- Outside ----

void Outside::PlaySound(int, int, int) {}
void Outside::StopSound(int) {}
void Outside::PlayMusic(int) {}
void Outside::EnableButtons(bool) {}
void Outside::ShowLevelScreen() {}
ImageInfo Outside::Image(const std::string&) { return ImageInfo{}; }

namespace {
Outside gSilent;
// Not owned: an installed object has to outlive its use here, or be taken out with
// SetOutside(nullptr).
Outside* gOutside = &gSilent;
}  // namespace

void SetOutside(Outside* outside) { gOutside = outside ? outside : &gSilent; }
Outside& Out() { return *gOutside; }

// ---- Grid helpers ----

bool InGrid(int col, int row) { return col >= 0 && col <= kCells + 1 && row >= 0 && row <= kCells + 1; }
bool OnField(int col, int row) { return col >= 1 && col <= kCells && row >= 1 && row <= kCells; }

int CellCode(int col, int row) {
  // Outside the grid reads as ring, so callers can test the neighbour of an edge cell without a
  // bounds check.
  if (!InGrid(col, row)) return kRing;
  return BattleGrid[col][row] % 256;
}

void SetCellCode(int col, int row, int code) {
  if (!InGrid(col, row)) return;
  const int value = BattleGrid[col][row];
  // For example 773 (3 * 256 + 5) with code 137 becomes 768 + 137 = 905.
  BattleGrid[col][row] = static_cast<int16_t>(value - value % 256 + code);
}

// A full turn is 256 units, clockwise from 0 = up; rows grow downwards, so up is -1. Other angles
// give no direction, which MarkShellPath has to allow for.
Delta HeadingDelta(int heading) {
  switch (heading) {
    case 0: return {0, -1};
    case 64: return {1, 0};
    case 128: return {0, 1};
    case 192: return {-1, 0};
    default: return {0, 0};
  }
}

bool WithinStep(int step, double pos, int target) { return std::fabs(target - pos) <= step; }
// Cells count from 1: cell 1 is centred on pixel 16, cell 2 on 48, and cell 0 would be at -16.
int CellCentre(int cell) { return cell * kCellSize - kCellSize / 2; }
// Pixels 0 to 31 give cell 1 and 32 gives cell 2. Truncation also puts -31 in cell 1; cell 0
// starts only at -32, which matters to shells leaving at the left or top.
int CellOf(double pixel) { return static_cast<int>(std::trunc(pixel / kCellSize)) + 1; }

namespace {
// One step of `pos` towards `target` at `speed`, unless it is already within the last step;
// `heading` turns to the way it went.
void StepAlong(int32_t& step, int32_t speed, int32_t& heading, double& pos, int target, int forward,
               int backward) {
  // `step` still holds the last tick's value, 0 at rest, so a resting object moves for any
  // difference. A tank going from 16 to 48 at speed 1 reaches 47, where DoMove zeroes the step;
  // the next tick takes the last pixel and lands on 48.
  if (WithinStep(step, pos, target)) return;
  step = speed;
  if (target >= std::trunc(pos)) {
    pos += step;
    heading = forward;
  } else {
    pos -= step;
    heading = backward;
  }
}
}  // namespace

void InitUnitTypes() {
  for (auto& t : TankTypes) t = {};
  // The other types keep zero hit points, so a tank of such a type would die on its first move.
  for (int type : {1, 2, 9, 10}) TankTypes[type] = {100, 1};
  ShellTypes[0] = {};
  // Against 100 hit points, kind 1 needs ten hits and kind 2 four (4 * 30 = 120).
  ShellTypes[1] = {10, 3};
  ShellTypes[2] = {30, 2};
}

// ---- Level files ----

std::filesystem::path FindPath(const std::filesystem::path& base, const std::string& relative) {
  return kit::findFile(base / relative);
}

Map ReadLevelFile(const std::filesystem::path& file) {
  std::string content;
  try {
    // The cells; bytes after them are passed over, as they always were, up to a cap.
    content = kit::readFileLimited(file, kMaxLevelFileBytes);
  } catch (const kit::FileReadError& e) {
    // Either way the read error becomes a std::runtime_error, the type the header promises.
    if (e.reason() == kit::FileReadError::Reason::Missing)
      throw std::runtime_error("cannot open level file " + file.string());
    throw std::runtime_error("level file " + std::string(e.what()));
  }
  if (content.size() < kCells * kCells * 2)
    throw std::runtime_error("level file " + file.string() + " is shorter than 512 bytes");
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  Map map{};
  // Words are little-endian and run down one column after another: word 17, bytes 34 and 35, lands
  // in map[1][1], which is column 2, row 2.
  for (int i = 0; i < kCells * kCells; ++i) {
    const auto value = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    map[i / kCells][i % kCells] = static_cast<int16_t>(value);
  }
  return map;
}

void LoadLevelMaps(const std::filesystem::path& dataDir) {
  // If file k fails, the exception leaves maps 1 to k-1 already replaced.
  for (int k = 1; k <= kCells; ++k)
    LevelMaps[k - 1] = ReadLevelFile(FindPath(dataDir, "LEVELS/" + std::to_string(k) + ".lvl"));
}

// ---- Objects ----

void Actor::DoMove(int lagCount) { AnimateImage(lagCount); }

void Actor::SetImage(const std::string& name) {
  // Looked up before any field changes, so a throw leaves the actor as it was.
  const ImageInfo info = Out().Image(name);
  ImageName = name;
  Width = info.width;
  Height = info.height;
  AnimCount = info.frames;
}

void Actor::AnimateImage(int lagCount) {
  AnimPos += AnimSpeed * lagCount;
  // Also keeps a zero divisor away from fmod below.
  if (AnimCount <= 0) {
    AnimPos = 0;
  } else if (AnimLooped) {
    // The fraction carries over: with four frames, 3.9 + 0.2 wraps to 0.1. The next line brings a
    // negative remainder back into range.
    AnimPos = std::fmod(AnimPos, AnimCount);
    if (AnimPos < 0) AnimPos += AnimCount;
  } else if (AnimPos >= AnimCount) {
    AnimPos = AnimCount - 1;
  }
}

void Actor::PlaceFromCentre() {
  X = CX - Width / 2;
  Y = CY - Height / 2;
}

Background::Background(int level) : Level(level) {
  // Images repeat every 16 levels, so level 17 shows "1". The size is the whole field, 512 pixels
  // a side, set without asking Out().
  ImageName = std::to_string((level - 1) % kCells + 1);
  Width = Height = kCells * kCellSize;
  Z = -1;
}

// Takes the row before the column, the reverse of Exp and the grid helpers. There is no check
// against kMaxTanks here; StartLevel tests LiveCount before each Add.
Robot::Robot(int type, int heading, int row, int col) {
  // The image is looked up first, so a missing one leaves no half-made tank behind.
  SetImage("tank" + std::to_string(type) + "_up");
  ++LiveCount;
  // The id is the new live count, which is unique only while no tank of the round has been freed.
  // StartLevel therefore creates them all up front.
  Id = LiveCount;
  LiveIds[LiveCount - 1] = static_cast<uint8_t>(Id);
  TankTable[Id - 1] = this;
  Kind = type;
  // Types 1 and 2 give side 0, types 9 and 10 give side 1.
  SideCount[(type / 8) & 1] += 1;
  Col = col;
  Row = row;
  AnimPos = 0;
  AnimLooped = true;
  AnimSpeed = 0;
  Heading = heading;
  Angle = heading;
  CX = CellCentre(col);
  CY = CellCentre(row);
  PlaceFromCentre();
  Z = 1;
  TargetCol = MarkCol = col;
  TargetRow = MarkRow = row;
  TargetX = static_cast<int32_t>(std::trunc(CX));
  TargetY = static_cast<int32_t>(std::trunc(CY));
  Step = 0;
  MaxHP = HP = TankTypes[type & 15].hp;
  SetCellCode(col, row, kTankBase + type);
}

Robot::~Robot() {
  // A tank from an earlier round (its table entry reused) must not touch the live list.
  if (Id < 1 || Id > kMaxTanks || TankTable[Id - 1] != this) return;
  TankTable[Id - 1] = nullptr;
  for (int i = 0; i < LiveCount; ++i) {
    if (LiveIds[i] != Id) continue;
    // Closes the gap so that the live ids stay contiguous and in order.
    for (int j = i; j + 1 < kMaxTanks; ++j) LiveIds[j] = LiveIds[j + 1];
    LiveIds[kMaxTanks - 1] = 0;
    --LiveCount;
    break;
  }
}

void Robot::StepAxis(double& pos, int target, int forward, int backward) {
  StepAlong(Step, TankTypes[Kind & 15].speed, Heading, pos, target, forward, backward);
}

// Moves towards the target, hands the grid mark from cell to cell, and only then checks for death,
// so Die clears the cell the tank really occupies.
void Robot::DoMove(int lagCount) {
  AnimateImage(lagCount);
  StepAxis(CX, TargetX, 64, 192);
  StepAxis(CY, TargetY, 128, 0);
  if (Step != 0) {
    AnimSpeed = 0.2;
    Out().PlaySound(1, Id, 50);
    Col = CellOf(CX);
    Row = CellOf(CY);
    // The mark changes hands when the centre crosses a cell border, halfway through the move. The
    // old cell opens and the reserved one turns into an occupied one, for type 9 from 153 to 137.
    if (Col != MarkCol || Row != MarkRow) {
      SetCellCode(MarkCol, MarkRow, kOpen);
      if (OnField(Col, Row)) SetCellCode(Col, Row, kTankBase + Kind);
      MarkCol = Col;
      MarkRow = Row;
    }
  }
  if (WithinStep(Step, CX, TargetX) && WithinStep(Step, CY, TargetY)) {
    Out().StopSound(Id);
    AnimSpeed = 0;
    Step = 0;
  }
  Angle = Heading;
  PlaceFromCentre();
  // Shells only lower HP. They have a higher Z and move after the tanks, so a tank hit in this
  // tick dies in the next, and once only, however many shells struck it.
  if (HP <= 0 && !Dead) {
    Out().PlaySound(3, Id, 100);
    Die(*this);
    Sprites().Add<Exp>(Col, Row);
  }
}

Bullet::Bullet(const Robot& shooter, int heading, int kind) {
  SetImage("missle" + std::to_string(kind) + "_up");
  ++ShellCount;
  Id = ShellCount;
  Kind = kind;
  ShooterId = shooter.Id;
  AnimPos = 0;
  AnimLooped = true;
  AnimSpeed = 0.2;
  Col = shooter.Col;
  Row = shooter.Row;
  CX = CellCentre(Col);
  CY = CellCentre(Row);
  PlaceFromCentre();
  Z = 2;
  TargetCol = Col;
  TargetRow = Row;
  TargetX = static_cast<int32_t>(std::trunc(CX));
  TargetY = static_cast<int32_t>(std::trunc(CY));
  // Cell 0,0 is off the field, so the first DoMove counts as entering a new cell and marks the
  // path.
  PrevCol = PrevRow = 0;
  Heading = 0;
  const ShellType type = (kind >= 1 && kind <= 2) ? ShellTypes[kind] : ShellType{};
  Step = type.speed;
  Damage = type.damage;
  // Targets lie beyond the ring so that the shell really leaves the field. Column 0 would not do:
  // its centre, -16, still counts as cell 1, while the way to -48 passes -32, where cell 0 begins.
  switch (heading) {
    case 0: SetShellTarget(Col, -1); break;
    case 64: SetShellTarget(kCells + 2, Row); break;
    case 128: SetShellTarget(Col, kCells + 2); break;
    case 192: SetShellTarget(-1, Row); break;
    default: break;
  }
  Out().PlaySound(2, kShotSlot, 100);
}

void Bullet::SetShellTarget(int col, int row) {
  TargetCol = col;
  TargetRow = row;
  TargetX = CellCentre(col);
  TargetY = CellCentre(row);
}

void Bullet::StepAxis(double& pos, int target, int forward, int backward) {
  const int32_t speed = (Kind >= 1 && Kind <= 2) ? ShellTypes[Kind].speed : 0;
  StepAlong(Step, speed, Heading, pos, target, forward, backward);
}

void Bullet::DoMove(int lagCount) {
  AnimateImage(lagCount);
  StepAxis(CX, TargetX, 64, 192);
  StepAxis(CY, TargetY, 128, 0);
  if (Step != 0) {
    AnimSpeed = 0.2;
    Col = CellOf(CX);
    Row = CellOf(CY);
    // Path marks and hits are handled once per cell entered, not on each tick.
    if (Col != PrevCol || Row != PrevRow) {
      MarkShellPath(*this);
      PrevCol = Col;
      PrevRow = Row;
      const int code = CellCode(Col, Row);
      // The code range picks out cells occupied by a tank; reserved cells (144 and up), walls and
      // the ring are passed by.
      if (code >= kTankBase && code < kReservedBase) {
        for (int i = 1; i <= LiveCount; ++i) {
          Robot* tank = LiveTank(i);
          // The shell starts in its shooter's cell, so the shooter has to be skipped.
          if (!tank || tank->Id == ShooterId || tank->Col != Col || tank->Row != Row) continue;
          Dead = true;
          tank->HP -= Damage;
          // MarkShellPath has just marked this occupied cell, and a spent shell will not move on
          // to clear it.
          DangerMap[Col][Row] = false;
          break;
        }
      }
    }
  }
  if (WithinStep(Step, CX, TargetX) && WithinStep(Step, CY, TargetY)) {
    AnimSpeed = 0;
    Step = 0;
  }
  Angle = Heading;
  PlaceFromCentre();
  if (!OnField(Col, Row)) Dead = true;
}

Exp::Exp(int col, int row) {
  SetImage("explode");
  AnimPos = 0;
  AnimLooped = false;
  AnimSpeed = 0.2;
  CX = CellCentre(col);
  CY = CellCentre(row);
  PlaceFromCentre();
  Z = 0;
}

void Exp::DoMove(int lagCount) {
  AnimateImage(lagCount);
  // The exact comparison works because AnimateImage sets a finished, unlooped animation to
  // AnimCount - 1.
  if (AnimPos == AnimCount - 1) Dead = true;
}

// ---- Field ----

void Field::Insert(std::unique_ptr<Actor> actor) {
  // An object that waited in pending_ comes through here twice and keeps its first number.
  if (!actor->Serial) actor->Serial = next_++;
  if (moving_) {
    pending_.push_back(std::move(actor));
    return;
  }
  const int z = actor->Z;
  // upper_bound places the object after those of equal Z, which keeps creation order within a Z.
  auto at = std::upper_bound(actors_.begin(), actors_.end(), z,
                             [](int value, const std::unique_ptr<Actor>& a) { return value < a->Z; });
  actors_.insert(at, std::move(actor));
}

void Field::Move(int lagCount) {
  // Objects made during the pass (explosions) join after it and move from the next tick.
  struct Guard {
    Field& f;
    ~Guard() {
      // Has to be false before the inserts, or they would go straight back to pending_. As a
      // destructor this also runs when a DoMove throws, for instance on a missing explosion image.
      f.moving_ = false;
      auto pending = std::move(f.pending_);
      f.pending_.clear();
      for (auto& a : pending) f.Insert(std::move(a));
    }
  };
  moving_ = true;
  Guard guard{*this};
  // Insert leaves actors_ alone during the pass, so the vector cannot reallocate under a running
  // DoMove. Clear and Dead must not be called from one.
  for (size_t i = 0; i < actors_.size(); ++i) actors_[i]->DoMove(lagCount);
}

void Field::Dead() {
  std::vector<std::unique_ptr<Actor>> gone;
  std::vector<std::unique_ptr<Actor>> kept;
  for (auto& a : actors_) (a->Dead ? gone : kept).push_back(std::move(a));
  // The survivors are in place, in their old order, before the dead are destroyed, so destructors
  // see a consistent field.
  actors_ = std::move(kept);
  gone.clear();
}

void Field::Clear() {
  // Emptied first for the same reason as in Dead: ~Robot runs while the field is already bare.
  auto gone = std::move(actors_);
  actors_.clear();
  pending_.clear();
  gone.clear();
}

int Field::Count(ActorKind kind) const {
  return static_cast<int>(std::count_if(actors_.begin(), actors_.end(),
                                        [kind](const auto& a) { return a->What() == kind; }));
}

Field& Sprites() {
  static Field field;
  return field;
}

Robot* LiveTank(int i) {
  if (i < 1 || i > LiveCount) return nullptr;
  const int id = LiveIds[i - 1];
  if (id < 1 || id > kMaxTanks) return nullptr;
  return TankTable[id - 1];
}

// ---- Rounds ----

void ClearDangerMap() {
  for (auto& column : DangerMap)
    for (bool& flag : column) flag = false;
}

void BuildBattleGrid(int level) {
  ClearDangerMap();
  // Maps repeat after 16 levels, level 17 using map 1 again; `level` must be at least 1.
  const Map& map = LevelMaps[(level - 1) % kCells];
  for (int c = 0; c <= kCells + 1; ++c) {
    for (int r = 0; r <= kCells + 1; ++r) {
      if (OnField(c, r))
        BattleGrid[c][r] = map[c - 1][r - 1];
      else
        BattleGrid[c][r] = kRing;
    }
  }
}

namespace {
// Has to use the same test as the random placement in StartLevel, which relies on it to know that
// its draws can succeed.
bool AnyFreeTopCell() {
  for (int c = 1; c <= kCells; ++c)
    for (int r = 1; r <= 4; ++r)
      if (BattleGrid[c][r] == 0) return true;
  return false;
}
}  // namespace

// Counters, grid and tables are reset before the first Add, because each Robot constructor writes
// to them. The field itself is not emptied here; ShowNextLevel, ShowSameLevel and ResetGame do
// that beforehand.
void StartLevel(int level) {
  level = std::max(level, 1);
  RoundWon = false;
  RoundLost = false;
  TickCount = 0;
  SideCount[0] = SideCount[1] = 0;
  LiveCount = 0;
  ShellCount = 0;
  BuildBattleGrid(level);
  for (auto& id : LiveIds) id = 0;
  for (auto& tank : TankTable) tank = nullptr;
  Sprites().Add<Background>(level);
  GameState = 2;
  // Numbers 1 to 4 for the first two levels, 0 to 4 after them.
  const int music = level <= 2 ? 1 + Random(4) : Random(5);
  Out().PlayMusic(music);

  const int m = (level - 1) % kCells + 1;
  const LevelSetup& setup = LevelSetups(m);
  const int count = setup.count;
  // Two more tanks for each full pass through the 16 setups: level 20 uses setup 4 with 12 tanks
  // and adds 2.
  const int extra = ((level - 1) / kCells) * 2;
  int placed = 0;
  for (const Placement& p : setup.records) {
    // Returns rather than breaks, so a zero field also skips the random tanks.
    if (p.col == 0 || p.row == 0 || p.type == 0) return;
    // Compares the whole value, not just the low byte, so a cell with a high part from the map is
    // not used. A skipped record is not counted, and a random tank below takes its place.
    if (!OnField(p.col, p.row) || BattleGrid[p.col][p.row] != 0) continue;
    if (LiveCount >= kMaxTanks) return;
    Sprites().Add<Robot>(p.type, p.type > 7 ? 128 : 0, p.row, p.col);
    ++placed;
  }
  // The second limit caps the extra tanks at 16, which takes effect from level 145 on.
  while (placed < count + extra && placed < count + 16) {
    // Stop rather than draw forever once the top rows are full.
    if (LiveCount >= kMaxTanks || !AnyFreeTopCell()) break;
    const int c = 1 + Random(16);
    const int r = 1 + Random(4);
    // Draws 0 to 9 give type 9 and 10 to 14 give type 10, a chance of two to one.
    const int t = 9 + Random(15) / 10;
    if (BattleGrid[c][r] != 0) continue;
    Sprites().Add<Robot>(t, 128, r, c);
    ++placed;
  }
}

void OrderMove(Robot& tank, int col, int row) {
  // Codes from 128 up cover tanks, reservations, walls and the ring, so this one test also keeps
  // tanks on the field.
  if (!InGrid(col, row) || CellCode(col, row) >= kTankBase) return;
  tank.TargetCol = col;
  tank.TargetRow = row;
  tank.TargetX = CellCentre(col);
  tank.TargetY = CellCentre(row);
  // Reserving at once stops a second tank from choosing the same cell before this one arrives.
  SetCellCode(col, row, kReservedBase + tank.Kind);
}

// Only marks the tank: Field::Dead frees it later, and ~Robot then takes it off the live list.
void Die(Robot& tank) {
  SetCellCode(tank.Col, tank.Row, kOpen);
  SideCount[(tank.Kind / 8) & 1] -= 1;
  tank.Dead = true;
}

// Called on each cell change: clears the flag of the cell just left, then flags the open cells
// ahead and the first one that is not open.
void MarkShellPath(Bullet& shell) {
  const Delta d = HeadingDelta(shell.Heading);
  if (InGrid(shell.PrevCol, shell.PrevRow)) DangerMap[shell.PrevCol][shell.PrevRow] = false;
  int c = shell.Col;
  int r = shell.Row;
  // Without a direction the loop would stay on one open cell forever.
  if (d.dc != 0 || d.dr != 0) {
    while (OnField(c, r) && CellCode(c, r) == kOpen) {
      DangerMap[c][r] = true;
      c += d.dc;
      r += d.dr;
    }
  }
  if (InGrid(c, r)) DangerMap[c][r] = true;
}

// Type 9 fires kind 1 and type 10 kind 2. The field owns the shell, so the pointer is good only
// until the shell is freed.
Bullet* Fire(const Robot& tank) { return Sprites().Add<Bullet>(tank, tank.Angle, tank.Kind % 8); }

// ---- Orders and the tick ----

void CarryOut(Robot& tank, Order order) {
  switch (order) {
    case Order::Up: OrderMove(tank, tank.Col, tank.Row - 1); break;
    case Order::Down: OrderMove(tank, tank.Col, tank.Row + 1); break;
    case Order::Left: OrderMove(tank, tank.Col - 1, tank.Row); break;
    case Order::Right: OrderMove(tank, tank.Col + 1, tank.Row); break;
    // The middle lies between columns 8 and 9: Center takes column 8 to 9 and 9 to 8, Sides takes
    // 8 to 7 and 9 to 10.
    case Order::Center: OrderMove(tank, tank.Col <= 8 ? tank.Col + 1 : tank.Col - 1, tank.Row); break;
    case Order::Sides: OrderMove(tank, tank.Col > 8 ? tank.Col + 1 : tank.Col - 1, tank.Row); break;
    // Adding 192 is a quarter turn left without going negative: 0 becomes 192. Fire aims by Angle,
    // which DoMove copies from Heading, so a turn affects shots only after the next tick.
    case Order::TurnL: tank.Heading = (tank.Heading + 192) % 256; break;
    case Order::TurnR: tank.Heading = (tank.Heading + 64) % 256; break;
    case Order::Fire: Fire(tank); break;
  }
}

void GiveOrder(Order order) {
  for (int i = 1; i <= LiveCount; ++i) {
    Robot* tank = LiveTank(i);
    if (!tank || tank->Kind >= 8) continue;
    // Each tank draws for itself, in live order. A tank's old cell stays occupied until it moves,
    // so on Up a tank directly behind another is refused even when the front one goes.
    if (Random() < ObeyChance) CarryOut(*tank, order);
  }
  ComputerTurn();
}

void TickRules(int lagCount) {
  ++TickCount;
  if (GameState == 2) {
    // Counts deaths up to the previous tick, since Move runs further down. The win is tested
    // first, so it decides when both sides are gone at once.
    if (SideCount[1] < 1)
      RoundWon = true;
    else if (SideCount[0] < 1)
      RoundLost = true;
    // TickCount rises by one per call whatever lagCount is, so equality holds for a single tick
    // per order. A tank needs 32 ticks for a cell, so it has arrived by the 33rd. A decided round
    // also waits for this moment.
    if (TickCount == LastOrderTick + kTurnTicks) {
      Out().EnableButtons(true);
      if (RoundWon) ShowNextLevel();
      if (RoundLost) ShowSameLevel();
    }
  }
  // Moving comes after the round end, which may have emptied the field; Dead follows so that
  // objects killed in this tick are freed in it.
  Sprites().Move(lagCount);
  Sprites().Dead();
}

void ShowNextLevel() {
  Sprites().Clear();
  GameState = 1;
  // Raised before ShowLevelScreen, which expects the new number.
  LevelNo += 1;
  Out().ShowLevelScreen();
}

void ShowSameLevel() {
  Sprites().Clear();
  GameState = 1;
  Out().ShowLevelScreen();
}

void ResetGame() {
  // Goes first, while ~Robot can still find its table entries. Maps, unit types and the grid are
  // left alone; StartLevel rebuilds the grid.
  Sprites().Clear();
  GameState = 0;
  LevelNo = 0;
  TickCount = 0;
  LastOrderTick = 0;
  RoundWon = RoundLost = false;
  MusicVolume = 100;
  LiveCount = 0;
  SideCount[0] = SideCount[1] = 0;
  ShellCount = 0;
  for (auto& id : LiveIds) id = 0;
  for (auto& tank : TankTable) tank = nullptr;
  ClearDangerMap();
}

}  // namespace tanks

// ---- Placement of both battalions: count, then records "column,row,type" in order ----

namespace tanks {
namespace {
// `count` is how many tanks StartLevel aims for before extras, kept apart from the number of
// records.
struct SetupText {
  int32_t count;
  const char* records;
};
// Index is level - 1. "6,15,1" puts a type 1 tank in column 6, row 15. Pieces of a split string
// need a blank at the joint, or two numbers would run together.
constexpr SetupText kSetupTexts[kCells] = {
  {10, "6,15,1 6,16,1 8,15,1 8,16,1 10,15,1 10,16,1 12,15,1 12,16,1 7,2,9 9,2,9"},  // 1
  {8, "7,14,1 7,15,1 7,16,1 8,14,1 8,15,1 8,16,1 3,1,9 14,1,9"},  // 2
  {10, "6,15,1 7,16,1 8,15,1 9,16,1 10,15,1 11,16,1 9,1,9 10,2,9 11,2,9 12,1,9"},  // 3
  {12, "7,16,1 8,15,1 9,14,1 10,13,1 11,14,1 12,15,1 13,13,1 5,1,9 6,2,9 7,3,9 8,2,9 9,1,9"},  // 4
  {12, "6,16,1 7,16,1 8,16,1 9,16,1 10,16,1 11,16,1 4,1,9 5,2,9 6,1,9 11,1,9 12,2,9 13,1,9"},  // 5
  {10, "9,16,2 9,15,1 8,15,1 10,15,1 9,14,1 8,1,10 7,1,9 9,1,9 10,1,10 11,1,9"},  // 6
  {12, "8,16,2 9,16,2 8,15,1 9,15,1 8,14,1 9,14,1 8,13,1 9,13,1 8,1,10 9,1,10 7,2,9 10,2,9"},  // 7
  // 8
  {20,
   "1,16,2 16,16,2 2,16,1 2,15,1 15,16,1 15,15,1 5,15,1 5,16,1 12,15,1 12,16,1 "
   "7,15,1 7,16,1 10,15,1 10,16,1 7,1,10 10,1,10 8,2,10 9,2,10 3,1,9 14,1,9"},
  // 9
  {18,
   "7,16,1 8,16,1 9,16,1 10,16,1 7,15,1 8,15,1 9,15,1 10,15,1 7,14,1 8,14,1 9,14,1 "
   "10,14,1 7,1,9 8,1,9 9,1,9 10,1,9 6,2,10 11,2,10"},
  // 10
  {26,
   "1,16,1 3,15,1 3,16,1 4,16,1 5,16,1 6,16,1 8,15,1 8,16,1 9,16,1 9,15,1 11,16,1 "
   "12,16,1 14,15,1 14,16,1 15,16,1 16,16,1 2,1,9 2,2,9 3,2,9 7,2,10 7,1,9 8,2,9 "
   "10,1,10 10,2,9 14,1,9 14,2,9"},
  // 11
  {16,
   "16,16,2 15,15,1 14,16,1 16,14,1 13,15,1 12,16,1 12,14,1 14,14,1 1,1,10 1,3,9 "
   "2,2,9 3,1,9 3,3,9 4,2,9 5,1,9 5,3,9"},
  // 12
  {18,
   "7,16,1 7,15,2 8,15,1 9,15,1 10,16,1 10,15,2 6,15,2 11,15,2 7,1,9 7,2,9 7,3,9 "
   "10,1,9 10,2,9 10,3,9 8,1,10 9,1,10 5,2,10 12,2,10"},
  // 13
  {28,
   "2,15,1 2,16,2 3,15,2 3,16,1 7,15,1 7,16,2 8,15,2 8,16,1 12,15,1 12,16,2 13,15,2 "
   "13,16,1 1,1,9 2,2,9 3,1,9 4,2,9 5,1,9 6,2,9 7,1,9 8,2,9 9,1,10 10,2,10 11,1,9 "
   "12,2,9 13,1,9 14,2,9 15,1,9 16,2,9"},
  // 14
  {32,
   "2,16,2 2,15,1 2,14,1 2,13,1 6,16,2 6,15,1 6,14,1 6,13,1 11,16,2 11,15,1 11,14,1 "
   "11,13,1 15,16,2 15,15,1 15,14,1 15,13,1 2,1,10 6,1,10 11,1,10 15,1,10 4,2,9 "
   "5,2,9 4,1,9 5,1,9 12,1,9 12,2,9 13,1,9 13,2,9 8,2,9 9,2,9 8,3,9 9,3,9"},
  // 15
  {32,
   "7,16,2 8,16,2 9,16,2 10,16,2 7,15,1 8,15,1 9,15,1 10,15,1 7,14,1 8,14,1 9,14,1 "
   "10,14,1 1,1,9 2,2,9 3,1,9 3,3,9 4,2,9 4,4,9 5,1,9 6,2,9 7,3,10 8,2,10 9,2,10 "
   "10,3,10 11,2,9 12,1,9 13,4,9 13,2,9 14,3,9 14,1,9 15,2,9 16,1,9"},
  // 16
  {32,
   "7,16,1 8,16,2 9,16,2 10,16,1 7,15,1 8,15,2 9,15,2 10,15,1 7,14,1 8,14,2 9,14,1 "
   "10,14,1 6,5,10 7,4,10 8,3,10 9,3,10 10,4,10 11,5,10 6,2,9 7,1,9 10,1,9 11,2,9 "
   "5,1,9 5,3,9 12,1,9 12,3,9 7,2,9 10,2,9 8,1,9 9,1,9 3,1,10 14,1,10"},
};

LevelSetup ParseSetup(const SetupText& text) {
  LevelSetup setup{text.count, {}};
  const char* p = text.records;
  while (*p) {
    Placement rec{};
    int consumed = 0;
    // %n stores the characters read without counting towards the result, so 3 means a full record
    // and `consumed` leads to the next. Anything else ends the list quietly.
    if (std::sscanf(p, " %d,%d,%d%n", &rec.col, &rec.row, &rec.type, &consumed) != 3) break;
    setup.records.push_back(rec);
    p += consumed;
  }
  return setup;
}
}  // namespace

const LevelSetup& LevelSetups(int level) {
  // Parsed once, on the first call; the returned references stay valid for the rest of the
  // program.
  static const std::array<LevelSetup, kCells> setups = [] {
    std::array<LevelSetup, kCells> all;
    for (int i = 0; i < kCells; ++i) all[i] = ParseSetup(kSetupTexts[i]);
    return all;
  }();
  // Out-of-range levels are clamped, not wrapped: 0 gives setup 1 and 17 gives 16. StartLevel
  // wraps the number itself before calling.
  return setups[(std::clamp(level, 1, kCells)) - 1];
}

}  // namespace tanks
