// defense: the wave path search answered from the occupancy index against the same search
// scanning every unit for every cell (identical routes), the game step with 1000 units, and
// Defenders whose patrols find every point taken. The ratios, the step's parts and the patrol
// searches are printed after the run.
#include <benchmark/benchmark.h>

#include <kit/random.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "PathFind.h"
#include "u_combat.h"
#include "u_game.h"
#include "u_map.h"
#include "u_orders.h"

namespace {

using namespace defense;

// The unit positions written out below assume this size: cells 1 to 126 lie inside the border, and
// the farthest fixed spot is x 125 or y 124.
constexpr int kSide = 128;

// Pixels are row-major, so cell (x, y) is at y * w + x. All start white, then the outermost rows
// and columns turn black, leaving a closed one-cell border around open ground.
std::vector<uint32_t> OpenLevel(int w, int h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFFFFFFFFu);
  for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(x)] = pixels[static_cast<size_t>((h - 1) * w + x)] = 0xFF000000u;
  for (int y = 0; y < h; ++y) pixels[static_cast<size_t>(y * w)] = pixels[static_cast<size_t>(y * w + w - 1)] = 0xFF000000u;
  return pixels;
}

// Returns the index AddUnit gave the unit, with 0 treated as not added. Each call draws Phase and
// Heading from the shared generator, so after a fixed seed the scene depends on the order and
// number of calls.
int32_t Put(uint8_t unitClass, float x, float y, uint8_t enabled) {
  TUnit u;
  u.X = x, u.Y = y;
  u.Class = unitClass;
  u.Enabled = enabled;
  u.HitPoints = ClassSet[unitClass].HitPoints;
  u.Discovery = 100;
  u.Firmware = 1;
  u.Phase = kit::random::integer(100);
  u.Heading = kit::random::integer(360);
  const int32_t n = AddUnit(u);
  // The list is filled from slot 1, because the count is raised before it is used as the index;
  // AlgaTarget numbers below count the same way.
  if (unitClass == ucAlga && n && AlgaeCount < kMaxAlgae) Algae[static_cast<size_t>(++AlgaeCount)] = n;
  return n;
}

// --- Path search ------------------------------------------------------------------------

struct PathScene {
  TPathPoint from, reachable, unreachable;
};

// 1000 living units scattered over a 128 x 128 level, and a goal walled in by a ring of them.
PathScene MakePathScene() {
  // A fixed seed gives the same scattering on each run, so timings of different runs compare.
  kit::random::seed(5);
  BuildLevel(kSide, kSide, OpenLevel(kSide, kSide), "", 0);
  const TPathPoint walled{100, 100};
  // Eight robots take the cells from (99, 99) to (101, 101) except the centre, which is the goal
  // itself.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) Put(ucRobot, static_cast<float>(walled.X + dx), static_cast<float>(walled.Y + dy), 0);
  // The ring already counts towards the total. A draw that hits the start, the open goal or the 3
  // x 3 block around the walled goal is thrown away, so these cells get no scattered unit.
  while (UnitCount < kMaxUnits) {
    const int x = 2 + kit::random::integer(kSide - 4), y = 2 + kit::random::integer(kSide - 4);
    if ((x == 2 && y == 2) || (x == 125 && y == 120) || (std::abs(x - walled.X) <= 1 && std::abs(y - walled.Y) <= 1)) continue;
    Put(static_cast<uint8_t>(kit::random::integer(kClassCount)), static_cast<float>(x), static_cast<float>(y), 1);
  }
  SearchingUnit = 0;
  PassThrough = false;
  return {{2, 2}, {125, 120}, walled};
}

// Built on the first call and then only handed out again, while the level and units stay in
// globals. The game step scenes overwrite those globals, so the path benchmarks have to run first,
// as their registration order has it.
const PathScene& Scene() {
  static const PathScene scene = MakePathScene();
  return scene;
}

// Lengths are compared before points, so the loop never reads past the shorter route. A mismatch
// ends the program before anything is timed, since a speed ratio means something only for equal
// results.
void CheckIdenticalRoutes() {
  const PathScene& s = Scene();
  for (TPathPoint goal : {s.reachable, s.unreachable}) {
    TPathGroup a, b;
    FindPath(a, s.from.X, s.from.Y, goal.X, goal.Y, CellCost);
    FindPath(b, s.from.X, s.from.Y, goal.X, goal.Y, ScanCellCost);
    bool same = a.Length == b.Length;
    for (int32_t i = 0; same && i < a.Length; ++i) same = a.Points[static_cast<size_t>(i)] == b.Points[static_cast<size_t>(i)];
    std::printf("routes to (%d, %d): index %d points, scan %d points: %s\n", goal.X, goal.Y, a.Length, b.Length,
                same ? "identical" : "DIFFERENT");
    if (!same) std::exit(1);
  }
}

