#include "u_game.h"

#include <kit/translation.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "u_combat.h"
#include "u_map.h"
#include "u_math.h"
#include "u_orders.h"

namespace defense {

const std::array<TClassSet, kClassCount> ClassSet = {{
    {24, N_("Искуственный Интеллект"), 512, 1},
    {16, N_("Command Center"), 256, 1},
    {10, N_("Робот"), 128, 1},
    {4, N_("Центр Квалификации"), 196, 1},
    {0, N_("Строительство"), 196, 1},
    {0, N_("Трава"), 1024, 0},
    {0, N_("Противник"), 16, 0},
}};

std::array<TUnit, kMaxUnits + 1> Units;
int32_t UnitCount = 0;
std::array<TRadioEntry, kMaxRadio> RadioList;
int32_t RadioCount = 0;
int32_t PreviousRadioCount = 0;
std::array<TTrack, kMaxTracks> Tracks;
int32_t TrackCount = 0;
int32_t SelectedUnit = 0;
int32_t CameraX = 0, CameraY = 0;
float ScrollVX = 0, ScrollVY = 0;

namespace {

GameHost defaultHost;
GameHost* host = &defaultHost;

constexpr int32_t kIntelligenceFrames = 19;
constexpr int32_t kQualificationFrames = 15;
constexpr int32_t kScreenW = 1024, kScreenH = 768;
// Speed per cell of distance at which a 2-degree turn keeps the turning circle's diameter
// below the distance to the point (2 degrees = 0.0349 radians).
constexpr float kTurnSpeedPerCell = 0.0349f / 2.2f;

// Which units are in this step's radio list, so a broadcast skips them without a search.
std::array<uint8_t, kMaxUnits + 1> inRadioList;

TUnit& unitAt(int32_t i) { return Units[static_cast<size_t>(i)]; }

int32_t signalBars(float dist, int32_t range) { return Nearest((1.0f - dist / static_cast<float>(range)) * 4.0f); }

void appendRadio(int32_t depth, int32_t parent, int32_t unit) {
  if (RadioCount >= kMaxRadio) return;
  RadioList[static_cast<size_t>(RadioCount++)] = {depth, parent, unit};
  inRadioList[static_cast<size_t>(unit)] = 1;
}

// The machines a broadcast can reach (switched on, not enemies) in buckets of 8 x 8 cells, built
// when the Artificial Intelligence starts its broadcast, so each transmitter looks only at the
// machines near it instead of at every unit.
constexpr int32_t kRadioBucket = 8;
struct TRadioGrid {
  int32_t w = 0, h = 0;
  std::vector<int32_t> start;  // per bucket, its first entry in units; one more at the end
  std::vector<int32_t> units;
  std::vector<int32_t> bucketOf;  // per unit, -1 when it cannot be reached
  std::vector<int32_t> candidates;
  const std::vector<int32_t> none{};
} radioGrid;

int32_t bucketCoord(float v, int32_t n) {
  const float b = std::floor(v / kRadioBucket);
  return b < 0 ? 0 : b >= static_cast<float>(n) ? n - 1 : static_cast<int32_t>(b);
}

void BuildRadioGrid() {
  TRadioGrid& g = radioGrid;
  g.w = std::max(1, (MapWidth + kRadioBucket - 1) / kRadioBucket);
  g.h = std::max(1, (MapHeight + kRadioBucket - 1) / kRadioBucket);
  g.start.assign(static_cast<size_t>(g.w * g.h + 1), 0);
  g.bucketOf.assign(static_cast<size_t>(UnitCount + 1), -1);
  for (int32_t i = 1; i <= UnitCount; ++i) {
    const TUnit& u = unitAt(i);
    if (u.Enabled != 1 || u.Class == ucEnemy) continue;
    const int32_t b = bucketCoord(u.Y, g.h) * g.w + bucketCoord(u.X, g.w);
    g.bucketOf[static_cast<size_t>(i)] = b;
    ++g.start[static_cast<size_t>(b + 1)];
  }
  for (size_t b = 1; b < g.start.size(); ++b) g.start[b] += g.start[b - 1];
  g.units.resize(static_cast<size_t>(g.start.back()));
  std::vector<int32_t> fill(g.start.begin(), g.start.end() - 1);
  for (int32_t i = 1; i <= UnitCount; ++i)  // in unit order within each bucket
    if (const int32_t b = g.bucketOf[static_cast<size_t>(i)]; b >= 0) g.units[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = i;
}

// The reachable machines in the buckets around (x, y) within range, in unit order.
const std::vector<int32_t>& RadioCandidates(float x, float y, float range) {
  TRadioGrid& g = radioGrid;
  g.candidates.clear();
  const int32_t bx0 = bucketCoord(x - range, g.w), bx1 = bucketCoord(x + range, g.w);
  const int32_t by0 = bucketCoord(y - range, g.h), by1 = bucketCoord(y + range, g.h);
  for (int32_t by = by0; by <= by1; ++by)
    for (int32_t bx = bx0; bx <= bx1; ++bx) {
      const int32_t b = by * g.w + bx;
      g.candidates.insert(g.candidates.end(), g.units.begin() + g.start[static_cast<size_t>(b)],
                          g.units.begin() + g.start[static_cast<size_t>(b + 1)]);
    }
  std::sort(g.candidates.begin(), g.candidates.end());
  return g.candidates;
}

// The broadcast of unit u at depth d: it takes up every machine in its range that has been in
// contact long enough, then relays depth first through the machines it took up.
void Broadcast(int32_t strength, int32_t depth, int32_t u, bool add, int32_t parent) {
  TUnit& sender = unitAt(u);
  if (sender.Class == ucEnemy) return;
  if (add) appendRadio(depth, parent, u);
  sender.Signal = static_cast<uint8_t>(strength);
  sender.RadioReached = 1;
  const int32_t range = ClassSet[sender.Class].Range;
  const float rangeF = static_cast<float>(range);
  const int32_t firstChild = RadioCount;
  // Only switched-on machines other than enemies can be taken up; the grid holds just those.
  // The candidates come back in unit order, so the list is built as a scan of all units would.
  // (The relaying below starts only after this loop, so the shared candidate list is free.)
  for (const int32_t i : range > 0 ? RadioCandidates(sender.X, sender.Y, rangeF) : radioGrid.none) {
    if (inRadioList[static_cast<size_t>(i)] || i == parent) continue;
    TUnit& other = unitAt(i);
    const float dist = MDistance(other.X, other.Y, sender.X, sender.Y);
    if (!(dist < rangeF)) continue;
    if (other.Discovery < 100) {
      ++other.Discovery;
      continue;
    }
    if (RadioCount >= kMaxRadio) continue;
    appendRadio(depth + 1, u, i);
    if (sender.ChildCount < kMaxChildren) sender.Children[static_cast<size_t>(sender.ChildCount++)] = i;
    other.Signal = static_cast<uint8_t>(signalBars(dist, range));
    other.RadioReached = 1;
  }
  // The entries with this parent are exactly those appended above.
  const int32_t lastChild = RadioCount;
  for (int32_t e = firstChild; e < lastChild; ++e) {
    const int32_t child = RadioList[static_cast<size_t>(e)].Unit;
    const TUnit& c = unitAt(child);
    const float dist = MDistance(c.X, c.Y, sender.X, sender.Y);
    Broadcast(signalBars(dist, range), depth + 1, child, false, u);
  }
}

// Switching on and off of the Artificial Intelligence and a Qualification Center.
void SwitchingStep(int32_t i) {
  TUnit& u = unitAt(i);
  const int32_t frames = u.Class == ucIntelligence ? kIntelligenceFrames : kQualificationFrames;
  switch (u.State) {
    case stSwitchingOn:
    case stSwitchingOff:
      if (++u.TickCounter >= 9) {
        u.TickCounter = 0;
        if (++u.Counter >= frames) {
          u.Counter = 0;
          u.State = u.State == stSwitchingOn ? stOn : stOff;
        }
      }
      break;
    case stOn:
      if (u.Class == ucIntelligence) {
        BuildRadioGrid();
        Broadcast(4, 0, i, true, -1);
      }
      if (++u.TickCounter > 360) u.TickCounter = 0;
      break;
    default:
      break;
  }
}

void MarkTrack(int32_t i) {
  TUnit& u = unitAt(i);
  AddTrack(Nearest(kWorldCell * u.X), Nearest(kWorldCell * u.Y), u.Heading, i);
  u.Counter = 0;
}

// Turns a unit's heading one step towards angle t; a mark every 4 steps of turning.
void TurnTowards(int32_t i, float t) {
  TUnit& u = unitAt(i);
  u.Heading += TurnStep(t, Wrap360(static_cast<float>(u.Heading)));
  if (++u.Counter >= 4) MarkTrack(i);
}

// The unit has reached its destination: it goes on to the state it was sent for.
void Arrive(int32_t i) {
  TUnit& u = unitAt(i);
  u.State = u.NextState;
  if (u.State == stBuilding) Host().PlaySound(GameSound::Bilding, u.Class);
}

// Whether the unit is on its way to work at a target (which has corners to choose from).
bool GoingToWork(const TUnit& u) {
  return u.NextState >= stBuilding && u.NextState <= stQualifying && u.WorkTarget >= 1 && u.WorkTarget <= UnitCount;
}

// A route from where the unit stands to its destination.
void SearchRoute(int32_t i) {
  TUnit& u = unitAt(i);
  SearchingUnit = i;
  PassThrough = u.Class == ucEnemy;
  FindPath(u.Route, Nearest(u.X), Nearest(u.Y), u.DestX, u.DestY, CellCost);
  u.RouteIndex = 1;
}

// The way ahead is blocked: a new route from here. When the corner the unit was heading for has
// been taken meanwhile, another free corner of the same target is chosen and searched once
// more. False when the unit stopped, or arrived because it already stands on its goal.
bool Reroute(int32_t i) {
  TUnit& u = unitAt(i);
  SearchRoute(i);
  if (u.Route.Length == 0 && GoingToWork(u) && CellOccupied(u.DestX, u.DestY, i, false)) {
    const TUnit& target = unitAt(u.WorkTarget);
    const TCell targetCell{Nearest(target.X), Nearest(target.Y)};
    const TCell corner = FreeCorner(targetCell, u.X, u.Y, i);
    if (!(corner == targetCell)) {
      u.DestX = corner.X;
      u.DestY = corner.Y;
      SearchRoute(i);
    }
  }
  if (u.Route.Length == 0) {
    u.State = stIdle;
    return false;
  }
  if (u.Route.Length == 1) {
    Arrive(i);
    return false;
  }
  return true;
}

void FollowRoute(int32_t i) {
  TUnit& u = unitAt(i);
  if (u.RouteIndex < 1 || u.RouteIndex > u.Route.Length - 1) {
    u.State = stIdle;
    return;
  }
  TPathPoint next = u.Route.Points[static_cast<size_t>(u.RouteIndex)];
  if (CellOccupied(next.X, next.Y, i, u.Class == ucEnemy)) {
    if (!Reroute(i)) return;
    next = u.Route.Points[1];
  }
  if (MDistance(u.X, u.Y, static_cast<float>(next.X), static_cast<float>(next.Y)) < 0.1f) {
    if (u.RouteIndex == u.Route.Length - 1)
      Arrive(i);
    else
      ++u.RouteIndex;
    return;
  }
  const float heading = static_cast<float>(u.Heading);
  u.X -= MCos(heading) * u.Speed;
  u.Y -= MSin(heading) * u.Speed;
  UnitChanged(i);
  const float t = Wrap360(MFindAngle(static_cast<float>(Nearest(kWorldCell * u.X)), static_cast<float>(Nearest(kWorldCell * u.Y)),
                                     static_cast<float>(kWorldCell * next.X), static_cast<float>(kWorldCell * next.Y)));
  const float h = Wrap360(heading);
  if (u.Speed < 0.015f) u.Speed += 0.001f;
  if (Facing(t, h)) {
    u.Speed = u.Speed / 1.001f;
    if (++u.Counter >= 8) MarkTrack(i);
  } else {
    u.Heading += TurnStep(t, h);
    // Turning 2 degrees a step at full speed describes a circle of 0.43 cells: a point closer
    // than that to the side is circled for ever. Near its point a turning unit slows down so
    // that its circle stays smaller than the distance left; far from it nothing changes.
    const float dist = MDistance(u.X, u.Y, static_cast<float>(next.X), static_cast<float>(next.Y));
    u.Speed = std::min(u.Speed, kTurnSpeedPerCell * dist);
    if (++u.Counter >= 4) MarkTrack(i);
  }
}

// Work states turn the unit to face its target first.
void WorkStep(int32_t i) {
  TUnit& u = unitAt(i);
  if (u.WorkTarget < 1 || u.WorkTarget > UnitCount) {
    u.State = stIdle;
    return;
  }
  const TUnit& target = unitAt(u.WorkTarget);
  const float t = Wrap360(MFindAngle(static_cast<float>(Nearest(kWorldCell * u.X)), static_cast<float>(Nearest(kWorldCell * u.Y)),
                                     static_cast<float>(Nearest(kWorldCell * target.X)),
                                     static_cast<float>(Nearest(kWorldCell * target.Y))));
  if (Facing(t, Wrap360(static_cast<float>(u.Heading))))
    DoWork(i);
  else
    TurnTowards(i, t);
}

void MoverStep(int32_t i) {
  const int32_t state = unitAt(i).State;
  if (state == stMoving)
    FollowRoute(i);
  else if (state >= stBuilding && state <= stQualifying)
    WorkStep(i);
}

void AgeTracks() {
  for (int32_t i = 0; i < TrackCount;) {
    TTrack& mark = Tracks[static_cast<size_t>(i)];
    if (--mark.TimeLeft > 0) {
      ++i;
      continue;
    }
    // The last mark takes this place and is aged in the same pass.
    mark = Tracks[static_cast<size_t>(--TrackCount)];
  }
}

TStepProfile* stepProfile = nullptr;

// Charges the time since the last charge to a part of the step profile, when one is set.
class StepClock {
 public:
  StepClock() {
    if (stepProfile) {
      ++stepProfile->Steps;
      last_ = std::chrono::steady_clock::now();
    }
  }
  void charge(double TStepProfile::*part) {
    if (!stepProfile) return;
    const auto now = std::chrono::steady_clock::now();
    stepProfile->*part += std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }

 private:
  std::chrono::steady_clock::time_point last_;
};

void RadioSounds() {
  if (RadioCount > PreviousRadioCount) Host().PlaySound(GameSound::AddDevice, -1);
  if (RadioCount < PreviousRadioCount) Host().PlaySound(GameSound::DeleteDevice, -1);
  PreviousRadioCount = RadioCount;
}

}  // namespace

void SetGameHost(GameHost* h) { host = h ? h : &defaultHost; }
GameHost& Host() { return *host; }

void ScrollCamera(int32_t mx, int32_t my) {
  const int32_t w = Level.Width, h = Level.Height;
  if (mx < 4 && CameraX < 0) {
    if (!(ScrollVX >= 64)) ScrollVX += 1;
  } else if (mx > 1020 && CameraX > kScreenW - kWorldCell * w) {
    if (!(ScrollVX <= -64)) ScrollVX -= 1;
  } else {
    ScrollVX /= 1.5f;
  }
  if (my < 4 && CameraY < 0) {
    if (!(ScrollVY >= 64)) ScrollVY += 1;
  } else if (my > 764 && CameraY > kScreenH - kWorldCell * h) {
    if (!(ScrollVY <= -64)) ScrollVY -= 1;
  } else {
    ScrollVY /= 1.5f;
  }
  CameraY += Nearest(ScrollVY);
  CameraX += Nearest(ScrollVX);
  if (CameraX >= -31) CameraX = -32;
  if (CameraY >= -31) CameraY = -32;
  if (CameraX < 1088 - kWorldCell * w) CameraX = 1088 - kWorldCell * w;
  if (CameraY < 832 - kWorldCell * h) CameraY = 832 - kWorldCell * h;
}

void SetStepProfile(TStepProfile* profile) { stepProfile = profile; }

void GameStep(const TStepInput& input) {
  if (Outcome != TOutcome::Playing) return;
  StepClock clock;
  EnemyArrival();
  if (Outcome != TOutcome::Playing) return;
  ScrollCamera(input.MouseX, input.MouseY);
  RadioCount = 0;
  inRadioList.fill(0);
  for (int32_t i = 1; i <= UnitCount; ++i) {
    TUnit& u = unitAt(i);
    if (u.HitPoints > 0) {
      // The sites the player placed are known without the network (they are never switched on).
      u.RadioReached = u.Class == ucBuildingSite;
      u.ChildCount = 0;
    }
  }
  AgeTracks();
  clock.charge(&TStepProfile::Other);
  StepBullets();
  if (Outcome != TOutcome::Playing) return;
  StepExplosions();
  clock.charge(&TStepProfile::Fighting);
  EnemiesFeed();
  clock.charge(&TStepProfile::Feeding);
  if (Outcome != TOutcome::Playing) return;
  for (int32_t i = 1; i <= UnitCount; ++i) {
    TUnit& u = unitAt(i);
    if (u.HitPoints < 1) continue;
    if (u.Class == ucRobot && u.Qualification == 1) {
      DefenderStep(i);
      clock.charge(&TStepProfile::Fighting);
    }
    switch (u.Class) {
      case ucIntelligence:
      case ucQualificationCenter:
        SwitchingStep(i);
        clock.charge(&TStepProfile::Radio);
        break;
      case ucCommandCenter:
      case ucRobot:
      case ucEnemy:
        MoverStep(i);
        clock.charge(&TStepProfile::Movers);
        break;
      default:
        break;
    }
    if (++u.Phase > 100) u.Phase = 0;
  }
  RadioSounds();
  Host().RedrawFog();
  if (input.EscapeHeld) Host().Pause();
  clock.charge(&TStepProfile::Other);
}

void Select(int32_t unit) {
  if (unit < 1 || unit > UnitCount) return;
  SelectedUnit = unit;
  Placing = false;
  const TUnit& u = unitAt(unit);
  if (ClassSet[u.Class].HasSelectSound) Host().PlaySound(GameSound::Select, u.Class);
  const float sx = kWorldCell * u.X + static_cast<float>(CameraX);
  const float sy = kWorldCell * u.Y + static_cast<float>(CameraY);
  if (sx < 0 || sx > kScreenW || sy < 0 || sy > kScreenH) {
    CameraX = kScreenW / 2 - Nearest(kWorldCell * u.X);
    CameraY = kScreenH / 2 - Nearest(kWorldCell * u.Y);
  }
}

namespace {
void SetSwitching(int32_t unit, int32_t state, GameSound sound) {
  if (unit < 1 || unit > UnitCount) return;
  TUnit& u = unitAt(unit);
  u.State = state;
  u.Counter = 0;
  u.TickCounter = 0;
  Host().PlaySound(sound, u.Class);
}
}  // namespace

void Activate(int32_t unit) { SetSwitching(unit, stSwitchingOn, GameSound::IIArming); }
void Deactivate(int32_t unit) { SetSwitching(unit, stSwitchingOff, GameSound::IIHiding); }

bool SendTo(int32_t unit, int32_t x, int32_t y, int32_t nextState) {
  if (unit < 1 || unit > UnitCount) return false;
  TUnit& u = unitAt(unit);
  u.NextState = nextState;
  u.Counter = 0;
  u.DestX = x;
  u.DestY = y;
  return StartRoute(unit);
}

bool StartRoute(int32_t unit) {
  if (unit < 1 || unit > UnitCount) return false;
  TUnit& u = unitAt(unit);
  u.State = stMoving;
  u.TickCounter = 0;
  u.Speed = 0;
  SearchRoute(unit);
  if (u.Route.Length == 0) {
    u.State = stIdle;
    return false;
  }
  // A route of one cell: the unit is there already, and its work waits only for it to turn.
  if (u.Route.Length == 1) Arrive(unit);
  return true;
}

void AddTrack(int32_t x, int32_t y, int32_t angle, int32_t unit) {
  if (unit >= 1 && unit <= UnitCount && unitAt(unit).Class == ucEnemy) return;
  if (TrackCount >= kMaxTracks) return;
  Tracks[static_cast<size_t>(TrackCount++)] = {x, y, angle, kTrackLife};
}

int32_t LightRadius(int32_t unit) {
  if (unit < 1 || unit > UnitCount) return 0;
  const TUnit& u = unitAt(unit);
  const int32_t range = ClassSet[u.Class].Range;
  switch (u.Class) {
    case ucIntelligence:
      switch (u.State) {
        case stOff: return 2;
        case stSwitchingOn: return Nearest(static_cast<float>(range - 2) * static_cast<float>(u.Counter) / 18.0f) + 2;
        case stOn: return range;
        case stSwitchingOff:
          return Nearest((1.0f - static_cast<float>(u.Counter) / 18.0f) * static_cast<float>(range - 2)) + 2;
        default: return 0;
      }
    case ucCommandCenter:
    case ucRobot:
      return u.RadioReached && u.Enabled ? range : 0;
    default:
      return 0;
  }
}

void ClearUnits() {
  UnitCount = 0;
  RadioCount = 0;
  PreviousRadioCount = 0;
  TrackCount = 0;
  SelectedUnit = 0;
  inRadioList.fill(0);
  RebuildOccupancy();
}

}  // namespace defense
