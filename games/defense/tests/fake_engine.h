// A stand-in for the engine's function table: records what the game draws and plays, and
// answers input from fields the tests set, so the widgets, screens and play screen run without
// a window.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "omega.h"

namespace defense::testing {

struct DrawCall {
  std::string kind;  // "ssprite", "asprite", "csprite", "tile", "rect", "pixel", "circle"
  int tex = 0;
  float x = 0, y = 0, w = 0, h = 0;
  int frame = 0;
  OE_Rect source{};
  int alpha = 0;
  float angle = 0;
  unsigned colour = 0;
  int fill = 0;
  int blend = 0;  // the blend mode in force
  int target = 0; // the texture rendered into, 0 for the screen
};

struct FakeEngine {
  // Input the tests set.
  int mouseX = 0, mouseY = 0;
  bool down[3] = {false, false, false};  // 0 right, 1 left, 2 middle
  std::set<int> keysDown, keysPressed;   // a press is reported once
  std::map<int, int> clicks;             // Mouse_Click per button, reported once
  std::string reading;                   // the text being read, with what was typed
  bool readingActive = false;

  // What the game did.
  std::vector<DrawCall> draws;
  std::vector<int> soundsPlayed;                // handles
  std::vector<std::pair<std::string, int>> media;  // file, loop
  std::vector<int> mediaVolumes;
  int mediaStops = 0;
  std::vector<std::string> layouts;
  std::map<std::string, int> textures, sounds;  // file -> handle
  std::map<int, std::pair<int, int>> frameSizes;
  bool quit = false;
  int blend = 0, target = 0;
  int nextHandle = 1;

  FakeEngine();   // installs itself into omega::oe
  ~FakeEngine();  // empties the table

  void type(const std::string& text) { reading += text; }
  int texture(const std::string& file) const;  // 0 when not loaded
  int sound(const std::string& file) const;
  // Draw calls of a texture (by file) or of a kind.
  std::vector<DrawCall> drawsOf(const std::string& file) const;
  std::vector<DrawCall> drawsOfKind(const std::string& kind) const;
  // The text drawn with the font, glyph by glyph, in drawing order (codes back from frames).
  std::string textDrawn(int fontTexture) const;
  bool played(const std::string& file) const;
  int playCount(const std::string& file) const;
  void clearFrame() { draws.clear(); }
};

FakeEngine& fake();

}  // namespace defense::testing
