#include "arcade_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace arcade;

class Rules : public ::testing::Test {
 protected:
  Rules() {
    game.screen = Play;
    for (int i = 1; i <= kArrows; ++i) game.arrow(i).x = -500.0f * i; // out of the way
  }
  Fish& fish() { return game.fish; }
  // Leaves holdsFish alone, so an arrow that has caught the fish stays spent until the test resets
  // it.
  void placeArrow(int n, float x, float y, uint8_t dir) {
    game.arrow(n).x = x;
    game.arrow(n).y = y;
    game.arrow(n).dir = dir;
  }
  Game game;
};

// Clockwise runs Right, Down, Left, Up. A step that meets an edge only sets the fish inside and
// turns it: the other coordinate stays the same, and swimming the new way starts with the next
// step. The lower limit is 767 - 45 = 722.
TEST_F(Rules, AtAnEdgeTheFishTurnsItsWayAndStandsInside) {
  const struct {
    float x, y;
    uint8_t dir, clockwise;
    float expectX, expectY;
    uint8_t expectDir;
  } cases[] = {
      {980, 100, Right, 1, 978, 100, Down},  // 1023 - 45
      {980, 100, Right, 0, 978, 100, Up},
      {100, 724, Down, 1, 100, 722, Left},
      {0, 300, Left, 1, 1, 300, Up},
      {300, 0, Up, 1, 300, 1, Right},
      {300, 0, Up, 0, 300, 1, Left},
      {100, 100, Right, 1, 105, 100, Right}, // in open water it swims on
  };
  for (const auto& c : cases) {
    fish() = Fish{};
    fish().x = c.x, fish().y = c.y, fish().dir = c.dir, fish().clockwise = c.clockwise;
    FishStep(game);
    EXPECT_EQ(fish().x, c.expectX) << c.x << "," << c.y;
    EXPECT_EQ(fish().y, c.expectY) << c.x << "," << c.y;
    EXPECT_EQ(fish().dir, c.expectDir) << c.x << "," << c.y;
  }
}

// Every direction of the fish through every direction of an arrow: it takes the arrow's way,
// and turns clockwise afterwards when the arrow turned it clockwise or let it pass.
TEST_F(Rules, AnArrowGivesItsWayAndTheTurningSenseForAllSixteenPairs) {
  for (uint8_t fishDir = 0; fishDir < 4; ++fishDir)
    for (uint8_t arrowDir = 0; arrowDir < 4; ++arrowDir) {
      placeArrow(1, 400, 400, arrowDir);
      // The pair before this one left the arrow holding the fish, and a held fish would pass
      // without being turned.
      game.arrow(1).holdsFish = false;
      fish() = Fish{};
      // 7 is neither of the two valid senses, so the check below proves that the arrow wrote the
      // value.
      fish().x = 400, fish().y = 400, fish().dir = fishDir, fish().clockwise = 7;
      FishStep(game);
      EXPECT_EQ(fish().dir, arrowDir) << int(fishDir) << "->" << int(arrowDir);
      // A direction is one clockwise quarter before the next number, with 3 followed by 0: for
      // arrowDir 0 the matching fishDir is 3. A reversal or a counter-clockwise quarter gives 0.
      const bool clockwise = fishDir == arrowDir || fishDir == (arrowDir + 3) % 4;
      EXPECT_EQ(fish().clockwise, clockwise ? 1 : 0) << int(fishDir) << "->" << int(arrowDir);
    }
}

TEST_F(Rules, AnArrowActsOnceAsTheFishEntersSoItsTurningSenseHolds) {
  // Moving down through a right arrow: right, and counter-clockwise from then on.
  placeArrow(1, 400, 400, Right);
  fish().x = 402, fish().y = 360, fish().dir = Down, fish().clockwise = 1;
  // After the turn, fish and arrow both point right. If the arrow acted again on a later step, it
  // would count that as letting the fish pass and set the sense back to 1.
  for (int i = 0; i < 8; ++i) FishStep(game);
  EXPECT_EQ(fish().dir, Right);
  EXPECT_EQ(fish().clockwise, 0);
  // Up through the same arrow: clockwise from then on.
  fish() = Fish{};
  game.arrow(1).holdsFish = false;
  fish().x = 402, fish().y = 410, fish().dir = Up, fish().clockwise = 0;
  for (int i = 0; i < 8; ++i) FishStep(game);
  EXPECT_EQ(fish().dir, Right);
  EXPECT_EQ(fish().clockwise, 1);
}

TEST_F(Rules, TurningAnArrowOverTheFishActsAgain) {
  placeArrow(1, 400, 400, Right);
  fish().x = 402, fish().y = 402, fish().dir = Down;
  FishStep(game);
  ASSERT_EQ(fish().dir, Right);
  // The point (425, 425) is the middle of the arrow placed at (400, 400), so the right click hits
  // it.
  StepInput input{425, 425};
  input.rightClicked = true;
  DragArrows(game, input);
  EXPECT_EQ(game.arrow(1).dir, Down);
  // The fish hasn't left the arrow, so it turns now only because the click let the arrow act anew.
  FishStep(game);
  EXPECT_EQ(fish().dir, Down);
}

