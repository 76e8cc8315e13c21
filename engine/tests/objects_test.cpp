/*
 * Drives the handle table, the named values kept on each object, the per-thread error code and the
 * C++ wrapper, mostly through the exported C functions. The table is shared by the whole process,
 * so tests that predict a handle do so relative to one they have just received. Where a test
 * deletes an object itself it first calls release(), so that the Owned holder no longer has the
 * handle. The error code keeps its value between calls, so tests that check it clear it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include <vsk/Vessik.hpp>
#include <vsk/vsk.h>

#include "core/object.h"
#include "core_test_support.h"

using coretest::Owned;

namespace {

// Numbers are relative to a. If a is 1, then b and c are 2 and 3; deleting b lets d take 2, and e,
// finding no hole, gets 4.
TEST(Handles, NewObjectsTakeTheLowestFreeHandle) {
  Owned a(vskCreateList()), b(vskCreateList()), c(vskCreateList());
  ASSERT_NE(a, 0u);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(c, b + 1);
  ASSERT_EQ(vskDeleteObject(b.release()), 1);
  Owned d(vskCreateList());
  EXPECT_EQ(d, a + 1); // the freed slot is given out again
  Owned e(vskCreateList());
  EXPECT_EQ(e, c + 1);
  // Two holes, the higher one made first: the lower is filled first.
  vskHandle first = a;
  // e goes before a on purpose: a table that refilled holes in the order they were made would
  // return e's slot first. With a at 1 and e at 4, the next three handles must be 1, 4 and 5.
  ASSERT_EQ(vskDeleteObject(e.release()), 1);
  ASSERT_EQ(vskDeleteObject(a.release()), 1);
  Owned f(vskCreateList()), g(vskCreateList()), h(vskCreateList());
  EXPECT_EQ(f, first);
  EXPECT_EQ(g, c + 1);
  EXPECT_EQ(h, c + 2);
}

TEST(Handles, FirstObjectOfAFreshTableIsHandleOne) {
  // A table nobody has used yet already has size 1, since handle 0 is never a valid object. Any
  // earlier test in the same process may have grown it, hence the skip.
  if (vsk::objectTableSize() != 1)
    GTEST_SKIP() << "other objects were made in this process";
  Owned a(vskCreateList());
  EXPECT_EQ(a, 1u);
}

// Each export reports a bad handle with its own failure value but the same error code, 2. The
// handles cover zero, a freed slot and two numbers far beyond the table.
TEST(Handles, InvalidHandlesFailUniformly) {
  vskHandle dead = vskCreateList();
  vskDeleteObject(dead);
  for (vskHandle h : {vskHandle(0), dead, vskHandle(0x7FFFFFFF), vskHandle(0xFFFFFFFF)}) {
    SCOPED_TRACE(h);
    vskSetLastError(0);
    EXPECT_EQ(vskIsValidHandle(h), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 0u) << "vskIsValidHandle sets no error";

    struct Call {
      const char* name;
      int64_t result, failure;
    };
    // The export runs while the arguments are evaluated, so its error code is already set when the
    // body reads it. Clearing it afterwards stops a leftover 2 from satisfying the next check.
    auto check = [&](const char* name, int64_t result, int64_t failure) {
      SCOPED_TRACE(name);
      EXPECT_EQ(result, failure);
      EXPECT_EQ(vskGetLastError(), 2u);
      vskSetLastError(0);
    };
    check("GetObjectType", vskGetObjectType(h), 0xFFFF);
    check("DeleteObject", vskDeleteObject(h), 0);
    check("DeleteBuffer", vskDeleteBuffer(h), VSK_FALSE);
    check("SetValue", vskSetValue(h, "a", 1), VSK_FALSE);
    check("GetValue", vskGetValue(h, "a"), -1);
    check("GetValueType", vskGetValueType(h, "a"), 0);
    check("ReleaseValue", vskReleaseValue(h, "a"), VSK_FALSE);
    check("ReleaseAllValues", vskReleaseAllValues(h), VSK_FALSE);
  }
}

TEST(Handles, TypeCodes) {
  Owned solid(vskCreateSolidBuffer(2, 2)), rows(vskCreateRowsBuffer(2, 2)), list(vskCreateList());
  // fast is built from rows, so it is declared later and destroyed earlier.
  Owned fast(vskCreateFastBuffer(rows));
  EXPECT_EQ(vskGetObjectType(solid), 1);
  EXPECT_EQ(vskGetObjectType(rows), 2);
  EXPECT_EQ(vskGetObjectType(fast), 3);
  EXPECT_EQ(vskGetObjectType(list), 0xF0);
  // A bare base object reports 0, which differs from the 0xFFFF of an invalid handle.
  vsk::TvskObject plain;
  EXPECT_EQ(vskGetObjectType(plain.fHandle), 0);
}

TEST(Handles, DestroyedObjectReleasesItsHandle) {
  vskHandle h;
  {
    vsk::TvskObject object;
    h = object.fHandle;
    EXPECT_EQ(vskIsValidHandle(h), VSK_TRUE);
    EXPECT_EQ(vsk::lookUp(h), &object);
  }
  EXPECT_EQ(vskIsValidHandle(h), VSK_FALSE);
  EXPECT_EQ(vsk::lookUp(h), nullptr);
}

TEST(Handles, OwnedObjectsAreDeletedThroughTheirOwnerOnly) {
  vsk::TvskObject owner;
  // Made with new because the final vskDeleteObject call, allowed once fOwner is null, ends its
  // life.
  auto* child = new vsk::TvskObject;
  child->fOwner = &owner;
  vskSetLastError(0);
  EXPECT_EQ(vskDeleteObject(child->fHandle), 0);
  EXPECT_EQ(vskGetLastError(), 2u);
  EXPECT_EQ(vskIsValidHandle(child->fHandle), VSK_TRUE);
  child->fOwner = nullptr;
  EXPECT_EQ(vskDeleteObject(child->fHandle), 1);
}

TEST(NamedValues, SetOverwriteReadAndRelease) {
  Owned h(vskCreateList());
  EXPECT_EQ(vskSetValue(h, "speed", 5), VSK_TRUE);
  EXPECT_EQ(vskSetValue(h, "speed", 7), VSK_TRUE);
  EXPECT_EQ(vskGetValue(h, "speed"), 7);
  EXPECT_EQ(vskGetValueType(h, "speed"), 1);
  EXPECT_EQ(vskGetValue(h, "Speed"), -1) << "names are case-sensitive";
  EXPECT_EQ(vskGetValueType(h, "Speed"), 0);
  EXPECT_EQ(vskGetValueType(h, "speed "), 0) << "names are not trimmed";

  // A stored -1 is told apart from a missing name by the type.
  vskSetValue(h, "minus", -1);
  EXPECT_EQ(vskGetValue(h, "minus"), -1);
  EXPECT_EQ(vskGetValueType(h, "minus"), 1);

  vskSetLastError(0);
  // A missing name on a live object returns false but leaves the error at 0, unlike an invalid
  // handle, which sets 2.
  EXPECT_EQ(vskReleaseValue(h, "missing"), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 0u);
  EXPECT_EQ(vskReleaseValue(h, "speed"), VSK_TRUE);
  EXPECT_EQ(vskGetValueType(h, "speed"), 0);
  EXPECT_EQ(vskGetValue(h, "minus"), -1);
  EXPECT_EQ(vskGetValueType(h, "minus"), 1) << "other values survive";
}

TEST(NamedValues, EmptyAndNullNamesAreTheSameName) {
  Owned h(vskCreateList());
  EXPECT_EQ(vskSetValue(h, "", 3), VSK_TRUE);
  EXPECT_EQ(vskGetValue(h, nullptr), 3);
  EXPECT_EQ(vskSetValue(h, nullptr, 4), VSK_TRUE);
  EXPECT_EQ(vskGetValue(h, ""), 4);
}

TEST(NamedValues, ValuesBelongToOneObject) {
  Owned a(vskCreateList()), b(vskCreateList());
  vskSetValue(a, "hp", 10);
  EXPECT_EQ(vskGetValueType(b, "hp"), 0);
  // A new object on a reused handle starts with no values.
  vskHandle h = a.release();
  vskDeleteObject(h);
  Owned c(vskCreateList());
  // Must hold for the next check to mean anything: only on the same handle could the old "hp" show
  // through.
  ASSERT_EQ(c, h);
  EXPECT_EQ(vskGetValueType(c, "hp"), 0);
}

TEST(NamedValues, ReleaseAllRemovesEverything) {
  Owned h(vskCreateList());
  vskSetValue(h, "a", 1);
  vskSetValue(h, "b", 2);
  EXPECT_EQ(vskReleaseAllValues(h), VSK_TRUE);
  EXPECT_EQ(vskGetValueType(h, "a"), 0);
  EXPECT_EQ(vskGetValueType(h, "b"), 0);
  // Releasing an object that has no values left still succeeds.
  EXPECT_EQ(vskReleaseAllValues(h), VSK_TRUE);
}

TEST(LastError, IsPerThread) {
  vskSetLastError(7);
  // Starts at 99 so that the 0 checked below can only have come from the new thread.
  uint32_t seen = 99;
  std::thread([&] {
    seen = vskGetLastError();
    vskSetLastError(3);
  }).join();
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(vskGetLastError(), 7u);
}

TEST(Wrappers, ForwardToTheExports) {
  Owned target(vskCreateSolidBuffer(4, 4));
  TVskRowsBuffer sprite(vskCreateRowsBuffer(3, 2));
  EXPECT_TRUE(sprite.isValid());
  EXPECT_EQ(sprite.GetType(), 2);
  EXPECT_EQ(sprite.Width(), 3);
  EXPECT_EQ(sprite.Height(), 2);

  coretest::fillAll(target, 0xFF000000u);
  sprite.FillRect(0, 0, 3, 2, 0xFF102030u); // second corner, not a size
  // The 3 x 2 sprite at (1, 1) covers x 1 to 3 and y 1 to 2, so (3, 2) is its last pixel and (0,
  // 0) stays black.
  sprite.Draw(target, 1, 1);
  EXPECT_EQ(coretest::pixel(target, 1, 1), 0xFF102030u);
  EXPECT_EQ(coretest::pixel(target, 3, 2), 0xFF102030u);
  EXPECT_EQ(coretest::pixel(target, 0, 0), 0xFF000000u);

  // The mask colour has alpha 0, yet the pixel turns white: coverage comes from the sprite's own
  // alpha of 255, and the top byte is the target's.
  sprite.DrawMask(target, 0, 0, coretest::colour(0x00FFFFFFu));
  EXPECT_EQ(coretest::pixel(target, 0, 0), 0xFFFFFFFFu);

  EXPECT_FALSE(sprite.LoadFromFile("/nonexistent/picture.png"));
  sprite.Release();
  EXPECT_FALSE(sprite.isValid());
  EXPECT_EQ(sprite.GetType(), 0xFFFF);
  EXPECT_EQ(sprite.Width(), 0);
}

} // namespace
