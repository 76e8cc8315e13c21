// The library's version and its about box.
#pragma once
#include <string>

namespace vsk {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;

// The page Help opens, unless VSK_MAKER_PAGE names another http(s) address.
constexpr const char* kMakerPage = "https://vessik.example.org/";

// Nine lines separated by CR LF, label and value by a tab; lines 7 to 9 tell whether the
// image decoder, an audio device and sockets can be had on this machine.
std::string aboutText();

// Modal box "Game engine" with OK and Help over window (the game window, or none); Help
// opens the maker's page and the box stays. Without a display the text goes to stderr.
void showAboutBox(void* window);

// Starts xdg-open on the maker's page, without a shell; false if it could not be started.
bool openMakerPage();

} // namespace vsk
