#pragma once
// Text on the system clipboard, through SDL's video subsystem. Without one (before a window
// exists, or when the driver has no clipboard) the text stays in the process, so copy and
// paste inside the program still work.

#include <string>
#include <string_view>

namespace kit {

bool setClipboardText(std::string_view utf8);
std::string clipboardText();
bool hasClipboardText();

// The same in a Windows code page, for 8-bit programs.
bool setClipboardBytes(std::string_view bytes, int codepage = 1251);
std::string clipboardBytes(int codepage = 1251);

} // namespace kit
