// The engine file is looked at before the loader maps it: a file cut short or with headers
// that point past its end is refused with a reason, and never handed to the loader.
#include "elf_check.h"
#include "omega.h"
#include "temp_dir_test.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <stdexcept>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<char>;

ElfW(Ehdr)& header(Bytes& bytes) { return *reinterpret_cast<ElfW(Ehdr)*>(bytes.data()); }

// The reference points into bytes itself, so writing through it damages the copy under test; it
// holds until the vector is resized. The table is found through the header, which must still be
// intact at that moment.
ElfW(Phdr)& segment(Bytes& bytes, unsigned type) {
  auto* segments = reinterpret_cast<ElfW(Phdr)*>(bytes.data() + header(bytes).e_phoff);
  for (int i = 0; i < header(bytes).e_phnum; ++i)
    if (segments[i].p_type == type) return segments[i];
  throw std::runtime_error("no such segment");
}

// Walks back from the end to a section that occupies bytes in the file. SHT_NOBITS sections are
// skipped because sectionProblem does not check their range, so damage there would go unreported.
// Entry 0 is never returned.
ElfW(Shdr)& lastSection(Bytes& bytes) {
  auto* sections = reinterpret_cast<ElfW(Shdr)*>(bytes.data() + header(bytes).e_shoff);
  for (int i = header(bytes).e_shnum - 1; i > 0; --i)
    if (sections[i].sh_type != SHT_NOBITS) return sections[i];
  throw std::runtime_error("no section");
}

class EngineFile : public TempDirTest {
 protected:
  EngineFile() : TempDirTest("omega_binding") {}

  void SetUp() override {
    TempDirTest::SetUp();
    std::ifstream in(OMEGA_ENGINE_FILE, std::ios::binary);
    engine.assign(std::istreambuf_iterator<char>(in), {});
    // The fixed sizes in AFileCutShortIsRefused go up to 65536 and are used as offsets from
    // engine.begin(), so the engine must be longer than that. A failure here also keeps the test
    // body from running on an empty engine.
    ASSERT_GT(engine.size(), 65536u);
  }

  std::filesystem::path write(const Bytes& bytes) {
    const auto file = dir_ / "omega.so";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  Bytes engine;
};

TEST_F(EngineFile, TheWholeEngineIsAccepted) {
  EXPECT_EQ(omega::elfProblem(write(engine)), "");
  Bytes withoutSections = engine;
  // A zero e_shoff is enough for sectionProblem to accept the file; the other two fields are
  // cleared so that the header stays consistent.
  header(withoutSections).e_shoff = 0;
  header(withoutSections).e_shnum = 0;
  header(withoutSections).e_shstrndx = SHN_UNDEF;
  EXPECT_EQ(omega::elfProblem(write(withoutSections)), "");
}

// The first three sizes are too short for the ELF header. The others leave it whole, so a table,
// segment or section has to be found past the end. Dropping just the last byte is noticed only if
// one of these reaches the end of the file.
TEST_F(EngineFile, AFileCutShortIsRefused) {
  for (size_t size : {size_t{0}, size_t{16}, sizeof(ElfW(Ehdr)) - 1, size_t{1000}, size_t{4096}, size_t{30000},
                      size_t{65536}, engine.size() / 2, engine.size() - 1}) {
    const Bytes cut(engine.begin(), engine.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_NE(omega::elfProblem(write(cut)), "") << size;
  }
}

TEST_F(EngineFile, HeadersThatPointPastTheEndOrDoNotFitAreRefused) {
  const struct {
    const char* name;
    std::function<void(Bytes&)> damage;
    // A part of the expected message, searched for within the whole text.
    const char* problem;
  } cases[] = {
      {"magic", [](Bytes& b) { b[1] = 'X'; }, "not an ELF file"},
      {"class", [](Bytes& b) { b[EI_CLASS] = ELFCLASSNONE; }, "another class"},
      {"type", [](Bytes& b) { header(b).e_type = ET_REL; }, "not a shared library"},
      {"program header size", [](Bytes& b) { header(b).e_phentsize = 8; }, "program headers of a wrong size"},
      {"no program headers", [](Bytes& b) { header(b).e_phnum = 0; }, "no program headers"},
      {"program header table", [](Bytes& b) { header(b).e_phoff = b.size() - 8; }, "program headers past"},
      {"program header table far", [](Bytes& b) { header(b).e_phoff = ~ElfW(Off){0} - 8; }, "program headers past"},
      {"loaded segment", [](Bytes& b) { auto& p = segment(b, PT_LOAD); p.p_filesz = p.p_memsz = b.size() + 1; }, "a segment past"},
      {"dynamic segment", [](Bytes& b) { segment(b, PT_DYNAMIC).p_offset = b.size(); }, "a segment past"},
      {"segment offset wraps", [](Bytes& b) { segment(b, PT_LOAD).p_offset = ~ElfW(Off){0}; }, "a segment past"},
      {"file size over memory size", [](Bytes& b) { auto& p = segment(b, PT_LOAD); p.p_memsz = p.p_filesz - 1; }, "larger in the file"},
      {"section header size", [](Bytes& b) { header(b).e_shentsize = 3; }, "section headers of a wrong size"},
      {"section header table", [](Bytes& b) { header(b).e_shnum = 0xFFFF; }, "section headers past"},
      {"section", [](Bytes& b) { lastSection(b).sh_size = b.size(); }, "a section past"},
      {"section names", [](Bytes& b) { header(b).e_shstrndx = header(b).e_shnum; }, "section name table"},
  };
  // Each case starts from a fresh copy, so it holds one kind of damage and must pass the checks
  // that come before its own. The offsets near the top of the range would wrap round to small
  // values if offset and length were simply added.
  for (const auto& c : cases) {
    Bytes damaged = engine;
    c.damage(damaged);
    const std::string problem = omega::elfProblem(write(damaged));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
  }
}

TEST_F(EngineFile, WhatIsNoFileIsRefused) {
  EXPECT_EQ(omega::elfProblem(dir_ / "missing.so"), "not a file");
  EXPECT_EQ(omega::elfProblem(dir_), "not a file");
}

TEST_F(EngineFile, TheBindingRefusesADamagedEngineWithTheReasonAndAnEmptyTable) {
  const Bytes cut(engine.begin(), engine.begin() + 4096);
  omega::Engine table;
  // The table starts with a non-null entry, so the last expectation shows that load cleared it and
  // not that it was empty all along.
  table.OE_Init = [](int, int) { return 0; };
  const omega::LoadResult result = omega::load(write(cut), table);
  EXPECT_FALSE(result.ok);
  // This wording comes from elfProblem, which shows that the file was refused before dlopen and
  // that the reason was passed on.
  EXPECT_NE(result.error.find("past the end of the file"), std::string::npos) << result.error;
  EXPECT_EQ(table.OE_Init, nullptr);
}

} // namespace
