#include "rules_fixture.h"

namespace tanks::test {
namespace {

std::vector<int> FlaggedRows(int col) {
  std::vector<int> rows;
  for (int r = 0; r <= 17; ++r)
    if (DangerMap[col][r]) rows.push_back(r);
  return rows;
}

Bullet* OnlyShell() {
  for (const auto& a : Sprites().Actors())
    if (a->What() == ActorKind::Shell) return static_cast<Bullet*>(a.get());
  return nullptr;
}

TEST_F(TankRules, ShellMarksItsPathUpToTheFirstObstacle) {
  Robot* shooter = Tank(1, 8, 15);
  Wall(8, 10);
  Fire(*shooter);
  EXPECT_EQ(rec.sounds.back(), std::make_tuple(2, kShotSlot, 100));
  Bullet* s = OnlyShell();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->TargetY, -48);
  EXPECT_EQ(s->Z, 2);

  Steps(1);  // still in the shooter's cell: only that cell is marked
  EXPECT_EQ(FlaggedRows(8), std::vector<int>{15});
  EXPECT_EQ(s->Heading, 0);
  Steps(5);  // centre 464 - 18 = 446: row 14
  EXPECT_EQ(s->Row, 14);
  EXPECT_EQ(FlaggedRows(8), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(TankRules, ShellsFlyOverWallsAndHitTheFirstTankButTheirShooter) {
  Robot* shooter = Tank(1, 8, 15);
  Robot* friendTank = Tank(2, 8, 9);  // the shooter's own side
  Robot* enemy = Tank(9, 8, 4);
  Wall(8, 12);
  Fire(*shooter);
  Steps(1);
  EXPECT_EQ(shooter->HP, 100);
  // Flags run to the wall only; the shell itself passes it.
  EXPECT_EQ(FlaggedRows(8), std::vector<int>{15});
  Steps(5);
  EXPECT_EQ(FlaggedRows(8), (std::vector<int>{12, 13, 14}));
  // 464 - 3k enters row 9 (centre below 288) at k = 59.
  Steps(52);
  EXPECT_EQ(friendTank->HP, 100);
  EXPECT_EQ(Sprites().Count(ActorKind::Shell), 1);
  Steps(1);
  EXPECT_EQ(friendTank->HP, 90);
  EXPECT_EQ(Sprites().Count(ActorKind::Shell), 0);
  EXPECT_FALSE(DangerMap[8][9]);
  EXPECT_EQ(enemy->HP, 100);
}

TEST_F(TankRules, HeavyShellsDoTripleDamageAtTwoPixelsATick) {
  Robot* shooter = Tank(2, 3, 3, 64);
  Robot* target = Tank(9, 4, 3);
  Fire(*shooter);
  Bullet* s = OnlyShell();
  EXPECT_EQ(s->Kind, 2);
  EXPECT_EQ(s->Damage, 30);
  EXPECT_EQ(s->TargetX, 18 * 32 - 16);
  Steps(7);  // 80 + 14 = 94: still column 3
  EXPECT_EQ(target->HP, 100);
  Steps(1);  // 96: column 4
  EXPECT_EQ(target->HP, 70);
}

TEST_F(TankRules, ShellHitsOnlyOnEnteringACell) {
  Robot* shooter = Tank(1, 3, 8, 64);
  Fire(*shooter);
  Steps(1);
  // A tank that drives into the shell's current cell after it entered is not hit there.
  Robot* late = Tank(9, 3, 8);
  (void)late;
  Steps(4);
  EXPECT_EQ(late->HP, 100);
}

struct ExitCase {
  const char* name;
  int col, row, heading, type;
  int ticksAlive;  // ticks after which the shell still flies; gone one tick later
  int ringCol, ringRow;
};

class ShellExit : public TankRules, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ShellExit, LeavesTheFieldAndKeepsTheRingFlag) {
  const ExitCase& e = GetParam();
  Robot* shooter = Tank(e.type, e.col, e.row, e.heading);
  Fire(*shooter);
  Steps(e.ticksAlive);
  EXPECT_EQ(Sprites().Count(ActorKind::Shell), 1);
  Steps(1);
  EXPECT_EQ(Sprites().Count(ActorKind::Shell), 0);
  EXPECT_TRUE(DangerMap[e.ringCol][e.ringRow]);
}

INSTANTIATE_TEST_SUITE_P(
    TankShells, ShellExit,
    ::testing::Values(
        // Up from row 1: centre 16 - 3k must be 32 or more above the top edge: k = 16.
        ExitCase{"UpFromRow1", 5, 1, 0, 1, 15, 5, 0},
        // Right from column 16: centre 496 + 3k reaches 512 at k = 6.
        ExitCase{"RightFromColumn16", 16, 5, 64, 1, 5, 17, 5},
        ExitCase{"HeavyRightFromColumn16", 16, 5, 64, 2, 7, 17, 5},
        // Down from row 16: 496 + 3k >= 512.
        ExitCase{"DownFromRow16", 4, 16, 128, 1, 5, 4, 17},
        // Left from column 1: 16 - 2k <= -32.
        ExitCase{"HeavyLeftFromColumn1", 1, 7, 192, 2, 23, 0, 7}),
    [](const auto& info) { return info.param.name; });

TEST_F(TankRules, FlagsAheadOfAShellStayAfterItHitsATankThatMovedIntoItsPath) {
  Robot* shooter = Tank(1, 2, 10, 64);
  Fire(*shooter);
  Steps(6);  // column 3: flags 3..16 and the ring
  EXPECT_TRUE(DangerMap[10][10]);
  Robot* blocker = Tank(9, 5, 10);
  Steps(22);  // centre 48 + 3*28 = 132: column 5
  EXPECT_EQ(blocker->HP, 90);
  EXPECT_FALSE(DangerMap[5][10]);
  EXPECT_TRUE(DangerMap[10][10]);
  EXPECT_TRUE(DangerMap[17][10]);
}

}  // namespace
}  // namespace tanks::test
