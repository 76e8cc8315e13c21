/*
 * Turns a command string into words, folding ASCII letters alone, so the result does not depend on
 * the locale. Splitting copies each word's text as typed and notes whether it was quoted; the
 * keyword test uses that note and lowers a copy for the comparison.
 */
#include "command_line.h"

#include "mci/mci.h"

namespace mci {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

uint32_t splitCommand(std::string_view command, std::vector<Word>& words) {
  words.clear();
  size_t i = 0;
  while (i < command.size()) {
    if (isBlank(command[i])) {
      ++i;
      continue;
    }
    // A quote opens a name at the start of a word alone: a"b stays one plain word, while "a"b
    // gives a quoted a and then a plain b.
    if (command[i] == '"') {
      size_t close = command.find('"', i + 1);
      if (close == std::string_view::npos) return kMissingQuote;
      words.push_back({std::string(command.substr(i + 1, close - i - 1)), true});
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < command.size() && !isBlank(command[end])) ++end;
    words.push_back({std::string(command.substr(i, end - i)), false});
    i = end;
  }
  return kOk;
}

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool isKeyword(const Word& word, std::string_view keyword) {
  return !word.quoted && lowerAscii(word.text) == keyword;
}

}  // namespace mci
