// The cost of a frame of every game: each program runs headless under the harness for a fixed
// scripted scene at its native size (virtual time, a fixed seed), with VSK_FRAME_TIMES set so
// kit::App writes the time of every frame split into the program's own work (events, timers,
// rules and drawing into its surface: the frame procedure), the rendering of the draws a
// renderer or OpenGL still had queued (the games on SDL's renderer or OpenGL draw there) and
// the presentation (the window's present). Loading and the menus before the scene are left out: only the frames from
// the scene's first measured frame on count. Names are frame/<game>; the counters are means
// over the measured frames in milliseconds, and the table for the README is printed after.
//   bench_frames [--benchmark_filter=frame/balls]
// With BENCH_FRAMES_SHOTS=DIR each program also saves its last frame as DIR/<game>.png, to
// see that the scene is the one meant.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Scene {
  const char* game;
  const char* program;  // empty when the build has no such program
  const char* what;
  int frames, measureFrom;
  std::string options;  // more harness options (the frame step)
  std::string script;
  // Makes the folder the program runs in from the generated data; returns it.
  fs::path (*prepare)(const fs::path& data, const fs::path& work);
};

fs::path dataRoot() {
  const char* root = std::getenv("VSK_DATA_ROOT");
  return root ? fs::path(root) : fs::path(VSK_DATA_ROOT);
}

fs::path asGenerated(const fs::path& data, const fs::path&) { return data; }

// A copy: the program writes its log into its data folder.
fs::path copied(const fs::path& data, const fs::path& work) {
  fs::copy(data, work / "data", fs::copy_options::recursive);
  return work / "data";
}

// The generated data linked in, and a player whose profile holds level 2.
fs::path defenseLevelTwo(const fs::path& data, const fs::path& work) {
  const fs::path dir = work / "data";
  fs::create_directories(dir / "Data" / "Players" / "Игрок");
  for (const char* d : {"Engine", "GUI", "Sound", "Textures", "Voice", "Levels"})
    fs::create_directory_symlink(data / "Data" / d, dir / "Data" / d);
  std::ofstream(dir / "Data" / "Players" / "Игрок" / "Player.ini")
      << "[Player]\r\ndifficult=0\r\nlevel=2\r\nkills=0\r\nprogress=20\r\n";
  return dir;
}