// Unlike at a screen edge, the fish also swims 5 pixels the new way within the same step. The
// other three sides come out as 500 + 100 + 1 = 601, 300 - 45 - 1 = 254 and 300 + 100 + 1 = 401.
TEST_F(Rules, AWallPushesTheFishOutOnTheNearSideAndTurnsIt) {
  game.map.walls = {{500, 300, 100, 100}};
  const struct {
    float x, y;
    uint8_t dir;
    float expectX, expectY;
    uint8_t expectDir;
  } cases[] = {
      {460, 330, Right, 454, 330 + 5, Down},         // from the left: x = 500 - 45 - 1, then down
      {598, 330, Left, 601, 330 - 5, Up},             // from the right
      {520, 260, Down, 520 - 5, 254, Left},           // from above
      {520, 398, Up, 520 + 5, 401, Right},            // from below
  };
  for (const auto& c : cases) {
    fish() = Fish{};
    fish().x = c.x, fish().y = c.y, fish().dir = c.dir;
    FishStep(game);
    EXPECT_EQ(fish().dir, c.expectDir) << c.x << "," << c.y;
    EXPECT_EQ(fish().x, c.expectX) << c.x << "," << c.y;
    EXPECT_EQ(fish().y, c.expectY) << c.x << "," << c.y;
  }
}

TEST_F(Rules, DraggingTakesTheArrowLastPointedAt) {
  InitArrows(game);
  StepInput input{600, 300};
  input.leftDown = true;
  DragArrows(game, input); // no arrow pointed at yet: nothing moves
  input.leftDown = false;
  input.leftReleased = true;
  DragArrows(game, input);
  // Arrows are numbered from 1, and 0 means that none is chosen.
  EXPECT_EQ(game.dragged, 0);
  EXPECT_EQ(game.arrow(1).x, 102);
  input = StepInput{102 + 25, 549 + 25};
  DragArrows(game, input); // pointing at arrow 1
  EXPECT_EQ(game.dragged, 1);
  input = StepInput{700, 100};
  DragArrows(game, input); // moving away keeps it chosen
  input.leftDown = true;
  DragArrows(game, input);
  // The arrow is centred on the pointer: 700 - 25 = 675.
  EXPECT_EQ(game.arrow(1).x, 675);
  EXPECT_EQ(game.arrow(1).y, 75);
  input = StepInput{710, 120};
  input.leftReleased = true;
  DragArrows(game, input); // the release still places it, then ends the drag
  EXPECT_EQ(game.arrow(1).x, 685);
  EXPECT_FALSE(game.dragging);
  input = StepInput{900, 500};
  DragArrows(game, input);
  EXPECT_EQ(game.arrow(1).x, 685);
}

TEST_F(Rules, SpaceBringsTheFishBackFacingRightAndKeepsItsSense) {
  game.map.startX = 50, game.map.startY = 60;
  fish().x = 300, fish().y = 300, fish().dir = Up, fish().clockwise = 0;
  StepInput input;
  input.space = true;
  ArcadeTick(game, input);
  // The start at 50 plus one step of 5: the fish is put back first and swims within the same tick.
  EXPECT_EQ(fish().x, 55);
  EXPECT_EQ(fish().y, 60);
  EXPECT_EQ(fish().dir, Right);
  EXPECT_EQ(fish().clockwise, 0);
}

// An arrow on the start steers the fish after every Space, also a Space that comes while the
// fish is still inside it.
TEST_F(Rules, AfterEverySpaceAnArrowOnTheStartSteersTheFish) {
  game.map.startX = 400, game.map.startY = 400;
  placeArrow(1, 390, 390, Down);
  StepInput space;
  space.space = true;
  for (int press = 1; press <= 3; ++press) {
    ArcadeTick(game, space);
    EXPECT_EQ(int(fish().dir), int(Down)) << "Space " << press;
    EXPECT_EQ(fish().y, 405) << "Space " << press;
    ArcadeTick(game, {}); // one step on, still inside the arrow
    ASSERT_TRUE(game.arrow(1).holdsFish);
  }
}

TEST_F(Rules, TheMenuStartsPlayOrQuitsWhileTheLeftButtonIsHeld) {
  game.screen = Menu;
  // Pointing at the entry without the button must not start the game.
  StepInput input{421, 205};
  ArcadeTick(game, input);
  EXPECT_EQ(game.screen, Menu);
  input.leftDown = true;
  ArcadeTick(game, input);
  EXPECT_EQ(game.screen, Play);
  game.screen = Menu;
  input = StepInput{421, 505};
  input.leftDown = true;
  ArcadeTick(game, input);
  EXPECT_TRUE(game.quit);
  for (int i = 0; i < 30; ++i) ArcadeTick(game, {});
  // Menu frames count from 1, so wrapping round must never yield 0.
  EXPECT_GE(game.menuFrame, 1);
  EXPECT_LE(game.menuFrame, kMenuFrames);
}

} // namespace
