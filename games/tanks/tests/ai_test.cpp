#include "rules_fixture.h"

namespace tanks::test {
namespace {

TEST_F(TankRules, LookAlongSeesThePlayersFirstTankOverWallsAndReservations) {
  Robot* eye = Tank(9, 5, 5);
  Tank(1, 5, 9);
  Wall(5, 7);
  BattleGrid[5][8] = kReservedBase + 9;
  Tank(10, 9, 5);   // a computer tank to the right
  Tank(1, 12, 5);   // hidden behind it
  Tank(2, 1, 5);    // to the left, at the edge
  struct Case {
    int heading, expected;
  };
  for (Case c : {Case{128, 4}, Case{64, 0}, Case{192, 4}, Case{0, 0}, Case{77, 0}})
    EXPECT_EQ(LookAlong(eye->Col, eye->Row, c.heading), c.expected) << "heading " << c.heading;
  EXPECT_EQ(LookAlong(5, 8, 128), 1);
  EXPECT_EQ(CountAimed(ComputerTanks()), 10);  // only the first faces a player tank
}

TEST_F(TankRules, SmallFunctions) {
  EXPECT_EQ(ColToCentre(8), 9);
  EXPECT_EQ(ColToCentre(9), 8);
  EXPECT_EQ(ColToSide(1), 1);
  EXPECT_EQ(ColToSide(16), 16);
  EXPECT_EQ(ColToSide(8), 7);
  EXPECT_EQ(ColToSide(9), 10);
  EXPECT_EQ(DecClamped(1), 1);
  EXPECT_EQ(DecClamped(5), 4);
  EXPECT_EQ(IncClamped(16), 16);
  EXPECT_EQ(IncClamped(5), 6);
  Scores s{};
  EXPECT_EQ(BestChoice(s), 1);
  s[3] = 100;
  s[5] = 100;
  EXPECT_EQ(BestChoice(s), 3);
  s[8] = 101;
  EXPECT_EQ(BestChoice(s), 8);
}

TEST_F(TankRules, ThreatCountsComputerTanksOnFlaggedCells) {
  Tank(9, 3, 3);
  Tank(10, 4, 3);
  Tank(1, 5, 3);
  for (int c = 3; c <= 5; ++c) DangerMap[c][3] = true;
  DangerMap[7][7] = true;
  EXPECT_EQ(CountThreatened(), 20);
}

struct FireCase {
  const char* name;
  int threatened;     // computer tanks on flagged cells (besides the shooter)
  int extraPlayers;   // more player tanks, changing the side counts
  bool fires;
};

class FireDecision : public TankRules, public ::testing::WithParamInterface<FireCase> {
 public:
  Robot* Put(int type, int col, int row, int heading = -1) { return Tank(type, col, row, heading); }
};

TEST_P(FireDecision, FollowsTheMixedScales) {
  const FireCase& f = GetParam();
  Put(9, 1, 1);  // faces down onto the player tank below
  Put(1, 1, 10);
  for (int i = 0; i < f.threatened; ++i) {
    Put(9, 3 + 2 * i, 3, 64);  // faces right, toward nobody
    DangerMap[3 + 2 * i][3] = true;
  }
  for (int i = 0; i < f.extraPlayers; ++i) Put(1, 3 + i, 14 - (i % 2));
  ComputerTurn();
  int shells = Sprites().Count(ActorKind::Shell);
  EXPECT_EQ(shells > 0, f.fires);
  if (f.fires) {
    EXPECT_EQ(shells, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TankFire, FireDecision,
    ::testing::Values(
        // Attack 10, Threat 0: fires whatever the side counts (2 x 1 >= 12 fails, 10 > 0 holds).
        FireCase{"NoThreatManyPlayers", 0, 11, true},
        // Attack 10, Threat 10, sides 2 : 1: 10 <= 10 and 4 >= 1.
        FireCase{"EqualThreatStrongSide", 1, 0, true},
        // Attack 10, Threat 10, sides 2 : 6: 4 >= 6 fails and 10 > 30 fails.
        FireCase{"EqualThreatWeakSide", 1, 5, false},
        // Attack 10, Threat 20: neither 20 <= 10 nor 10 > 60.
        FireCase{"DoubleThreat", 2, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(TankRules, FiringUsesTheSpriteAngleAndFliesOverWalls) {
  Robot* shooter = Tank(10, 6, 2);
  Tank(1, 6, 12);
  Wall(6, 7);
  ComputerTurn();
  ASSERT_EQ(Sprites().Count(ActorKind::Shell), 1);
  Bullet* shell = nullptr;
  for (const auto& a : Sprites().Actors())
    if (a->What() == ActorKind::Shell) shell = static_cast<Bullet*>(a.get());
  EXPECT_EQ(shell->Kind, 2);
  EXPECT_EQ(shell->ShooterId, shooter->Id);
  EXPECT_EQ(shell->TargetY, 18 * 32 - 16);
  Steps(200);
  EXPECT_EQ(LiveTank(2)->HP, 70);
}

TEST_F(TankRules, DodgeStageTakesDownWhenNoMoveScores) {
  // Two computer tanks on flagged cells whose every neighbour is flagged too.
  Robot* a = Tank(9, 5, 5, 64);
  Robot* b = Tank(9, 10, 8, 64);
  for (int c = 0; c <= 17; ++c)
    for (int r = 0; r <= 17; ++r) DangerMap[c][r] = true;
  ComputerTurn();
  // Threat 20 > 6: dodge; nothing scores, choice 3 (down) starts at 10; own cells are
  // flagged, so both move down into flagged cells.
  EXPECT_EQ(a->TargetRow, 6);
  EXPECT_EQ(b->TargetRow, 9);
  EXPECT_EQ(a->TargetCol, 5);
}

TEST_F(TankRules, DodgeStepsSidewaysOutOfAShellsLine) {
  // Three computer tanks in column 8 with a shell coming up the column.
  Robot* t1 = Tank(9, 8, 3, 64);
  Robot* t2 = Tank(9, 8, 6, 64);
  Robot* t3 = Tank(10, 8, 9, 64);
  Tank(9, 14, 14, 64);
  for (int r = 1; r <= 16; ++r) DangerMap[8][r] = true;
  ComputerTurn();  // Threat 30 > 3 x 4 computer tanks: dodge
  // Up and down score only for the fourth tank (their column neighbours are flagged); right,
  // left, centre and side score 400 each: ties go to the lower number, right.
  EXPECT_EQ(t1->TargetCol, 9);
  EXPECT_EQ(t2->TargetCol, 9);
  EXPECT_EQ(t3->TargetCol, 9);
  EXPECT_EQ(CellCode(9, 6), kReservedBase + 9);
}

TEST_F(TankRules, ApproachMovesOnlyTheTanksThatSeeAPlayerThatWay) {
  Robot* seer = Tank(9, 4, 4, 128);    // sees the player tank to its right
  Robot* blind = Tank(9, 10, 10, 128);
  Tank(1, 9, 4);
  ComputerTurn();
  // Attack 0; approach: choice 2 (right) and choice 7 (the seer's left turn faces right)
  // have 100 each: ties go to the lower choice, 2.
  EXPECT_EQ(seer->TargetCol, 5);
  EXPECT_EQ(blind->TargetCol, 10);
  EXPECT_EQ(blind->TargetRow, 10);
}

TEST_F(TankRules, ApproachFollowsTheDirectionMostTanksSee) {
  Robot* seer = Tank(9, 8, 8, 128);
  Robot* second = Tank(9, 8, 12, 0);  // looks up at the seer: no aim for either
  Tank(1, 8, 3);
  Tank(1, 12, 8);
  Tank(1, 15, 12);
  // Scores: 1 = 100, 2 = 200 (both see right), 7 = 100 (seer's left turn faces right),
  // 8 = 100 (second's right turn faces right): choice 2.
  ComputerTurn();
  EXPECT_EQ(seer->TargetCol, 9);
  EXPECT_EQ(second->TargetCol, 9);
  EXPECT_EQ(Sprites().Count(ActorKind::Shell), 0);
}

TEST_F(TankRules, ApproachTurnsWhenTheTurnIsWhatMostTanksShare) {
  Robot* a = Tank(9, 4, 6, 128);   // its left turn faces right, toward (10,6)
  Robot* b = Tank(9, 12, 10, 0);   // its left turn faces left, toward (3,10)
  Tank(1, 10, 6);
  Tank(1, 3, 10);
  // Scores: 2 = 100, 4 = 100, 7 = 200: both turn a quarter anticlockwise and stay put.
  ComputerTurn();
  EXPECT_EQ(a->Heading, 64);
  EXPECT_EQ(b->Heading, 192);
  EXPECT_EQ(a->TargetCol, 4);
  EXPECT_EQ(b->TargetCol, 12);
}

TEST_F(TankRules, ApproachTurnOrder) {
  // A lone tank that sees a player tank only on its right-hand side after a quarter turn:
  // facing left (192), up the column there is a player tank: choice 1 and choice 8 both 100.
  Robot* t = Tank(9, 8, 8, 192);
  Tank(1, 8, 2);
  BattleGrid[8][7] = kReservedBase + 1;  // the cell above is reserved: the move is refused
  ComputerTurn();
  EXPECT_EQ(t->TargetRow, 8);  // choice 1 wins the tie, but the cell is reserved
  EXPECT_EQ(t->Heading, 192);
}

TEST_F(TankRules, WanderingGivesOneMoveTheRandomBonus) {
  Robot* t = Tank(9, 8, 8, 128);
  // All six moves equally safe: the bonus decides. Predict it from the same seed.
  Randomize(99);
  const int bonus = 1 + Random(6);
  Randomize(99);
  ComputerTurn();
  const int expectCol[7] = {0, 8, 9, 8, 7, 9, 7};
  const int expectRow[7] = {0, 7, 8, 9, 8, 8, 8};
  EXPECT_EQ(t->TargetCol, expectCol[bonus]);
  EXPECT_EQ(t->TargetRow, expectRow[bonus]);
}

TEST_F(TankRules, TurnWithNoComputerTankStillStartsTheClock) {
  Tank(1, 3, 3);
  TickCount = 17;
  ComputerTurn();
  EXPECT_EQ(LastOrderTick, 17);
  EXPECT_EQ(rec.enables, std::vector<bool>{false});
}

TEST_F(TankRules, ATankOnAFlaggedCellMovesEvenIntoAFlaggedCell) {
  Robot* t = Tank(9, 8, 8, 64);
  DangerMap[8][8] = true;
  DangerMap[8][9] = true;
  ExecuteDodge({t}, 3);
  EXPECT_EQ(t->TargetRow, 9);
  Robot* safe = Tank(9, 3, 8, 64);
  DangerMap[3][9] = true;
  ExecuteDodge({safe}, 3);
  EXPECT_EQ(safe->TargetRow, 8);  // own cell clear, target flagged: stays
  ExecuteDodge({safe}, 4);
  EXPECT_EQ(safe->TargetCol, 2);
}

}  // namespace
}  // namespace tanks::test