std::string click(int frame, int x, int y) {
  return std::to_string(frame) + " click left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Ironveld: start, top speed, level 1; the battalion ordered at the pace of the turns (fire,
// forward, fire, left, fire, right).
std::string tanksScript() {
  std::string s = click(2, 600, 56) + click(6, 668, 371) + click(10, 600, 128);
  const int orders[][2] = {{601, 199}, {600, 40}, {601, 199}, {551, 88}, {601, 199}, {647, 88}};
  for (int i = 0; i < 60; ++i) s += click(20 + 6 * i, orders[i % 6][0], orders[i % 6][1]);
  return s;
}

// Orvanel: the balls pushed from points around the field every half second.
std::string ballsScript() {
  std::string s;
  for (int i = 0; i < 20; ++i) s += click(30 + 30 * i, 200 + 37 * (i % 17), 150 + 29 * (i % 13));
  return s;
}

// Zorbit: play started, the console closed, the five arrows placed for the first level, go.
std::string arcadeScript() {
  const int pace = 2;
  std::ostringstream s;
  s << pace * 1 << " mousedown left 512 224\n" << pace * 3 << " mouseup left 512 224\n" << pace * 5 << " key OEM_3\n";
  const int targets[5][3] = {{525, 205, 1}, {525, 585, 2}, {869, 735, 0}, {929, 735, 0}, {989, 735, 0}};
  for (int i = 0; i < 5; ++i) {
    const int b = 10 * (i + 1), cx = (i + 2) * 51 + 25, cy = 574;
    const int tx = targets[i][0], ty = targets[i][1];
    s << pace * b << " mousemove " << cx << ' ' << cy << '\n'
      << pace * (b + 1) << " mousedown left " << cx << ' ' << cy << '\n'
      << pace * (b + 2) << " mousemove " << tx << ' ' << ty << '\n'
      << pace * (b + 3) << " mouseup left " << tx << ' ' << ty << '\n';
    for (int t = 0; t < targets[i][2]; ++t) s << pace * (b + 4 + 2 * t) << " click right " << tx << ' ' << ty << '\n';
  }
  s << pace * 60 << " key SPACE\n";
  return s.str();
}

// Tarkelm: the introduction skipped, five workers ordered.
std::string gameScript() {
  std::string s = "1 key SPACE\n3 key SPACE\n5 key SPACE\n";
  for (int i = 0; i < 5; ++i) s += click(10 + 2 * i, 800, 400);
  return s;
}

// Level 2 defended by one Defender, the enemies called at frame 700 (the defense tests' script);
// the last of them falls at frame 1181.
std::string defenseScript() {
  std::ifstream in(fs::path(VSK_SOURCE_DIR) / "games/defense/tests/scripts/level2.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

#ifndef TANKS_PROGRAM
#define TANKS_PROGRAM ""
#endif
#ifndef BALLS_PROGRAM
#define BALLS_PROGRAM ""
#endif
#ifndef DEFENSE_PROGRAM
#define DEFENSE_PROGRAM ""
#endif
#ifndef ARCADE_PROGRAM
#define ARCADE_PROGRAM ""
#endif
#ifndef GAME_PROGRAM
#define GAME_PROGRAM ""
#endif

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = {
      {"tanks", TANKS_PROGRAM, "level 1, the battalion ordered every turn", 420, 20, "--frame-ms 40", tanksScript(),
       asGenerated},
      {"balls", BALLS_PROGRAM, "the field, pushed every half second", 660, 60, "", ballsScript(), asGenerated},
      {"defense", DEFENSE_PROGRAM, "level 2, the fight after the enemies are called", 1180, 710, "--frame-ms 50",
       defenseScript(), defenseLevelTwo},
      {"arcade", ARCADE_PROGRAM, "level 1 played", 1600, 130, "", arcadeScript(), asGenerated},
      {"game", GAME_PROGRAM, "a match, workers ordered (software OpenGL)", 600, 30, "--frame-ms 20", gameScript(),
       copied},
  };
  return all;
}

struct Result {
  double workMs = 0, renderingMs = 0, presentMs = 0;
  int frames = 0;
};
std::map<std::string, Result>& results() {
  static std::map<std::string, Result> r;
  return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string screenshotOption(const Scene& scene) {
  const char* dir = std::getenv("BENCH_FRAMES_SHOTS");
  if (!dir || !*dir) return "";
  return " --screenshot " + quoted(fs::absolute(dir) / (std::string(scene.game) + ".png"));
}

void BM_Frame(benchmark::State& state, const Scene& scene) {
  if (!*scene.program) {
    state.SkipWithError("the program is not built");
    return;
  }
  const fs::path work = fs::temp_directory_path() / ("bench_frames_" + std::string(scene.game) + "_" +
                                                     std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path dir = scene.prepare(dataRoot() / scene.game, work);
    std::ofstream(work / "script.txt") << scene.script;
    const std::string command = "cd " + quoted(dir) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VSK_FRAME_TIMES=" +
                                quoted(work / "times.txt") + " " + quoted(scene.program) + " --data " + quoted(dir) +
                                " --seed 7 --frames " + std::to_string(scene.frames) + " " + scene.options +
                                " --script " + quoted(work / "script.txt") + screenshotOption(scene) + " >" +
                                quoted(work / "out.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the program failed; see " + (work / "out.txt").string()).c_str());
      return;
    }
    std::ifstream in(work / "times.txt");
    Result r;
    double w = 0, d = 0, p = 0;
    for (int frame = 0; in >> w >> d >> p; ++frame) {
      if (frame < scene.measureFrom) continue;
      r.workMs += w;
      r.renderingMs += d;
      r.presentMs += p;
      ++r.frames;
    }
    if (r.frames == 0) {
      state.SkipWithError("no frame of the scene was measured");
      return;
    }
    r.workMs /= r.frames;
    r.renderingMs /= r.frames;
    r.presentMs /= r.frames;
    state.SetIterationTime((r.workMs + r.renderingMs + r.presentMs) / 1000.0);
    results()[scene.game] = r;
    state.counters["work_ms"] = r.workMs;
    state.counters["rendering_ms"] = r.renderingMs;
    state.counters["present_ms"] = r.presentMs;
    state.counters["frames"] = r.frames;
  }
  fs::remove_all(work);
}

void printTable() {
  if (results().empty()) return;
  double load[3] = {};
  if (getloadavg(load, 3) < 0) load[0] = load[1] = load[2] = 0;
  std::printf("\n| game | scene | own work | queued rendering | presentation | whole frame | frames |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|\n");
  for (const Scene& s : scenes()) {
    const auto found = results().find(s.game);
    if (found == results().end()) continue;
    const Result& r = found->second;
    std::printf("| %s | %s | %.2f | %.2f | %.2f | %.2f | %d |\n", s.game, s.what, r.workMs, r.renderingMs, r.presentMs,
                r.workMs + r.renderingMs + r.presentMs, r.frames);
  }
  std::printf("\nmilliseconds a frame, means over the frames measured; load average after the run: %.1f, %.1f, %.1f\n", load[0], load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Scene& s : scenes())
    benchmark::RegisterBenchmark((std::string("frame/") + s.game).c_str(), BM_Frame, s)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  return 0;
}