// The scene is fetched outside the timed loop, so building it is not measured, and one path object
// serves all iterations. Only the cost callback differs between the index and scan variants.
void BM_Path(benchmark::State& state, bool index, bool reachable) {
  const PathScene& s = Scene();
  const TPathPoint goal = reachable ? s.reachable : s.unreachable;
  TPathGroup path;
  for (auto _ : state) {
    FindPath(path, s.from.X, s.from.Y, goal.X, goal.Y, index ? CellCost : ScanCellCost);
    benchmark::DoNotOptimize(path.Length);
  }
}
BENCHMARK_CAPTURE(BM_Path, index_reachable, true, true)->Unit(benchmark::kMicrosecond);
// The slow scans run a fixed three times. That adds "/iterations:3" to the benchmark's name, and
// main looks the result up under that full name.
BENCHMARK_CAPTURE(BM_Path, scan_reachable, false, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Path, index_unreachable, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Path, scan_unreachable, false, false)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Game step --------------------------------------------------------------------------

// 1000 units on a 128 x 128 level: the Artificial Intelligence (on), a Command Center, 500
// robots (300 on their way across the map, 200 Defenders among the enemies), 100 algae and 398
// enemies, 250 of them feeding. Robots stand 4 cells apart, so the whole network is one tree.
void MakeStepScene() {
  kit::random::seed(9);
  BuildLevel(kSide, kSide, OpenLevel(kSide, kSide), "[Main]\ntime=0\n", 0);
  const int32_t ai = Put(ucIntelligence, 64, 64, 1);
  Units[static_cast<size_t>(ai)].State = stOn;
  Put(ucCommandCenter, 66, 64, 1);
  std::vector<int32_t> movers;
  for (int i = 0; i < 300; ++i) {
    const int32_t r = Put(ucRobot, static_cast<float>(4 + (i % 20) * 6), static_cast<float>(4 + (i / 20) * 4), 1);
    movers.push_back(r);
  }
  for (int i = 0; i < 200; ++i) {
    const int32_t d = Put(ucRobot, static_cast<float>(6 + (i % 20) * 6), static_cast<float>(66 + (i / 20) * 6), 1);
    Units[static_cast<size_t>(d)].Qualification = 1;
    Units[static_cast<size_t>(d)].PatrolTimer = 512 + kit::random::integer(1024);
  }
  for (int i = 0; i < 100; ++i) Put(ucAlga, static_cast<float>(5 + (i % 20) * 6), static_cast<float>(124 - (i / 20)), 0);
  for (int i = 0; i < 398; ++i) {
    const int32_t e = Put(ucEnemy, static_cast<float>(8 + (i % 20) * 6), static_cast<float>(67 + (i / 20) * 3), 0);
    TUnit& enemy = Units[static_cast<size_t>(e)];
    enemy.HitPoints = 1000000;  // the fight goes on for the whole measurement
    enemy.AlgaTarget = i < 250 ? 1 + i % 100 : 0;
  }
  for (size_t i = 0; i < movers.size(); ++i) SendTo(movers[i], 4 + static_cast<int32_t>((i * 37) % 120), 60 - static_cast<int32_t>(i % 50), 0);
  SecondTick(true);
}

// The scene is restored every so many steps so that routes, meals and fights stay under way.
constexpr int kStepsPerScene = 256;

// The step on the full scene; profiled, the step also reads the clock at the edges of its parts
// and reports each part's time a step.
void BM_GameStep(benchmark::State& state, bool profiled) {
  MakeStepScene();
  const auto units = Units;
  const int32_t unitCount = UnitCount, algaeCount = AlgaeCount;
  const auto algae = Algae;
  int steps = 0;
  const int64_t searches = SearchCount;
  TStepProfile profile;
  if (profiled) SetStepProfile(&profile);
  for (auto _ : state) {
    GameStep();
    if (++steps == kStepsPerScene) {
      state.PauseTiming();
      Units = units;
      UnitCount = unitCount;
      Algae = algae;
      AlgaeCount = algaeCount;
      Outcome = TOutcome::Playing;
      ClearBulletsAndExplosions();
      TrackCount = 0;
      RebuildOccupancy();
      SecondTick(true);
      steps = 0;
      state.ResumeTiming();
    }
  }
  SetStepProfile(nullptr);
  state.counters["radio"] = RadioCount;
  state.counters["searches"] = benchmark::Counter(static_cast<double>(SearchCount - searches) / static_cast<double>(state.iterations()));
  if (profiled && profile.Steps > 0) {
    const double perStep = 1e6 / static_cast<double>(profile.Steps);
    state.counters["radio_us"] = profile.Radio * perStep;
    state.counters["movers_us"] = profile.Movers * perStep;
    state.counters["fighting_us"] = profile.Fighting * perStep;
    state.counters["feeding_us"] = profile.Feeding * perStep;
    state.counters["other_us"] = profile.Other * perStep;
  }
}
BENCHMARK_CAPTURE(BM_GameStep, full, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameStep, full_profiled, true)->Unit(benchmark::kMicrosecond);

