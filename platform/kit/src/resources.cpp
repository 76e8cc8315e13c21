/*
 * Keeps a process-wide list of named byte ranges that ResourceEntry objects fill as they are
 * constructed and that look-ups search by type and name, ignoring case.
 */
#include <kit/resources.h>

#include <algorithm>
#include <cctype>

namespace kit {
namespace {

std::vector<Resource>& table() {
  // Built on first use, so entries constructed during static initialisation in other files find it
  // ready.
  static std::vector<Resource> entries;
  return entries;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

} // namespace

ResourceEntry::ResourceEntry(std::string_view type, std::string_view name, const uint8_t* begin, const uint8_t* end) {
  const size_t size = begin && end > begin ? static_cast<size_t>(end - begin) : 0;
  table().push_back({std::string(type), std::string(name), {begin, size}});
}

const Resource* findResource(std::string_view type, std::string_view name) {
  // The first match wins; the returned pointer holds only until another entry is added.
  for (const Resource& r : table())
    if (sameName(r.type, type) && sameName(r.name, name)) return &r;
  return nullptr;
}

const std::vector<Resource>& resources() { return table(); }

} // namespace kit
