#pragma once
// A path or any text as one word of a shell command line (std::system, popen): in single
// quotes, so spaces and other special characters in temporary folders pass unchanged.
#include <string>
#include <string_view>

namespace kit {

inline std::string shellQuoted(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

} // namespace kit
