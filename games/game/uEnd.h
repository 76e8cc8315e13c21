#pragma once
// The end of a match: the result is logged and printed, and the last picture stays on screen
// with the result over it until the player presses a key or clicks, or 10 s of game time pass
// (ticks, so a scripted run on virtual time never waits for a player).

#include <cstdint>
#include <string>

namespace game {

enum class MatchEnd : uint8_t {
  kNone,
  kPlayerOutOfWorkers,   // no workers and at most 3 wood
  kComputerOutOfWorkers, // the computer has no workers and less than 3 wood
  kPlayerBaseFell,
  kComputerBaseFell,
};

// 10 s at 50 ticks a second.
constexpr int kEndWaitTicks = 500;

bool PlayerWon(MatchEnd end);
// "victory" or "defeat" with its reason, as printed on stdout after "Tarkelm: ".
std::string ResultLine(MatchEnd end);

// Writes the result once (log, --state, stdout) and starts the wait; the first result of a
// tick stands. The rest of the tick still runs; the match's rules stop after it.
void EndMatch(MatchEnd end);
// One tick of the wait. lastKey is the key the engine reports (0 for none) and buttonDown
// whether a mouse button is down; a new press of either, or the end of the wait, ends the loop.
void TickEnd(int lastKey, bool buttonDown);
// Makes the result's fonts (after the panel's font 1).
void CreateEndFont();
// The result over the last picture of the match.
void DrawEnd();

} // namespace game
