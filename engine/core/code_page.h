// The 8-bit code page of the texts and file names hosts pass to the library.
#pragma once
#include <filesystem>
#include <string_view>

namespace vsk {

// The page the host set (vskSetCodePage); until it sets one, VSK_CODEPAGE from the environment
// when it names a supported code page, else Windows-1251 (the library's texts and its hosts'
// are Russian). 65001 is UTF-8: texts are then measured and drawn a character (a sequence of
// bytes) at a time.
int libraryCodePage();
bool libraryTextIsUtf8();
// False, and nothing changed, for a page the library cannot read texts in.
bool setLibraryCodePage(int page);

// A file name from a host: the bytes as given when such a file exists, else the name read in
// the library's code page; either found case-insensitively (kit::findFile).
std::filesystem::path hostFileName(std::string_view name);

} // namespace vsk
