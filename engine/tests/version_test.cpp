// The version a host compiles against (vsk_version.h, made from the project's version) and the
// one the loaded library reports.
#include <gtest/gtest.h>

#include <string>

#include <vsk/vsk.h>

namespace {

TEST(Version, TheHeaderCarriesTheProjectVersion) {
  // The std::string on one side makes this compare characters; two bare literals would compare as
  // pointers.
  EXPECT_EQ(VSK_VERSION_STRING, std::string(VSK_PROJECT_VERSION));
  EXPECT_EQ(std::to_string(VSK_VERSION_MAJOR) + "." + std::to_string(VSK_VERSION_MINOR) + "." +
                std::to_string(VSK_VERSION_PATCH),
            VSK_VERSION_STRING);
}

TEST(Version, TheLibraryReportsTheVersionItWasBuiltAs) {
  // No version part is negative, so a part the call leaves unwritten fails its check below.
  int major = -1, minor = -1, patch = -1;
  vskGetLibraryVersion(&major, &minor, &patch);
  EXPECT_EQ(major, VSK_VERSION_MAJOR);
  EXPECT_EQ(minor, VSK_VERSION_MINOR);
  EXPECT_EQ(patch, VSK_VERSION_PATCH);
  vskGetLibraryVersion(nullptr, &minor, nullptr); // a host may ask for one part only
  EXPECT_EQ(minor, VSK_VERSION_MINOR);
  EXPECT_EQ(vskVersion(), 0x0001) << "the interface version stays 1.0";
}

// Keeps the three parts beside the macro's answer, in Case's field order, so a failure can print
// them.
#define ATLEAST_CASE(x, y, z) {x, y, z, VSK_VERSION_ATLEAST(x, y, z)}

TEST(Version, AtLeastComparesPartByPart) {
  constexpr int M = VSK_VERSION_MAJOR, m = VSK_VERSION_MINOR, p = VSK_VERSION_PATCH;
  struct Case {
    int x, y, z;
    bool atLeast;
  };
  // Were the version 2.3.4, these would ask for 2.3.4, 1.12.13, 2.2.13, 2.3.5, 2.4.0 and 3.0.0: an
  // earlier part decides before later ones count.
  const Case cases[] = {ATLEAST_CASE(M, m, p),         ATLEAST_CASE(M - 1, m + 9, p + 9),
                        ATLEAST_CASE(M, m - 1, p + 9), ATLEAST_CASE(M, m, p + 1),
                        ATLEAST_CASE(M, m + 1, 0),     ATLEAST_CASE(M + 1, 0, 0)};
  // Paired with cases by index, so both arrays must change together.
  const bool expected[] = {true, true, true, false, false, false};
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].atLeast, expected[i]) << cases[i].x << "." << cases[i].y << "." << cases[i].z;
#if !VSK_VERSION_ATLEAST(1, 0, 0)
  // Compiled in only when the preprocessor finds the version below 1.0.0.
  ADD_FAILURE() << "usable in #if";
#endif
}

} // namespace
