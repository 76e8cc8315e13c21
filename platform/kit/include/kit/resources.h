#pragma once
// The program's own resources: files built into the executable (a module, a picture) and found
// by type and name, as a Windows program finds what its resource script bound in. Names and
// types are compared without regard to ASCII case. The bytes live as long as the program.
//
// The build makes an object from each file's bytes and registers it with one ResourceEntry
// at start-up (see cmake/Resources.cmake), e.g.
//   static kit::ResourceEntry title("MUSIC", "TITLE", begin, end);

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Resource {
  std::string type, name;
  std::span<const uint8_t> bytes;
};

struct ResourceEntry {
  ResourceEntry(std::string_view type, std::string_view name, const uint8_t* begin, const uint8_t* end);
};

// nullptr when the program has no such resource.
const Resource* findResource(std::string_view type, std::string_view name);
// Every resource, in the order they were registered.
const std::vector<Resource>& resources();

} // namespace kit
