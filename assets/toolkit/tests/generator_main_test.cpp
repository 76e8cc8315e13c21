// The command line of every data generator (the shared main): an option is answered or refused,
// never taken for the output folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {
struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything the folder holds, by relative path.
std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(entry.path(), dir).string());
  return names;
}

class GeneratorCommandLine : public ScratchDir {
 protected:
  // Runs the probe generator in a working folder of its own, which holds nothing else.
  Outcome generate(const std::vector<std::string>& args) {
    fs::create_directories(path("work"));
    std::string command = "cd '" + path("work").string() + "' && '" GEN_PROBE "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " >'" + path("out.txt").string() + "' 2>'" + path("err.txt").string() + "'";
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(path("out.txt"));
    run.err = slurp(path("err.txt"));
    return run;
  }
  std::set<std::string> written() { return listing(path("work")); }
};

struct Refused {
  std::vector<std::string> args;
  const char* said;  // in the error output
};

TEST_F(GeneratorCommandLine, HelpPrintsTheUsageAndWritesNothing) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"out", "--help"}}) {
    const Outcome run = generate(args);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_NE(run.out.find("usage: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("OUTDIR"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("first second"), std::string::npos) << "the generators are named: " << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(written().empty()) << *written().begin();
  }
}

TEST_F(GeneratorCommandLine, RefusesOptionsAMissingFolderAndUnknownGeneratorsWritingNothing) {
  const std::vector<Refused> cases = {
      {{}, "usage: "},
      {{"--hepl"}, "unknown option '--hepl'"},
      {{"-o"}, "unknown option '-o'"},
      {{"-"}, "unknown option '-'"},
      {{"out", "-v"}, "unknown option '-v'"},
      {{"out", "first", "--all"}, "unknown option '--all'"},
      {{""}, "empty name"},
      {{"out", "third"}, "no generator named 'third'"},
      {{"out", "first", "thrid"}, "no generator named 'thrid'"},
  };
  for (const auto& refused : cases) {
    const std::string shown = refused.args.empty() ? "(nothing)" : refused.args.back();
    const Outcome run = generate(refused.args);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find(refused.said), std::string::npos) << shown << ": " << run.err;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_TRUE(written().empty()) << shown << " wrote " << *written().begin();
  }
}

TEST_F(GeneratorCommandLine, WritesEveryGeneratorOrThoseNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::set<std::string>>> cases = {
      {{"all"}, {"all", "all/first.txt", "all/second.txt"}},
      {{"one", "second"}, {"one", "one/second.txt"}},
      {{"deep/er", "first", "second"}, {"deep", "deep/er", "deep/er/first.txt", "deep/er/second.txt"}},
  };
  for (const auto& [args, files] : cases) {
    fs::remove_all(path("work"));
    const Outcome run = generate(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    EXPECT_EQ(written(), files) << args[0];
  }
}
}  // namespace
