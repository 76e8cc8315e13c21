#include "u_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace defense {

TFileRead ReadFileUpTo(const std::filesystem::path& path, size_t limit) {
  TFileRead result;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    result.Error = path.string() + ": no such file";
    return result;
  }
  // A folder, a device or a pipe in a file's place is not read: a pipe would wait for ever.
  if (!std::filesystem::is_regular_file(status)) {
    result.Status = TFileRead::Unreadable;
    result.Error = path.string() + (std::filesystem::is_directory(status) ? ": a folder" : ": a device") + ", not a file";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.Status = TFileRead::Unreadable;
    result.Error = path.string() + ": " + std::strerror(errno);
    return result;
  }
  // Read in pieces up to one byte past the limit, which tells a file of exactly the limit from
  // a larger one; the size the folder stated may have changed since.
  char piece[64 * 1024];
  while (in && result.Bytes.size() <= limit) {
    in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, limit + 1 - result.Bytes.size())));
    result.Bytes.append(piece, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    result.Status = TFileRead::Unreadable;
    result.Error = path.string() + ": cannot be read";
    result.Bytes.clear();
    return result;
  }
  if (result.Bytes.size() > limit) {
    result.Status = TFileRead::TooLarge;
    result.Error = path.string() + ": larger than " + std::to_string(limit) + " bytes";
    result.Bytes.clear();
    return result;
  }
  result.Status = TFileRead::Read;
  return result;
}

}  // namespace defense
