// Splitting a command string into words.
#ifndef MCI_COMMAND_LINE_H
#define MCI_COMMAND_LINE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mci {

struct Word {
  std::string text;
  bool quoted = false;  // written in double quotes: a name, never a keyword
};

// Words are separated by blanks or tabs; "a b" is one word. Returns 0 or kMissingQuote.
uint32_t splitCommand(std::string_view command, std::vector<Word>& words);

std::string lowerAscii(std::string_view text);

// A keyword test that a quoted word never passes.
bool isKeyword(const Word& word, std::string_view keyword);

}  // namespace mci

#endif
