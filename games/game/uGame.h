#pragma once
// The spine: game loading, the introduction's pages, the match's tick and frame.

#include "uSprite.h"

#include <cstdint>

namespace game {

enum Screen : uint8_t { kPlay = 0, kIntro = 2 };
enum AnimIndex {
  kAnimPanel = 0, kAnimIconFood = 1, kAnimIconWood = 2, kAnimIconPop = 3, kAnimIconSld = 4, kAnimIconWrk = 5,
  kAnimBack = 6, kAnimFood = 7, kAnimWood = 8, kAnimBase = 9, kAnimWorker = 10, kAnimSoldier = 11,
  // The computer's base and units: the same frames in its own colours.
  kAnimBaseAi = 12, kAnimWorkerAi = 13, kAnimSoldierAi = 14,
  kAnimCount = 15,
};
// The animations of a side's base, workers and soldiers.
int BaseAnim(int owner);
int WorkerAnim(int owner);
int SoldierAnim(int owner);

extern TAnimation AnimTable[kAnimCount];
extern uint8_t CurrentScreen;
extern int IntroCounter;
extern int IntroPage;

constexpr const char* kMusic = "Data/Music/QX_Theme_1.ogg";

// The animations; their textures are loaded when loadTextures.
void BuildAnimationTable(bool loadTextures);
// Everything a run starts with, in order: the generator's seed, the textures and animations,
// the buttons, the world, the introduction, the fixed sprites.
void LoadGame(bool loadTextures = true);
// One tick of the introduction with the key the engine reports.
void TickIntro(int lastKey);
// One tick of the match.
void TickPlay();
// The fade of the introduction's picture.
float IntroAlpha();

// The engine's procedures.
void Init();
void Update();
void Render();

} // namespace game
