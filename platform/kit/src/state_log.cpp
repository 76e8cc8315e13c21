/*
 * Writes lines to a file, either each one or only those that differ from the last line under the
 * same key. Failures are reported, not thrown. Closing commits the file, and the destructor closes
 * too; with an empty path nothing is opened and writes do nothing.
 */
#include <kit/state_log.h>

#include <kit/output_failure.h>

#include <utility>

namespace kit {

StateLog::StateLog(const std::filesystem::path& path) {
  if (!path.empty() && !file_.open(path)) reportFailure();
}

StateLog::~StateLog() { close(); }

StateLog& StateLog::operator=(StateLog&& other) noexcept {
  if (this != &other) {
    // Commits this log's own file before the other one replaces it.
    close();
    file_ = std::move(other.file_);
    last_ = std::move(other.last_);
  }
  return *this;
}

void StateLog::write(std::string_view line) {
  if (!file_.isOpen()) return;
  std::string text(line);
  text += '\n';
  if (!file_.write(text) || !file_.flush()) reportFailure();
}

void StateLog::writeOnChange(std::string_view key, std::string_view line) {
  if (!file_.isOpen()) return;
  auto found = last_.find(key);
  if (found != last_.end()) {
    // Lines A, A, B, A under one key are written as A, B, A.
    if (found->second == line) return;
    found->second = line;
  } else {
    last_.emplace(std::string(key), std::string(line));
  }
  write(line);
}

bool StateLog::close() {
  if (!file_.isOpen()) return !file_.failed();
  if (file_.commit()) return true;
  reportFailure();
  return false;
}

void StateLog::reportFailure() { reportOutputFailure("cannot write the state log: " + file_.error()); }

} // namespace kit
