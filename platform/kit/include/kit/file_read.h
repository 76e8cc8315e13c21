#pragma once
// Whole files read into memory with a cap that fits their format.
//
// A reader that takes a whole file trusts its size: a file of a gigabyte in place of a settings
// file costs gigabytes and minutes before the parser refuses it, and a pipe or a device in its
// place may never end. Readers of outside input say how large their format can sensibly be, and
// anything else is refused with the file's name before it is read.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

struct SDL_RWops;

namespace kit {

// Caps shared by several readers.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t(4) << 20; // INI files, tables
inline constexpr std::uintmax_t kMaxSoundFileBytes = std::uintmax_t(64) << 20;   // sounds read whole

class FileReadError : public std::runtime_error {
 public:
  enum class Reason { Missing, NotRegular, TooLarge, Unreadable };
  FileReadError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// The bytes of the regular file at path (taken as given: callers find it first), at most
// maxBytes of them. Throws FileReadError, its message naming the file, when the file is missing,
// is no regular file (a folder, a pipe, a device), is larger, or cannot be read.
std::string readFileLimited(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The regular file at path opened for SDL's readers, or null (the reason in errno) when it is
// missing or no regular file: opening a pipe would wait for a writer, a device may never end.
// Checked on the opened descriptor, so nothing can be swapped in between.
SDL_RWops* openRegularFile(const std::filesystem::path& path);

} // namespace kit
