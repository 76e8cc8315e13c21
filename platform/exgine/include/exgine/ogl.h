#pragma once
// What the OpenGL context offers.

#include <string>
#include <string_view>

namespace exgine {

class Ogl {
 public:
  // The context's version text ("2.1 Mesa ..."), empty without a window.
  std::string Version() const;
  bool Extension(std::string_view name) const;
};

} // namespace exgine
