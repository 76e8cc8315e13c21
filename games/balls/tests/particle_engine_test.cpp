// The particle engine through its own functions: spawning, emission, life, motion, wobble,
// fade, slots, and effect files that hold nonsense.
#include <gtest/gtest.h>
#include <unistd.h>

#include <kit/random.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "engine_fixture.h"
#include "powerd3d/power_graph.h"
#include "vcl/exception.h"
#include "vcl/form.h"

namespace balls {
namespace {

using testing::Emitter;
using testing::Particle;

constexpr double kDt = 0.03;

// The pointers lead into the engine's own records, in item order, so the list has to be fetched
// again after an update that adds or removes items.
std::vector<const ParticleRecord*> Particles(const TParticleEngine& engine) {
  std::vector<const ParticleRecord*> out;
  for (int i = 0; i < engine.ItemCount(); ++i)
    if (engine.Item(i).Kind == kKindParticle) out.push_back(&engine.Item(i));
  return out;
}

// One update of an emitter that emits `rate` x 0.03 rounded down, plus one, particles.
std::vector<const ParticleRecord*> SpawnOnce(TParticleEngine& engine, const ParticleRecord& particle, int rate = 3400) {
  // The default rate of 3400 makes about a hundred particles in the single update, enough draws
  // for a test to judge a whole range.
  const int effect = engine.AddEffect(Emitter(1, rate), particle);
  engine.StartEmitter(effect, false, 0, 0);
  engine.Update(kDt);
  return Particles(engine);
}

// One row of the range test. The expected bounds are those left after rounding, so they can differ
// from the template's: 1.0 to 2.6 is expected to give 1.0 to 2.999.
struct RangeCase {
  const char* what;
  double low, high;           // the template's bounds
  double expectMin, expectMax;  // of what the particles get
  bool velocity;              // else acceleration
};

class SpawnRanges : public ::testing::TestWithParam<RangeCase> {};

// Spawns one batch and checks its smallest and largest draw. A velocity width of 1.6 rounds to 2
// and then makes 2000 steps of 0.001, numbered 0 to 1999, hence a top of 1.0 + 1.999. An
// acceleration width of 0.0016 becomes 1.6 steps, rounded to 2, hence only 0.01 and 0.011.
TEST_P(SpawnRanges, DrawBetweenTheTemplatesBoundsWithTheirOwnRounding) {
  const RangeCase& c = GetParam();
  // A fixed seed repeats the same draws in each run, so the spread checks below cannot fail by
  // chance now and then.
  kit::random::seed(7);
  TParticleEngine engine(nullptr, nullptr);
  ParticleRecord p = Particle();
  if (c.velocity) {
    p.VelX = c.low;
    p.VelXMax = c.high;
  } else {
    p.AccelX = c.low;
    p.AccelXMax = c.high;
  }
  const auto born = SpawnOnce(engine, p);
  // The checks on both ends need many draws; with a handful, one of two possible values could
  // easily be absent.
  ASSERT_GT(born.size(), 50u);
  double lo = 1e9, hi = -1e9;
  for (const ParticleRecord* r : born) {
    const double v = c.velocity ? r->VelX : r->AccelX;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    // A draw is the lower bound plus whole thousandths, so this must come out as an integer; the
    // tolerance only absorbs floating-point error.
    const double steps = (v - c.low) * 1000;
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << c.what << ": in thousandths above the lower bound";
  }
  EXPECT_GE(lo, c.expectMin - 1e-9) << c.what;
  EXPECT_LE(hi, c.expectMax + 1e-9) << c.what;
  const double range = c.expectMax - c.expectMin;
  // A range this narrow holds one or two values, so both ends must turn up exactly. The wide ones
  // hold about 2000 values, where hitting the very ends is unlikely and covering 80 percent of the
  // range is asked for instead.
  if (range <= 0.002) {
    EXPECT_NEAR(lo, c.expectMin, 1e-9) << c.what;
    EXPECT_NEAR(hi, c.expectMax, 1e-9) << c.what;
  } else {
    EXPECT_GT(hi - lo, 0.8 * range) << c.what << ": spread over the range";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SpawnRanges,
    ::testing::Values(
        // The velocity's width is rounded (halves to even) before it is scaled by 1000.
        RangeCase{"velocity width 0.4 rounds to 0", 2.0, 2.4, 2.0, 2.0, true},
        RangeCase{"velocity width 1.6 rounds to 2", 1.0, 2.6, 1.0, 1.0 + 1.999, true},
        RangeCase{"velocity width 0.5 rounds to even 0", 0.0, 0.5, 0.0, 0.0, true},
        RangeCase{"velocity width 2.5 rounds to even 2", 0.0, 2.5, 0.0, 1.999, true},
        // The acceleration's width is scaled first, then rounded.
        RangeCase{"acceleration width 0.0016 gives two steps", 0.01, 0.0116, 0.01, 0.011, false},
        RangeCase{"acceleration width 0.0004 rounds to 0", 0.01, 0.0104, 0.01, 0.01, false},
        RangeCase{"acceleration width 0.0025 rounds to even 2", 0.0, 0.0025, 0.0, 0.001, false},
        RangeCase{"an upper bound below the lower one gives the lower", 3.0, 1.0, 3.0, 3.0, true}));

// Size is drawn from whole numbers and the position from an interval open at its top: around x =
// 50 the spread gives 45 up to but not including 55. A spread of 0 leaves y at exactly 60.
TEST(ParticleEngine, SizeAndPositionComeFromTheirRanges) {
  kit::random::seed(3);
  TParticleEngine engine(nullptr, nullptr);
  ParticleRecord e = Emitter(1, 3400);
  e.SpreadX = 1000;  // +-5 pixels
  e.SpreadY = 0;
  ParticleRecord p = Particle();
  p.Size = 100;
  p.SizeMax = 104;
  engine.AddEffect(e, p);
  engine.StartEmitter(0, false, 50, 60);
  engine.Update(kDt);
  std::set<int> sizes;
  for (const ParticleRecord* r : Particles(engine)) {
    sizes.insert(r->Size);
    EXPECT_GE(r->X, 45.0);
    EXPECT_LT(r->X, 55.0);
    EXPECT_EQ(r->Y, 60.0);
    // BaseX is the position without wobble; this particle has none, so the two agree from birth.
    EXPECT_EQ(r->BaseX, r->X);
  }
  EXPECT_EQ(sizes, (std::set<int>{100, 101, 102, 103})) << "SizeMax is exclusive";
}

// Rate x 0.03 collects from step to step and nothing is born below 1. Rate 10 reaches 0.3, 0.6 and
// 0.9 without a birth, then 1.2 gives one whole unit plus one, so two particles.
TEST(ParticleEngine, EmitsOneMoreThanTheWholeUnitsOnceTheAccumulatorFills) {
  struct Case {
    int rate;
    std::vector<int> bornPerUpdate;
  };
  // Rate x 0.03: 20 -> 0.6 a step (nothing, then 2 at 1.2, ...); 100 -> 3 a step (4 each time).
  for (const Case& c : {Case{20, {0, 2, 0, 2}}, Case{100, {4, 4, 4}}, Case{10, {0, 0, 0, 2}}}) {
    TParticleEngine engine(nullptr, nullptr);
    // Lives of 100 outlast these few steps, so no particle dies and the growth in the count is
    // exactly the number born.
    engine.AddEffect(Emitter(100, c.rate), Particle(100));
    engine.StartEmitter(0, false, 0, 0);
    size_t before = 0;
    for (size_t step = 0; step < c.bornPerUpdate.size(); ++step) {
      engine.Update(kDt);
      const size_t now = Particles(engine).size();
      EXPECT_EQ(static_cast<int>(now - before), c.bornPerUpdate[step]) << "rate " << c.rate << " step " << step;
      before = now;
    }
  }
}

TEST(ParticleEngine, NewParticlesFirstMoveOnTheNextUpdateVelocityBeforeAcceleration) {
  TParticleEngine engine(nullptr, nullptr);
  ParticleRecord p = Particle(10);
  // Equal bounds leave a width of 0, which makes the drawn velocity and acceleration exact.
  p.VelX = p.VelXMax = 1;
  p.AccelX = p.AccelXMax = 0.5;
  engine.AddEffect(Emitter(10, 34), p);  // 1.02 in the first step: two particles
  engine.StartEmitter(0, false, 0, 0);
  engine.Update(kDt);
  auto born = Particles(engine);
  ASSERT_EQ(born.size(), 2u);
  EXPECT_EQ(born[0]->X, 0.0);
  EXPECT_EQ(born[0]->Life, 10.0);
  // Velocity is added once per update and not scaled by the time step, while Life does go down by
  // it: X goes 0, 1, 2.5 as the velocity goes 1, 1.5, and Life drops from 10 to 9.97.
  engine.Update(kDt);
  born = Particles(engine);
  EXPECT_EQ(born[0]->X, 1.0) << "moved by the velocity it had";
  EXPECT_EQ(born[0]->VelX, 1.5) << "then accelerated";
  EXPECT_NEAR(born[0]->Life, 10 - kDt, 1e-12);
  engine.Update(kDt);
  EXPECT_EQ(Particles(engine)[0]->X, 2.5);
}

// Each update must draw the offset from the phase and amplitude as they stood, then advance both.
// X is first 100 + sin(0.5) x 2, about 100.96; the amplitude then grows to 3 and the next offset
// is taken from 100 again, giving about 101.57.
TEST(ParticleEngine, WobbleUsesThePhaseBeforeItsStepAndUndoesItselfNextTime) {
  TParticleEngine engine(nullptr, nullptr);
  ParticleRecord e = Emitter(10);
  e.WobbleX = 1;
  e.WobbleXPhase = 0.5;
  e.WobbleXAmp = 2;
  e.WobbleXAmpStep = 1;
  e.WobbleY = 1;
  e.WobbleYPhase = 0.25;
  e.WobbleYAmp = 4;
  engine.AddEffect(e, Particle());
  const int slot = engine.StartEmitter(0, false, 100, 200);
  engine.Update(kDt);
  const ParticleRecord* r = engine.EmitterOf(slot);
  EXPECT_DOUBLE_EQ(r->X, 100 + std::sin(0.5) * 2);
  EXPECT_DOUBLE_EQ(r->Y, 200 + std::cos(0.25) * 4);
  // The base stays put while X swings; if the offset went into it, the wobble would drift further
  // with each update.
  EXPECT_EQ(r->BaseX, 100.0);
  EXPECT_DOUBLE_EQ(r->WobbleXPhase, 0.5 + kDt * 1.7453292519943295);
  EXPECT_EQ(r->WobbleXAmp, 3.0);
  engine.Update(kDt);
  EXPECT_DOUBLE_EQ(r->X, 100 + std::sin(0.5 + kDt * 1.7453292519943295) * 3);
}

// Runs the same fade from opaque black to transparent red with a fade time of 1 and of 0. The
// first update only gives birth, so the start colour is still whole after it.
TEST(ParticleEngine, FadeStepsTheColourUntilFadeTimeRunsOutAndNotAtAllWithoutIt) {
  for (double fade : {1.0, 0.0}) {
    TParticleEngine engine(nullptr, nullptr);
    ParticleRecord p = Particle(10);
    p.ColourStart = 0xFF000000;
    p.ColourEnd = 0x00FF0000;
    p.FadeTime = fade;
    engine.AddEffect(Emitter(10, 34), p);
    engine.StartEmitter(0, false, 0, 0);
    engine.Update(kDt);
    EXPECT_EQ(Particles(engine)[0]->Colour, 0xFF000000u);
    engine.Update(kDt);
    const ParticleRecord* r = Particles(engine)[0];
    if (fade > 0) {
      // 255 per unit: 7.65 of red up, alpha 247.35 down, each truncated.
      EXPECT_EQ(r->Colour, 247u << 24 | 7u << 16);
      EXPECT_NEAR(r->FadeTime, 1 - kDt, 1e-12);
      // Forty more steps cover 1.2 units, more than the 0.97 left, so the fade runs past its end
      // and has to stop there.
      for (int i = 0; i < 40; ++i) engine.Update(kDt);
      EXPECT_EQ(Particles(engine)[0]->Colour, 0x00FF0000u) << "clamped at the end colour";
    } else {
      EXPECT_EQ(r->Colour, 0xFF000000u);
      // With no fade time there is nothing to divide the colour difference by, so the steps must
      // be zero and not infinite.
      for (float step : r->ColourStep) EXPECT_EQ(step, 0.0f);
    }
  }
}

TEST(ParticleEngine, ImmortalEmittersLiveUntilKilledEvenWithNoLife) {
  TParticleEngine engine(nullptr, nullptr);
  engine.AddEffect(Emitter(0), Particle());  // a file Life of 0
  engine.AddEffect(Emitter(0.05), Particle());
  int immortal = engine.StartEmitter(0, true, 0, 0);
  int mortal = engine.StartEmitter(1, false, 0, 0);
  EXPECT_EQ(immortal, 0);
  EXPECT_EQ(mortal, 1);
  // A hundred steps are 3 units of time: the mortal emitter's 0.05 is used up in the second step,
  // while the immortal one's Life must still read exactly 1.
  for (int i = 0; i < 100; ++i) engine.Update(kDt);
  ASSERT_NE(engine.EmitterOf(immortal), nullptr);
  EXPECT_EQ(engine.EmitterOf(immortal)->Life, 1.0);
  EXPECT_FALSE(engine.Slot(1).Active) << "the mortal one expired and freed its slot";
  EXPECT_EQ(engine.ItemCount(), 1);

  // KillEmitter writes -1 into the caller's variable at once, but the record itself goes only in
  // the next Update.
  engine.KillEmitter(immortal);
  EXPECT_EQ(immortal, -1);
  engine.Update(kDt);
  EXPECT_EQ(engine.ItemCount(), 0);
}

// The old and the new emitter share slot 0 for a while: both records exist until the update.
// Removing the old one must not free the slot, which by then belongs to the new one; X = 2 tells
// which of them it leads to.
TEST(ParticleEngine, AKilledSlotIsHandedOutAgainBeforeItsEmitterIsRemoved) {
  TParticleEngine engine(nullptr, nullptr);
  engine.AddEffect(Emitter(5), Particle());
  int first = engine.StartEmitter(0, true, 1, 1);
  engine.KillEmitter(first);
  const int second = engine.StartEmitter(0, true, 2, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(engine.ItemCount(), 2);
  engine.Update(kDt);
  EXPECT_EQ(engine.ItemCount(), 1);
  ASSERT_TRUE(engine.Slot(second).Active) << "removing the killed emitter leaves the new one's slot";
  EXPECT_EQ(engine.EmitterOf(second)->X, 2.0);
}

TEST(ParticleEngine, SlotNumbersOutOfRangeOrInactiveAreIgnored) {
  TParticleEngine engine(nullptr, nullptr);
  engine.AddEffect(Emitter(5), Particle());
  // One number below the range, the first past the 256 initial slots, one far beyond, and one
  // inside the range that is not active.
  for (int bad : {-1, 256, 100000, 3}) {
    int slot = bad;
    engine.KillEmitter(slot);
    engine.MoveEmitter(slot, 9, 9);
    // The variable becomes -1 only when an emitter was really killed, so an ignored number must
    // come back unchanged.
    EXPECT_EQ(slot, bad);
  }
  EXPECT_EQ(engine.StartEmitter(5, false, 0, 0), -1) << "an effect never loaded";
  int slot = engine.StartEmitter(0, false, 0, 0);
  engine.MoveEmitter(slot, 30, 40);
  EXPECT_EQ(engine.EmitterOf(slot)->BaseX, 30.0);
  EXPECT_EQ(engine.EmitterOf(slot)->Y, 40.0);
}

TEST(ParticleEngine, TheSlotArrayGrowsByOneWhenEverySlotIsInUse) {
  TParticleEngine engine(nullptr, nullptr);
  engine.AddEffect(Emitter(5), Particle());
  // Immortal emitters and no update in between mean that no slot is released, so numbers 0 to 255
  // are all taken.
  for (int i = 0; i < TParticleEngine::kInitialSlots; ++i) engine.StartEmitter(0, true, 0, 0);
  EXPECT_EQ(engine.SlotCount(), 256);
  EXPECT_EQ(engine.StartEmitter(0, true, 0, 0), 256);
  EXPECT_EQ(engine.SlotCount(), 257);
}

// ---- effect files from outside ----

class EffectFiles : public ::testing::Test {
 protected:
  // The process number in the name keeps test programs running side by side out of each other's
  // directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("balls_pee_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes the emitter record and then the particle record, cut to the first keep bytes. A keep
  // larger than the two records would read past the end of the string.
  std::filesystem::path Write(const std::string& name, const ParticleRecord& e, const ParticleRecord& p,
                              size_t keep = kEffectFileSize) {
    std::string bytes;
    for (const ParticleRecord* r : {&e, &p}) {
      const auto b = WriteRecord(*r);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(keep));
    return dir / name;
  }
};

TEST_F(EffectFiles, LoadsAnEffectAndRefusesAMissingOrShortFile) {
  TParticleEngine engine(nullptr, nullptr);
  EXPECT_EQ(engine.LoadEffect(Write("a.pee", Emitter(2, 7), Particle(3))), 0);
  EXPECT_EQ(engine.LoadEffect(Write("b.pee", Emitter(2, 7), Particle(3))), 1);
  EXPECT_THROW(engine.LoadEffect(dir / "missing.pee"), vcl::EInOutError);
  EXPECT_THROW(engine.LoadEffect(Write("short.pee", Emitter(), Particle(), 527)), vcl::EInOutError);
  // The two refused files must leave no entry behind, or later effect numbers would shift.
  EXPECT_EQ(engine.EffectCount(), 2);
  const int slot = engine.StartEmitter(1, false, 4, 5);
  EXPECT_EQ(engine.EmitterOf(slot)->Rate, 7);
  EXPECT_EQ(engine.TemplateOf(engine.EmitterOf(slot))->Life, 3.0);
}

// Bytes after the two records are passed over up to a cap; a file past it is refused unread.
TEST_F(EffectFiles, AFilePastTheCapIsRefusedNamingIt) {
  TParticleEngine engine(nullptr, nullptr);
  const std::filesystem::path file = Write("long.pee", Emitter(2, 7), Particle(3));
  // Growing the file fills it with zero bytes. Exactly the cap still loads; one byte more does
  // not.
  std::filesystem::resize_file(file, kMaxEffectFileBytes);
  EXPECT_EQ(engine.LoadEffect(file), 0);
  std::filesystem::resize_file(file, kMaxEffectFileBytes + 1);
  try {
    engine.LoadEffect(file);
    ADD_FAILURE() << "read";
  } catch (const vcl::EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("long.pee"), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine.EffectCount(), 1);
}

// Two hostile effects are loaded from files, then updated and drawn for 30 steps. The first has
// values that are no number, infinite or negative, the second a rate that asks for 60 million
// births a step, which only the cap on live records can hold back.
TEST_F(EffectFiles, NonsenseNeitherCrashesNorHangsNorGrowsWithoutBound) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  ParticleRecord e = Emitter(nan, std::numeric_limits<int32_t>::max());
  e.Kind = 2;  // claims to be a particle
  e.Implode = 1;
  e.SpreadX = std::numeric_limits<int32_t>::max();
  e.SpreadY = -50;
  e.ColourNow = {NAN, INFINITY, -INFINITY, 1e30f};
  e.FadeTime = 1;
  ParticleRecord p = Particle(-1);  // imploding into it with no time left
  p.FadeTime = 0;
  // The difference between these two bounds does not fit in 32 bits.
  p.Size = std::numeric_limits<int32_t>::min();
  p.SizeMax = std::numeric_limits<int32_t>::max();
  p.VelX = -inf;
  p.VelXMax = inf;
  p.Pattern = 999;
  ParticleRecord e2 = Emitter(1, 2000000000);
  ParticleRecord p2 = Particle(inf);
  p2.VelY = nan;
  p2.VelYMax = 1e300;
  p2.AccelX = -1e300;
  p2.AccelXMax = 1e300;
  p2.Pattern = -5;

  vcl::TForm form;
  pd3d::TPowerGraph graph(&form);
  graph.Width = 64;
  graph.Height = 64;
  ASSERT_TRUE(graph.Initialize());
  pd3d::TAGFImage image(&graph);
  // The picture holds four 32 x 32 patterns, so the pattern numbers 999 and -5 both lie outside
  // it.
  image.LoadFromPixels(std::vector<uint32_t>(128 * 32, 0xFFFFFFFF), 128, 32, pd3d::pfR5G6B5, 32, 32);
  TParticleEngine engine(&graph, &image);
  engine.LoadEffect(Write("nan.pee", e, p));
  engine.LoadEffect(Write("huge.pee", e2, p2));
  const int a = engine.StartEmitter(0, true, 10, 10);
  engine.StartEmitter(1, true, 20, 20);
  ASSERT_EQ(engine.Item(0).Kind, kKindEmitter) << "started as an emitter whatever the file says";
  for (int i = 0; i < 30; ++i) {
    engine.Update(kDt);
    ASSERT_LE(engine.ItemCount(), TParticleEngine::kMaxLiveRecords);
    graph.BeginScene();
    engine.Render();
    graph.EndScene();
    graph.Present();
  }
  EXPECT_GT(engine.ItemCount(), 2) << "particles were born";
  EXPECT_NE(engine.EmitterOf(a), nullptr) << "an immortal emitter with a Life that is no number stays";
  for (int i = 0; i < engine.ItemCount(); ++i) {
    const ParticleRecord& r = engine.Item(i);
    // A Life below 0 can only come from the first effect, whose template has -1; the second one's
    // is infinite and stays so.
    if (r.Kind == kKindParticle && r.Life < 0) {
      EXPECT_EQ(r.VelX, 0.0) << "an imploding particle with no life gets no speed";
    }
  }
  graph.Front();  // the scenes rasterise
}

// A particle is drawn Size / 256 times its 32-pixel pattern, also far beyond 8 times, and one
// much larger than the screen is clipped to it.
TEST(ParticleEngine, AParticleIsDrawnAtItsSize) {
  vcl::TForm form;
  pd3d::TPowerGraph graph(&form);
  graph.Width = 1024;
  graph.Height = 768;
  ASSERT_TRUE(graph.Initialize());
  pd3d::TAGFImage image(&graph);
  image.LoadFromPixels(std::vector<uint32_t>(128 * 32, 0xFFFFFFFF), 128, 32, pd3d::pfR5G6B5, 32, 32);
  struct Case {
    int32_t size;
    int width;  // lit pixels across the middle row
  };
  // The width is Size / 256 x 32: 256 x 20 gives 640 pixels. The last would be 32000 pixels wide,
  // so it fills the 1024 of the screen.
  const Case cases[] = {{256, 32}, {256 * 8, 256}, {256 * 20, 640}, {256 * 1000, 1024}};
  for (const Case& c : cases) {
    TParticleEngine engine(&graph, &image);
    ParticleRecord p = Particle(5);
    p.Size = p.SizeMax = c.size;
    p.ColourStart = 0xFFFFFFFF;
    engine.StartEmitter(engine.AddEffect(Emitter(1, 100), p), false, 512, 384);
    engine.Update(kDt);
    graph.BeginScene();
    engine.Render();
    graph.EndScene();
    graph.Present();
    const vcl::TBitmap& front = graph.Front();
    int lit = 0;
    // Counts the pixels of row 384, the emitter's own y, whose low byte is above half; the
    // background must stay below that for the count to be the particle's width.
    for (int x = 0; x < front.Width(); ++x) lit += (front.Pixels()[size_t(384) * front.Width() + x] & 0xFF) > 128;
    EXPECT_NEAR(lit, c.width, 2) << c.size;
  }
}

}  // namespace
}  // namespace balls
