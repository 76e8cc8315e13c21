#pragma once
// The exceptions the form library raises; Application->ShowException shows any of them (or
// any std::exception) in the standard error box.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A file that is missing or cannot be read.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// Reading or writing a file failed: it is missing, shorter than its format needs, or holds
// values its format does not allow.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// Raises EFOpenError, "Cannot open file "<shown>". <the system's reason>.", when file cannot be
// opened for reading (missing, not permitted, a directory...); returns when it can be.
void CheckReadable(const std::filesystem::path& file, const std::filesystem::path& shown);

// The whole file (found case-insensitively), at most maxBytes: EInOutError "File not found:
// "<file>"" when it is missing, the reader's reason (too large, not a regular file...) otherwise.
std::string ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// A file that is there but holds no picture the library can read.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// A bad argument: an index out of range, a negative size.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vcl
