/*
 * Writes text lines to a log file that the first successful open() starts and close() or the
 * destructor commits. Each line is converted from Windows-1251 to UTF-8 and flushed at once. Once
 * closed, the log does not open again.
 */
#include <exgine/log.h>

#include <kit/codepage.h>
#include <kit/paths.h>

#include <unistd.h>

#include <cstdio>

namespace exgine {

Log::Log(std::filesystem::path folder, std::string name, std::string programName)
    : folder_(std::move(folder)), name_(std::move(name)), program_(std::move(programName)) {}

Log::~Log() { close(); }

void Log::setFolder(std::filesystem::path folder) {
  if (file_.isOpen()) return;
  folder_ = std::move(folder);
  // An empty path_ makes path() work out the location again from the new folder.
  path_.clear();
}

const std::filesystem::path& Log::path() {
  if (path_.empty()) {
    std::filesystem::path name = std::filesystem::path(name_);
    if (name.is_absolute()) {
      path_ = name;
    } else {
      // Installed or read-only data keeps the log in the user's folder for logs instead.
      std::filesystem::path base = kit::userDir(program_, folder_, kit::UserFiles::state);
      path_ = kit::findFile(base / name);
    }
  }
  return path_;
}

bool Log::open() {
  if (file_.isOpen()) return true;
  // Opening again after a close would start new content in place of the lines already committed.
  if (failed_ || closed_) return false;
  if (!file_.open(path())) reportFailure();
  return file_.isOpen();
}

void Log::Print(std::string_view text) {
  if (!open()) return;
  std::string line = kit::toUtf8(text, kit::codepage::Cyrillic);
  line += '\n';
  if (!file_.write(line) || !file_.flush()) reportFailure();
}

bool Log::close() {
  closed_ = true;
  // A log that was never opened closes successfully unless opening it had failed.
  if (!file_.isOpen()) return !failed_;
  if (file_.commit()) return true;
  reportFailure();
  return false;
}

void Log::reportFailure() {
  failed_ = true;
  std::fprintf(stderr, "cannot write the log: %s\n", file_.error().c_str());
}

} // namespace exgine
