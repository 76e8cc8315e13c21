/*
 * Writes a file through a temporary one in the same folder, so the target keeps its old contents
 * until commit() renames the finished file over it. The calls run open(), write() as often as
 * needed, then commit(); bytes wait in buffer_ between flushes. A target that exists but is not a
 * regular file, such as a device, is written in place, and an empty temporary_ beside an open fd_
 * marks that case. A failure goes through fail(), which keeps the reason and closes and unlinks
 * what was begun, so later writes and commits return false until the next open().
 */
#include <kit/atomic_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kit {
namespace {

// Bytes held before they are handed to the system without a flush().
constexpr size_t kBufferBytes = 64 * 1024;

// A name no other writer of the same file uses at the same time: this process, a counter.
std::filesystem::path temporaryName(const std::filesystem::path& target, int attempt) {
  // The suffix is appended to the whole path, so the file lies in the target's folder, as rename()
  // cannot cross file systems. For process 4711, "a.ini" first becomes "a.ini.4711-0-0.tmp".
  static std::atomic<unsigned> counter{0};
  std::filesystem::path name = target;
  name += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(attempt) + ".tmp";
  return name;
}

} // namespace

AtomicFile::~AtomicFile() { discard(); }

// The descriptor and the temporary name are exchanged, not just moved, so the other object's
// destructor neither closes nor unlinks what this one now owns.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)), resolved_(std::move(other.resolved_)),
      temporary_(std::exchange(other.temporary_, {})), fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)), error_(std::move(other.error_)) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    // Without this the file being written here would leave its descriptor open and its temporary
    // file on disk.
    discard();
    target_ = std::move(other.target_);
    resolved_ = std::move(other.resolved_);
    temporary_ = std::exchange(other.temporary_, {});
    fd_ = std::exchange(other.fd_, -1);
    buffer_ = std::move(other.buffer_);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool AtomicFile::open(const std::filesystem::path& target) {
  discard();
  target_ = target;
  resolved_ = target;
  buffer_.clear();
  error_.clear();
  if (target.empty()) return fail("no file name", EINVAL);
  struct stat info{};
  const bool exists = ::stat(target.c_str(), &info) == 0; // through symbolic links
  if (exists) {
    std::error_code ec;
    // With links resolved, the rename in commit() replaces the file a link points to and leaves
    // the link itself in place.
    resolved_ = std::filesystem::canonical(target, ec);
    if (ec) return fail("cannot follow the path", ec.value());
    if (S_ISDIR(info.st_mode)) return fail("cannot write", EISDIR);
  }
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or a pipe: written in place. Not waiting for a pipe's reader that never comes.
    fd_ = ::open(resolved_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return fail("cannot open", errno);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
  }
  for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
    temporary_ = temporaryName(resolved_, attempt);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A taken name is worth another try with a new one; another error, such as a folder without
    // write permission, would just repeat.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    // Otherwise discard(), called by fail(), would unlink a name that may belong to another
    // writer.
    temporary_.clear(); // nothing was made
    return fail("cannot create a file in its folder", errno);
  }
  // The new file keeps the old one's permissions.
  if (exists) ::fchmod(fd_, info.st_mode & 07777);
  return true;
}

std::filesystem::path AtomicFile::writingPath() const {
  if (fd_ < 0) return {};
  return temporary_.empty() ? resolved_ : temporary_;
}

bool AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  buffer_.append(bytes);
  // True may mean just that the bytes are buffered; a write error can then surface in a later
  // write(), flush() or commit().
  return buffer_.size() < kBufferBytes || flush();
}

bool AtomicFile::flush() {
  if (fd_ < 0) return false;
  // The bytes move to a local string because a failing writeOut() clears buffer_ through discard()
  // while its view is still in use.
  std::string pending = std::move(buffer_);
  buffer_.clear();
  return writeOut(pending);
}

bool AtomicFile::writeOut(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a full disk, since retrying it could loop for ever. A short
    // write drops what was taken and goes round again.
    if (written <= 0) return fail("cannot write", written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool AtomicFile::commit() {
  // After an earlier failure its reason stands; "not open" is reported when there is none, as on a
  // second commit().
  if (fd_ < 0) return error_.empty() ? fail("not open", EBADF) : false;
  if (!flush()) return false;
  // A full disk may show only when the data reaches it.
  if (!temporary_.empty() && ::fsync(fd_) != 0) return fail("cannot write", errno);
  // The descriptor is given up before closing, so a failed close does not make discard() close the
  // same number again.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return fail("cannot write", errno);
  if (temporary_.empty()) return true;
  if (std::rename(temporary_.c_str(), resolved_.c_str()) != 0) return fail("cannot replace the file", errno);
  // The name no longer exists after the rename, so the destructor has nothing to unlink.
  temporary_.clear();
  return true;
}

// Leaves error_ alone so the caller can still read it. For a target written in place, bytes
// already flushed stay there.
void AtomicFile::discard() {
  closeQuietly();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

void AtomicFile::closeQuietly() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AtomicFile::fail(const std::string& what, int error) {
  if (error_.empty()) error_ = target_.string() + ": " + what + ": " + std::strerror(error);
  discard();
  return false;
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  AtomicFile file;
  const bool ok = file.open(target) && file.write(bytes) && file.commit();
  if (!ok && error) *error = file.error();
  return ok;
}

} // namespace kit
