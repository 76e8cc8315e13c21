#include <kit/file_read.h>

#include <SDL_rwops.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kit {
namespace {

using Reason = FileReadError::Reason;

[[noreturn]] void refuse(Reason reason, const std::filesystem::path& path, const std::string& why) {
  throw FileReadError(reason, path.string() + ": " + why);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

} // namespace

std::string readFileLimited(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // Opened without waiting, so a pipe with no writer cannot hold the reader; what it is is
  // asked of the opened file, so nothing can be swapped in between.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    const int error = errno;
    refuse(error == ENOENT || error == ENOTDIR ? Reason::Missing : Reason::Unreadable, path, std::strerror(error));
  }
  struct stat info{};
  if (::fstat(file.get(), &info) != 0) refuse(Reason::Unreadable, path, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) refuse(Reason::NotRegular, path, "is a folder, not a file");
  if (!S_ISREG(info.st_mode)) refuse(Reason::NotRegular, path, "is not a regular file");
  const auto tooLarge = [&] {
    refuse(Reason::TooLarge, path, "holds more than the " + std::to_string(maxBytes) + " bytes such a file may have");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) tooLarge();

  // Read to the end, not to the stated size: the file may have grown since. One byte past the
  // cap tells a file that grew too large.
  const size_t limit = static_cast<size_t>(std::min<std::uintmax_t>(maxBytes, SIZE_MAX - 1)) + 1;
  std::string bytes(std::min(static_cast<size_t>(info.st_size) + 1, limit), '\0');
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used >= limit) tooLarge();
      bytes.resize(std::min(bytes.size() * 2, limit));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      refuse(Reason::Unreadable, path, std::strerror(errno));
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  bytes.resize(used);
  return bytes;
}

SDL_RWops* openRegularFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat info{};
  int error = 0;
  if (::fstat(fd, &info) != 0) error = errno;
  else if (!S_ISREG(info.st_mode)) error = EINVAL;
  else if (::fcntl(fd, F_SETFL, O_RDONLY) != 0) error = errno; // reads may wait from here on
  if (error != 0) {
    ::close(fd);
    errno = error;
    return nullptr;
  }
  FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    ::close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) std::fclose(stream);
  return rw;
}

} // namespace kit
