/*
 * Reads an ELF file's headers and tables and returns the first problem as text, or an empty string
 * when there is none. elfProblem takes the file size once, and File checks each read against it
 * before allocating or reading. The checks run in a fixed order, header, then segments, then
 * sections, because the later ones use offsets and entry sizes that headerProblem has to accept
 * first.
 */
#include "elf_check.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace omega {

namespace {

#if __SIZEOF_POINTER__ == 8
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Shdr = Elf64_Shdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Shdr = Elf32_Shdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

// offset + length within a file of size bytes, without overflowing.
bool inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

class File {
 public:
  File(const std::filesystem::path& path, uint64_t size) : in_(path, std::ios::binary), size_(size) {}
  bool ok() const { return static_cast<bool>(in_); }
  uint64_t size() const { return size_; }

  // count entries of T at offset; false when they do not all lie in the file.
  template <class T> bool read(uint64_t offset, uint64_t count, std::vector<T>& out) {
    // The division comes first so that count * sizeof(T) cannot overflow. With 64-byte entries in
    // a 1000-byte file, 15 entries pass this half and 16 are refused before out is resized.
    if (count > size_ / sizeof(T) || !inside(offset, count * sizeof(T), size_)) return false;
    out.resize(count);
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count * sizeof(T)));
    return static_cast<bool>(in_);
  }

 private:
  std::ifstream in_;
  uint64_t size_;
};

std::string headerProblem(const Ehdr& h) {
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kByteOrder || h.e_ident[EI_VERSION] != EV_CURRENT)
    return "an ELF file of another class, byte order or version";
  if (h.e_type != ET_DYN) return "not a shared library";
  // The tables are read as plain arrays of Phdr and Shdr, so another entry size would misplace
  // every entry after the first.
  if (h.e_phentsize != sizeof(Phdr)) return "program headers of a wrong size";
  if (h.e_shoff != 0 && h.e_shentsize != sizeof(Shdr)) return "section headers of a wrong size";
  return {};
}

std::string segmentProblem(File& file, const Ehdr& h) {
  std::vector<Phdr> segments;
  if (h.e_phnum == 0) return "no program headers";
  if (!file.read(h.e_phoff, h.e_phnum, segments)) return "program headers past the end of the file";
  for (const Phdr& p : segments) {
    if (!inside(p.p_offset, p.p_filesz, file.size())) return "a segment past the end of the file";
    // The other way round is normal: memory beyond the file's bytes is zero-filled, as for
    // uninitialised data.
    if (p.p_type == PT_LOAD && p.p_filesz > p.p_memsz) return "a segment larger in the file than in memory";
  }
  return {};
}

std::string sectionProblem(File& file, const Ehdr& h) {
  if (h.e_shoff == 0) return {}; // a library may come without section headers
  std::vector<Shdr> sections;
  // With more sections than the header's field holds, the count is in the first section.
  uint64_t count = h.e_shnum;
  if (count == 0) {
    if (!file.read(h.e_shoff, 1, sections)) return "section headers past the end of the file";
    count = sections[0].sh_size;
    if (count == 0) return {};
  }
  // When the count came from the first section, this read replaces that single entry with the
  // whole table.
  if (!file.read(h.e_shoff, count, sections)) return "section headers past the end of the file";
  for (const Shdr& s : sections)
    if (s.sh_type != SHT_NOBITS && !inside(s.sh_offset, s.sh_size, file.size()))
      return "a section past the end of the file";
  // An index too large for the header field is marked SHN_XINDEX and kept in the first section's
  // sh_link. That entry exists here, since a count of 0 has already returned.
  const uint64_t names = h.e_shstrndx == SHN_XINDEX ? sections[0].sh_link : h.e_shstrndx;
  // Valid indexes run from 0 to count - 1, so with 30 sections index 30 is refused. SHN_UNDEF
  // means there is no name table.
  if (names != SHN_UNDEF && names >= count) return "a section name table that is not there";
  return {};
}

} // namespace

std::string elfProblem(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "not a file";
  const uint64_t size = std::filesystem::file_size(path, error);
  if (error) return "its size cannot be read";
  File file(path, size);
  if (!file.ok()) return "cannot be read";
  std::vector<Ehdr> header;
  if (!file.read(0, 1, header)) return "too short for an ELF header";
  std::string problem = headerProblem(header[0]);
  if (problem.empty()) problem = segmentProblem(file, header[0]);
  if (problem.empty()) problem = sectionProblem(file, header[0]);
  return problem;
}

} // namespace omega
