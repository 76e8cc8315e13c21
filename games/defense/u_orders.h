// The Command Center's orders (move, switch a robot on, send it to be retrained, build) and the
// work it and the robots do once they face their target: building a Qualification Center,
// switching robots on, retraining them as Defenders.
#pragma once
#include <cstdint>
#include <string>

#include "u_map.h"

namespace defense {

struct TBuildKind {
  int32_t Class;    // what the finished site becomes
  int32_t Picture;  // frame of "BildImages.tga"
  int32_t Steps;    // steps of work
};
constexpr int kBuildKinds = 1;
extern const TBuildKind BuildTable[kBuildKinds + 1];  // numbered from 1

struct TQualification {
  const char* Name;  // UTF-8
  int32_t Picture;
};
constexpr int kQualifications = 1;
extern const TQualification Qualifications[kQualifications + 1];  // numbered from 1

// Placing mode of the play screen: a right click places a site of PlacingKind.
extern bool Placing;
extern int32_t PlacingKind;

// Orders to the level's Command Center; an order naming a cell or unit outside the level, or
// with no Command Center, is ignored. They return whether the order was taken: the Command
// Center set off, or already stands where the order is carried out.
bool OrderMove(int32_t x, int32_t y);
bool OrderBuild(int32_t site);
bool OrderEnable(int32_t robot);
bool OrderRequalify(int32_t robot);
// Whether the unit table keeps room for one more site beside every enemy still to come.
bool RoomForASite();
// Adds a building site of kind at a free cell and orders it built; returns its unit number or 0
// (the cell is taken, or a site would leave no room for the enemies still to come).
int32_t PlaceSite(int32_t x, int32_t y, int32_t kind);
// The diagonal neighbour of cell that the unit can stand on nearest to (px, py); cell itself
// when none is free. Corners outside the grid count as occupied.
TCell FreeCorner(TCell cell, float px, float py, int32_t orderedUnit);

// Work states 2..5 of a mover once it faces its WorkTarget.
void DoWork(int32_t unit);

}  // namespace defense
