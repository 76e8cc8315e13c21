// gen-icons: the icon set drawn from a picture, and a command line whose options are answered or
// refused, never taken for the output folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/image.h"
#include "assets/image_file.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace {
// Runs the real gen-icons program in a scratch folder and judges it by exit status, output and the
// files it leaves. The input picture lies beside the "work" folder the program runs in, so a
// listing of "work" shows only what the program wrote.
class GenIcons : public ScratchDir {
 protected:
  void SetUp() override {
    // The base comes first, since path() is used right after it.
    ScratchDir::SetUp();
    assets::Image art(24, 16, assets::Color{200, 40, 40, 255});
    assets::writePng(path("art.png"), art);
  }
  ProgramRun icons(const std::vector<std::string>& args) { return runProgram(path("work"), GEN_ICONS, args); }
  std::set<std::string> written() { return folderListing(path("work")); }
};

TEST_F(GenIcons, DrawsTheScalableIconAndEveryPngSize) {
  const ProgramRun run = icons({"out", "probe", path("art.png").string(), "#336699"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* file : {"out/hicolor/scalable/apps/probe.svg", "out/hicolor/48x48/apps/probe.png",
                           "out/hicolor/128x128/apps/probe.png", "out/hicolor/256x256/apps/probe.png"})
    EXPECT_EQ(written().count(file), 1u) << file;
}

TEST_F(GenIcons, HelpPrintsTheUsageAndOptionsAreRefusedWritingNothing) {
  const std::string art = path("art.png").string();
  // Help wins over the argument count: the second list has five arguments, which would otherwise
  // be refused.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"out", "probe", art, "#336699", "-h"}}) {
    const ProgramRun run = icons(args);
    EXPECT_EQ(run.status, 0);
    // rfind from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(run.out.rfind("usage: gen-icons OUT NAME PICTURE COLOUR", 0), 0u) << run.out;
    EXPECT_TRUE(written().empty());
  }
  // The first two fail on the count, the others on a leading dash or an empty argument.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"out"},
      {"--out", "probe", art, "#336699"},
      {"out", "-probe", art, "#336699"},
      {"out", "probe", "-", "#336699"},
      {"", "probe", art, "#336699"},
  };
  for (const auto& args : refused) {
    const ProgramRun run = icons(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "(nothing)" : args[0]);
    EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
    // The streamed part runs only on failure, when the listing has a first entry.
    EXPECT_TRUE(written().empty()) << *written().begin();
  }
}
}  // namespace
