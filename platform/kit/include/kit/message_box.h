#pragma once
// A modal message to the player: an SDL message box when there is a real display, a line on
// stderr otherwise (no display, SDL's dummy or offscreen video driver, or boxes switched off,
// as the harness does so that a headless run never waits for a click).

#include <string_view>

namespace kit {

enum class MessageKind { Info, Warning, Error };

// title and text are UTF-8.
void showMessage(std::string_view title, std::string_view text, MessageKind kind = MessageKind::Info);

// A Yes/No question. Without a display it is printed and answered with headlessAnswer.
bool confirm(std::string_view title, std::string_view text, bool headlessAnswer = true);

// True when showMessage would open a box.
bool messageBoxesAvailable();
void setMessageBoxesEnabled(bool enabled);

} // namespace kit
