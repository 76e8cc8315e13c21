#pragma once
// Files written whole or not at all. The bytes go to a temporary file in the target's folder,
// which replaces the target in one rename only once every byte was written and synced to the
// disk; a failure at any step (a full disk, a folder that cannot be written) removes the
// temporary and leaves the old file as it was, and error() says what went wrong.
//
// A symbolic link is followed: the file it names is replaced and the link stays. A target
// that exists but is no regular file (a device such as /dev/null, a pipe) cannot be replaced
// and is written in place, every write still checked.
//
//   kit::AtomicFile file;
//   if (!file.open(path) || !file.write(text) || !file.commit()) report(file.error());

#include <filesystem>
#include <string>
#include <string_view>

namespace kit {

class AtomicFile {
 public:
  AtomicFile() = default;
  explicit AtomicFile(const std::filesystem::path& target) { open(target); }
  // An uncommitted file is discarded: the target keeps its old content.
  ~AtomicFile();
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts a new content for target (its folder must exist); false when that cannot be done.
  bool open(const std::filesystem::path& target);
  bool isOpen() const { return fd_ >= 0; }
  // False once anything failed; the bytes are buffered until flush() or commit().
  bool write(std::string_view bytes);
  // Hands the buffered bytes to the system now, so a log keeps them if the program crashes
  // before commit (they are then in the temporary file, next to the target).
  bool flush();
  // Makes the written bytes the target's content; false (and the temporary removed) when
  // anything on the way failed. The file is closed either way.
  bool commit();
  // Drops what was written; the target stays as it was.
  void discard();

  bool failed() const { return !error_.empty(); }
  // "target: what failed: the system's reason", empty while nothing failed.
  const std::string& error() const { return error_; }
  const std::filesystem::path& target() const { return target_; }
  // Where the bytes handed over so far are: the temporary while the file is open (the target
  // itself when it is written in place); empty when nothing is open.
  std::filesystem::path writingPath() const;

 private:
  bool fail(const std::string& what, int error);
  bool writeOut(std::string_view bytes);
  void closeQuietly();

  std::filesystem::path target_;    // as given, for messages
  std::filesystem::path resolved_;  // the file that is replaced
  std::filesystem::path temporary_; // empty when writing in place
  int fd_ = -1;
  std::string buffer_;
  std::string error_;
};

// The whole content at once. False on failure, with the reason in *error when given.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

} // namespace kit
