#pragma once
// For a game's program tests: a scripted session run with --record in a window larger than
// the picture (the seed left to the clock), then the recording replayed alone with the seed
// and frame step its first line names. A game passes when both runs give the same --state
// log and the same last screenshot.

#include <kit/shell_quote.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kit_test {

struct RecordReplay {
  std::string error;             // empty when both runs ended with 0
  std::string recording;         // the recorded script
  std::string state, replayState;
  std::string shot, replayShot;  // the PNG files' bytes
};

inline std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `program` and `args` (--data, --frame-ms...; paths in them kit::shellQuoted) are the same for
// both runs; `script` plays the
// session for `frames` frames in a window of `window` ("WxH").
inline RecordReplay recordAndReplay(const std::string& program, const std::string& args,
                                    const std::filesystem::path& script, long frames, const std::string& window,
                                    const std::filesystem::path& dir) {
  RecordReplay result;
  const auto file = [&](const char* name) { return kit::shellQuoted((dir / name).string()); };
  const auto run = [&](const std::string& options, const char* log) {
    const std::string command = kit::shellQuoted(program) + " " + args + " --frames " + std::to_string(frames) + " " + options +
                                " > " + file(log) + " 2>&1";
    return std::system(command.c_str()) == 0;
  };
  if (!run("--script " + kit::shellQuoted(script.string()) + " --window " + window + " --record " + file("recording.txt") +
               " --state " + file("state.txt") + " --screenshot " + file("shot.png"),
           "record.log")) {
    result.error = "the recorded run failed: " + readWhole(dir / "record.log");
    return result;
  }
  result.recording = readWhole(dir / "recording.txt");
  std::istringstream first(result.recording.substr(0, result.recording.find('\n')));
  std::string hash, seedWord, seed, msWord, ms;
  first >> hash >> seedWord >> seed >> msWord >> ms;
  if (hash != "#" || seedWord != "seed" || msWord != "frame-ms") {
    result.error = "the recording does not start with its seed: " + result.recording.substr(0, 200);
    return result;
  }
  if (!run("--seed " + seed + " --frame-ms " + ms + " --script " + file("recording.txt") + " --state " +
               file("replay-state.txt") + " --screenshot " + file("replay-shot.png"),
           "replay.log")) {
    result.error = "the replay failed: " + readWhole(dir / "replay.log");
    return result;
  }
  result.state = readWhole(dir / "state.txt");
  result.replayState = readWhole(dir / "replay-state.txt");
  result.shot = readWhole(dir / "shot.png");
  result.replayShot = readWhole(dir / "replay-shot.png");
  return result;
}

// What every game's replay must show: both runs ran, the same log and the same last picture.
inline void expectTheSameSession(const RecordReplay& run) {
  ASSERT_TRUE(run.error.empty()) << run.error;
  EXPECT_FALSE(run.state.empty()) << "nothing was logged";
  EXPECT_EQ(run.replayState, run.state);
  ASSERT_FALSE(run.shot.empty()) << "no screenshot";
  EXPECT_TRUE(run.replayShot == run.shot) << "the last pictures differ";
}

} // namespace kit_test
