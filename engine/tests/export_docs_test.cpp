// Every export's comment in the public headers names the last errors it sets and its thread
// rule; Doxygen (the docs test) only asks for the brief, the parameters and the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The export's name from its declaration, which starts at the given offset.
std::string exportName(const std::string& text, size_t at) {
  size_t open = text.find('(', at);
  size_t start = text.find_last_of(" *", open) + 1;
  return text.substr(start, open - start);
}

TEST(ExportDocs, EveryExportNamesItsLastErrorsAndThreads) {
  const char* source = std::getenv("VSK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  int exports = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(source) / "engine/include/vsk")) {
    if (entry.path().extension() != ".h")
      continue;
    const std::string text = read(entry.path());
    for (size_t at = text.find("\nVSK_API "); at != std::string::npos; at = text.find("\nVSK_API ", at + 1)) {
      ++exports;
      const std::string name = exportName(text, at);
      size_t end = text.rfind("*/", at), begin = text.rfind("/**", at);
      ASSERT_TRUE(end != std::string::npos && begin != std::string::npos && begin < end) << name;
      EXPECT_EQ(text.find_first_not_of(" \t\n", end + 2), at + 1)
          << entry.path().filename() << ": " << name << " has no comment right above it";
      const std::string comment = text.substr(begin, end - begin);
      for (const char* paragraph : {"@brief", "@errors", "@threads"})
        EXPECT_NE(comment.find(paragraph), std::string::npos)
            << entry.path().filename() << ": " << name << " has no " << paragraph;
    }
  }
  EXPECT_GT(exports, 100) << "the headers were not found whole";
}

} // namespace
