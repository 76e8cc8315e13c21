/*
 * Checks how tanks carry out orders, drive, die and explode, without the turn clock. An order
 * reserves the target cell at once; the ticks given by Steps then drive the tank a pixel at a
 * time, and its cell code moves over when its centre crosses the border. A tank whose HP is zero
 * or less goes in its next step, which frees its cell and leaves an explosion. The tests read the
 * grid, the live list and the sounds kept by the recorder.
 */
#include "rules_fixture.h"

namespace tanks::test {
namespace {

// Headings divide the full circle into 256, clockwise from up: 64 is right, 128 down and 192 left.
struct MoveCase {
  const char* name;
  int dc, dr;
  int heading;
  int handOverTick;  // the tick on which the tank's centre enters the new cell
};

class MoveStep : public TankRules, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveStep, OneCellTakes32TicksAndHandsTheCellOverAtTheBoundary) {
  const MoveCase& m = GetParam();
  // The tank starts with a heading other than the expected one, so the check at the end proves
  // that the move turned it.
  Robot* t = Tank(1, 8, 8, m.heading == 0 ? 128 : 0);
  OrderMove(*t, 8 + m.dc, 8 + m.dr);
  EXPECT_EQ(CellCode(8 + m.dc, 8 + m.dr), kReservedBase + 1);