// Defenders on a level of the shipped last level's size (64 x 48, 4 patrol points): 7 of them
// with every point held by one, so each patrol of the other three finds no way; and 3 of them
// with the points free.
void MakePatrolScene(int defenders) {
  kit::random::seed(11);
  constexpr int kW = 64, kH = 48;
  std::vector<uint32_t> pixels = OpenLevel(kW, kH);
  const TCell points[4] = {{21, 10}, {27, 21}, {21, 36}, {26, 15}};
  for (const TCell p : points) pixels[static_cast<size_t>(p.Y * kW + p.X)] = 0xFFFF006Eu;
  BuildLevel(kW, kH, pixels, "[Main]\ntime=10000\n", 0);
  Units[static_cast<size_t>(Put(ucIntelligence, 5, 23, 1))].State = stOn;
  Put(ucCommandCenter, 7, 24, 1);
  for (int i = 0; i < 14; ++i) Put(ucAlga, static_cast<float>(22 + i % 5), static_cast<float>(12 + 11 * (i / 5)), 0);
  for (int i = 0; i < defenders; ++i) {
    const bool holdsAPoint = defenders > 4 && i < 4;
    const TCell at = holdsAPoint ? points[i] : TCell{9 + 2 * i, 30};
    const int32_t d = Put(ucRobot, static_cast<float>(at.X), static_cast<float>(at.Y), 1);
    Units[static_cast<size_t>(d)].Qualification = 1;
    Units[static_cast<size_t>(d)].PatrolTimer = holdsAPoint ? 1 << 30 : 0;  // the holders stay
  }
}

void BM_Patrols(benchmark::State& state, int defenders) {
  MakePatrolScene(defenders);
  const int64_t searches = SearchCount;
  for (auto _ : state) GameStep();
  state.counters["searches"] = benchmark::Counter(static_cast<double>(SearchCount - searches) / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_Patrols, every_point_taken, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Patrols, points_free, 3)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (in microseconds) for the summary.
class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> micros;
  std::map<std::string, std::map<std::string, double>> counters;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      micros[r.benchmark_name()] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
      for (const auto& [name, counter] : r.counters) counters[r.benchmark_name()][name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CheckIdenticalRoutes();
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  auto& t = recorder.micros;
  auto ratio = [&](const char* scan, const char* index) {
    if (t.count(scan) && t.count(index))
      std::printf("%-18s scan %10.1f us, index %8.1f us: %7.0f x faster\n", index + 8, t[scan], t[index], t[scan] / t[index]);
  };
  std::printf("\npath search, 128 x 128, 1000 living units\n");
  ratio("BM_Path/scan_reachable/iterations:3", "BM_Path/index_reachable");
  ratio("BM_Path/scan_unreachable/iterations:3", "BM_Path/index_unreachable");
  const std::string full = "BM_GameStep/full", profiled = "BM_GameStep/full_profiled";
  if (t.count(full) && recorder.counters.count(profiled)) {
    // The parts are measured inside one run of the step, so they add up to it; the clock reads
    // themselves cost a little, so each part is shown as its share of the profiled step.
    auto& c = recorder.counters[profiled];
    const double sum = c["radio_us"] + c["movers_us"] + c["fighting_us"] + c["feeding_us"] + c["other_us"];
    std::printf("\ngame step, 1000 units: %.0f us a step (budget 2000 us); its parts, profiled (%.0f us):\n", t[full], sum);
    for (const char* part : {"radio", "movers", "fighting", "feeding", "other"}) {
      const double us = c[std::string(part) + "_us"];
      std::printf("  %-9s %5.1f %% (%.0f us of the unprofiled step)\n", part, 100 * us / sum, t[full] * us / sum);
    }
  }
  const std::string taken = "BM_Patrols/every_point_taken", free = "BM_Patrols/points_free";
  if (t.count(taken) && t.count(free))
    std::printf("\npatrols, 64 x 48: every point taken (7 Defenders) %.2f us and %.4f searches a step; points free (3) %.2f us and %.4f\n",
                t[taken], recorder.counters[taken]["searches"], t[free], recorder.counters[free]["searches"]);
  benchmark::Shutdown();
  return 0;
}
