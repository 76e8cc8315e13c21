// The command line of every data generator (the shared main): an option is answered or refused,
// never taken for the output folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"
#include "scratch_dir.h"

namespace {
class GeneratorCommandLine : public ScratchDir {
 protected:
  // Runs the probe generator in a working folder of its own, which holds nothing else.
  ProgramRun generate(const std::vector<std::string>& args) { return runProgram(path("work"), GEN_PROBE, args); }
  // Folders are listed as well as files, with paths relative to the working folder, so a stray
  // empty output folder would show up too.
  std::set<std::string> written() { return folderListing(path("work")); }
};

// One command line that must be refused, and a piece of the message that tells which check refused
// it.
struct Refused {
  std::vector<std::string> args;
  const char* said;  // in the error output
};

TEST_F(GeneratorCommandLine, HelpPrintsTheUsageAndWritesNothing) {
  // The last case has a valid folder before the option, so it shows that help wins over a run.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"out", "--help"}}) {
    const ProgramRun run = generate(args);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_NE(run.out.find("usage: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("OUTDIR"), std::string::npos) << run.out;
    // The names appear in registration order with one space between them, as printUsage writes
    // them.
    EXPECT_NE(run.out.find("first second"), std::string::npos) << "the generators are named: " << run.out;
    EXPECT_EQ(run.err, "");
    // The message is evaluated only when the expectation fails, and then the set has a first
    // element to show.
    EXPECT_TRUE(written().empty()) << *written().begin();
  }
}

TEST_F(GeneratorCommandLine, RefusesOptionsAMissingFolderAndUnknownGeneratorsWritingNothing) {
  // Options are tried in each position, also after a valid folder and generator, because one bad
  // argument must stop the whole run. The last case names a valid generator before the unknown
  // one: "first" must not have run by the time "thrid" is refused.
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
    const ProgramRun run = generate(refused.args);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find(refused.said), std::string::npos) << shown << ": " << run.err;
    // A refusal prints its usage to the error output, which leaves standard output empty for
    // programs that read it.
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
    // The listing is compared as a whole, so files from the case before must be gone.
    std::filesystem::remove_all(path("work"));
    const ProgramRun run = generate(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    EXPECT_EQ(written(), files) << args[0];
  }
}
}  // namespace
