// Why a file cannot be read, in the words of the system: a permission error must not be
// reported as a missing file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vcl/exception.h"

#include <kit/file_read.h>
#include <kit/paths.h>

namespace vcl {

void CheckReadable(const std::filesystem::path& file, const std::filesystem::path& shown) {
  int error = 0;
  // Not waiting: a pipe in a file's place would otherwise hold the open until a writer comes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
  } else {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    ::close(fd);
  }
  if (error != 0)
    throw EFOpenError("Cannot open file \"" + shown.generic_string() + "\". " + std::strerror(error) + ".");
}

std::string ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  try {
    return kit::readFileLimited(kit::findFile(file), maxBytes);
  } catch (const kit::FileReadError& e) {
    if (e.reason() == kit::FileReadError::Reason::Missing)
      throw EInOutError("File not found: \"" + file.string() + "\"");
    throw EInOutError(e.what());
  }
}

}  // namespace vcl