  for (int tick = 1; tick <= 33; ++tick) {
    // Emptied every tick, so that the check at tick 31 sees the stops of that tick alone.
    rec.stops.clear();
    Steps(1);
    // Cell 8 covers pixels 224 to 255 and the centre starts at 240. Going right or down, tick 16
    // reaches 256, which is cell 9; going left or up, tick 16 reaches 224, still cell 8, and only
    // tick 17 leaves it.
    const bool over = tick >= m.handOverTick;
    ASSERT_EQ(t->Col, over ? 8 + m.dc : 8) << "tick " << tick;
    ASSERT_EQ(t->Row, over ? 8 + m.dr : 8) << "tick " << tick;
    ASSERT_EQ(CellCode(8, 8), over ? kOpen : kTankBase + 1) << "tick " << tick;
    ASSERT_EQ(CellCode(8 + m.dc, 8 + m.dr), over ? kTankBase + 1 : kReservedBase + 1) << "tick " << tick;
    if (tick == 31) {
      // One pixel short: stopped, engine sound stopped.
      EXPECT_EQ(t->Step, 0);
      // Only one axis changes, so the sum of both offsets is the distance driven.
      EXPECT_EQ(std::abs((t->CX - 240) + (t->CY - 240)), 31);
      EXPECT_EQ(rec.stops, std::vector<int>{t->Id});
    }
    if (tick == 32) {
      EXPECT_EQ(t->CX, CellCentre(8 + m.dc));
      EXPECT_EQ(t->CY, CellCentre(8 + m.dr));
      EXPECT_EQ(t->Step, 0);
    }
  }
  EXPECT_EQ(t->Heading, m.heading);
  EXPECT_EQ(t->Angle, m.heading);
  EXPECT_EQ(t->AnimSpeed, 0);
  // The engine sound is asked for on every tick with movement: 31 ticks plus the last pixel.
  EXPECT_EQ(rec.Count(1), 32);
  EXPECT_EQ(std::get<1>(rec.sounds.front()), t->Id);
  EXPECT_EQ(std::get<2>(rec.sounds.front()), 50);
  // X is the left edge of the 32-pixel picture and CX its middle.
  EXPECT_EQ(t->X, t->CX - 16);
}

INSTANTIATE_TEST_SUITE_P(TankMoves, MoveStep,
                         ::testing::Values(MoveCase{"Right", 1, 0, 64, 16}, MoveCase{"Left", -1, 0, 192, 17},
                                           MoveCase{"Down", 0, 1, 128, 16}, MoveCase{"Up", 0, -1, 0, 17}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TankRules, OrderMoveRefusesCellsThatAreNotFree) {
  Robot* a = Tank(1, 5, 5);
  Robot* b = Tank(1, 7, 5);
  Tank(9, 5, 3);
  Wall(6, 6);
  OrderMove(*a, 6, 5);
  EXPECT_EQ(CellCode(6, 5), kReservedBase + 1);
  OrderMove(*b, 6, 5);  // reserved by a
  EXPECT_EQ(b->TargetCol, 7);

  struct Refused {
    int col, row;
  };
  for (Refused r : {Refused{5, 3} /* tank */, Refused{6, 6} /* wall */, Refused{0, 5} /* ring */,
                    Refused{5, 17} /* ring */}) {
    // The cell is compared before and after, because a refused order must not leave a reservation
    // behind.
    const int before = BattleGrid[r.col][r.row];
    OrderMove(*b, r.col, r.row);
    EXPECT_EQ(b->TargetCol, 7);
    EXPECT_EQ(b->TargetRow, 5);
    EXPECT_EQ(BattleGrid[r.col][r.row], before);
  }
  // A map value below 128 is no obstacle for an order and keeps its high byte.
  BattleGrid[7][6] = 0x0305;
  OrderMove(*b, 7, 6);
  EXPECT_EQ(b->TargetRow, 6);
  // Only the low byte 05 gives way to the reservation; the high byte 03 is the map's.
  EXPECT_EQ(BattleGrid[7][6], 0x0300 + kReservedBase + 1);
}

TEST_F(TankRules, TurnOrdersOnlyChangeTheHeadingUntilTheNextTick) {
  Robot* t = Tank(1, 4, 4);
  CarryOut(*t, Order::TurnR);
  EXPECT_EQ(t->Heading, 64);
  EXPECT_EQ(t->Angle, 0);
  CarryOut(*t, Order::TurnL);
  CarryOut(*t, Order::TurnL);
  // Two left turns from 64 go to 0 and then wrap round to 192.
  EXPECT_EQ(t->Heading, 192);
  Steps(1);
  EXPECT_EQ(t->Angle, 192);
  EXPECT_EQ(t->Col, 4);
}

TEST_F(TankRules, CentreAndFlankOrdersDependOnTheColumn) {
  struct Case {
    Order order;
    int col, expected;
  };
  // Center steps towards the line between columns 8 and 9 and Sides away from it. Both cross or
  // leave that line by one column; from column 16 the next cell is the ring, so the target stays
  // 16.
  for (Case c : {Case{Order::Center, 8, 9}, Case{Order::Center, 9, 8}, Case{Order::Center, 1, 2},
                 Case{Order::Sides, 8, 7}, Case{Order::Sides, 9, 10}, Case{Order::Sides, 16, 16}}) {
    // A fresh game and grid for each case, so that no tank or reservation of an earlier one stands
    // in the way.
    ResetGame();
    BuildBattleGrid(1);
    Robot* t = Tank(1, c.col, 10);
    CarryOut(*t, c.order);
    EXPECT_EQ(t->TargetCol, c.expected) << "from column " << c.col;
  }
}

TEST_F(TankRules, DeadTanksLeaveTheLiveListInOrderAndExplode) {
  Robot* a = Tank(1, 2, 2);
  Robot* b = Tank(9, 4, 2);
  Robot* c = Tank(1, 6, 2);
  Tank(10, 8, 2);
  ASSERT_EQ(LiveCount, 4);
  EXPECT_EQ(SideCount[0], 2);
  EXPECT_EQ(SideCount[1], 2);
  b->HP = -20;  // may go below zero
  c->HP = 0;
  Steps(1);
  EXPECT_EQ(LiveCount, 2);
  // The survivors close up in their old order and keep their ids, and the slot after the last one
  // goes back to 0.
  EXPECT_EQ(LiveIds[0], 1);
  EXPECT_EQ(LiveIds[1], 4);
  EXPECT_EQ(LiveIds[2], 0);
  EXPECT_EQ(LiveTank(1), a);
  EXPECT_EQ(SideCount[0], 1);
  EXPECT_EQ(SideCount[1], 1);
  EXPECT_EQ(CellCode(4, 2), kOpen);
  EXPECT_EQ(CellCode(6, 2), kOpen);
  EXPECT_EQ(Sprites().Count(ActorKind::Explosion), 2);
  EXPECT_EQ(rec.Count(3), 2);
  // Tank 3 dies after tank 2, so its explosion is the last sound: sample 3 in the slot of tank 3.
  EXPECT_EQ(rec.sounds.back(), std::make_tuple(3, 3, 100));
}

TEST_F(TankRules, ExplosionEndsOnItsLastFrame) {
  rec.frames = 3;
  // Exp takes the column first, then the row; a cell's centre is 32 * n - 16, which gives 80 and
  // 112.
  Sprites().Add<Exp>(3, 4);
  const Actor* e = Sprites().Actors().back().get();
  EXPECT_EQ(e->CX, 80);
  EXPECT_EQ(e->CY, 112);
  // 0.2 frames a tick: the animation runs past its last frame (2) after 15 ticks.
  Steps(14);
  EXPECT_EQ(Sprites().Count(ActorKind::Explosion), 1);
  Steps(1);
  EXPECT_EQ(Sprites().Count(ActorKind::Explosion), 0);
}

TEST_F(TankRules, TankKilledWhileDrivingKeepsItsDestinationReserved) {
  Robot* t = Tank(1, 5, 5);
  OrderMove(*t, 5, 4);
  // Five ticks are well before the hand-over at tick 17, so the tank dies while it still holds row
  // 5 and has row 4 reserved.
  Steps(5);
  t->HP = 0;
  Steps(1);
  EXPECT_EQ(LiveCount, 0);
  EXPECT_EQ(CellCode(5, 5), kOpen);
  EXPECT_EQ(CellCode(5, 4), kReservedBase + 1);
  Steps(40);
  EXPECT_EQ(CellCode(5, 4), kReservedBase + 1);
}

TEST_F(TankRules, MissingImageLeavesNoHalfMadeTank) {
  // The recorder throws for this name while the tank is being made; the counts and the cell must
  // then be as if it had never been asked for.
  rec.missing.insert("tank2_up");
  EXPECT_THROW(Tank(2, 3, 3), std::runtime_error);
  EXPECT_EQ(LiveCount, 0);
  EXPECT_EQ(SideCount[0], 0);
  EXPECT_EQ(CellCode(3, 3), kOpen);
}

}  // namespace
}  // namespace tanks::test
