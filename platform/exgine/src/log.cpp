#include <exgine/log.h>

#include <kit/codepage.h>
#include <kit/paths.h>

#include <unistd.h>

namespace exgine {

Log::Log(std::filesystem::path folder, std::string name, std::string programName)
    : folder_(std::move(folder)), name_(std::move(name)), program_(std::move(programName)) {}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::setFolder(std::filesystem::path folder) {
  if (file_) return;
  folder_ = std::move(folder);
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
  if (file_) return true;
  if (failed_) return false;
  file_ = std::fopen(path().c_str(), "w");
  if (!file_) {
    failed_ = true;
    std::fprintf(stderr, "cannot write the log %s\n", path_.c_str());
  }
  return file_ != nullptr;
}

void Log::Print(std::string_view text) {
  if (!open()) return;
  std::string line = kit::toUtf8(text, kit::codepage::Cyrillic);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

} // namespace exgine
