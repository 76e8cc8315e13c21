/*
 * Writes lines to a log file and flushes each one, either unconditionally or only when the line
 * for a key differs from its previous one. Without an open file both kinds of write do nothing.
 */
#include <kit/state_log.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace kit {

struct StateLog::Last {
  std::map<std::string, std::string, std::less<>> byKey;
};

StateLog::StateLog(const std::filesystem::path& path) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "w");
  // last_ is created only along with an open file, so a check of file_ covers both.
  if (!file_) std::fprintf(stderr, "cannot write the state log %s: %s\n", path.c_str(), std::strerror(errno));
  else last_ = new Last;
}

StateLog::~StateLog() {
  if (file_) std::fclose(file_);
  delete last_;
}

StateLog::StateLog(StateLog&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), last_(std::exchange(other.last_, nullptr)) {}

StateLog& StateLog::operator=(StateLog&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    delete last_;
    // The moved-from log is left with null pointers and so ignores writes.
    file_ = std::exchange(other.file_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
  }
  return *this;
}

void StateLog::write(std::string_view line) {
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void StateLog::writeOnChange(std::string_view key, std::string_view line) {
  if (!file_) return;
  auto found = last_->byKey.find(key);
  if (found != last_->byKey.end()) {
    // Compares with the latest line for the key alone: A, A, B, A writes A, B, A.
    if (found->second == line) return;
    found->second = line;
  } else {
    last_->byKey.emplace(std::string(key), std::string(line));
  }
  write(line);
}

} // namespace kit
