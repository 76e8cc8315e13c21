#pragma once
// A look at an engine library file before the dynamic loader maps it. The loader trusts the
// file's headers: a file cut short maps pages past its end, and the first touch of one kills
// the program with SIGBUS. So the headers, the program headers and the sections must all
// lie inside the file, and the file must be a shared library of this machine's ELF class and
// byte order. (This guards against damage, not against a library built to do harm: loading a
// library runs its code.)

#include <filesystem>
#include <string>

namespace omega {

// What is wrong with the file as a shared library to load, or "" when nothing is.
std::string elfProblem(const std::filesystem::path& file);

} // namespace omega
