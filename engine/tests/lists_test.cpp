/*
 * Checks how a list handle owns and hands out image buffers. A list is filled by cropping a sheet
 * into cells or by adding single buffers, and is then drawn, queried, thinned out, cleared or
 * deleted. The tests follow ownership by asking whether a buffer's handle is still valid after
 * each step. Failures are read from a last-error value that the tests set to 0 beforehand: 2
 * answers an unusable handle, 3 bad crop arguments and 4 an index out of range.
 */
#include <gtest/gtest.h>

#include <vector>

#include <vsk/vsk.h>

#include "core_test_support.h"

using namespace coretest;

namespace {

TEST(ListCrop, CellsLeftToRightThenTopToBottom) {
  Owned list(vskCreateList()), sheet(vskCreateRowsBuffer(64, 40));
  paint(sheet, marker);
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    // Freeing the cells of the previous kind matters here: without it the second pass would count
    // 16 items and compare the old cells.
    vskListClear(list, 1);
    EXPECT_EQ(vskListCropAndAdd(list, sheet, 16, 16, kind), VSK_TRUE);
    ASSERT_EQ(vskListCount(list), 8); // 4 columns, 2 rows; the bottom 8 rows unused
    for (int i = 0; i < 8; ++i) {
      vskHandle cell = VskListGetBuffer(list, i);
      EXPECT_EQ(vskGetObjectType(cell), kind);
      int32_t size[2];
      vskGetBufferSize(cell, size);
      EXPECT_EQ(size[0], 16);
      EXPECT_EQ(size[1], 16);
      // Item 5, for example, lies in column 5 % 4 = 1 and row 5 / 4 = 1, so its top left pixel is
      // sheet pixel (16, 16).
      int cx = (i % 4) * 16, cy = (i / 4) * 16;
      EXPECT_EQ(pixel(cell, 0, 0), marker(cx, cy)) << "cell " << i;
      EXPECT_EQ(pixel(cell, 15, 15), marker(cx + 15, cy + 15)) << "cell " << i;
    }
  }
}

TEST(ListCrop, CopiesAlphaRaw) {
  Owned list(vskCreateList()), sheet(vskCreateRowsBuffer(2, 1));
  // With 1x1 cells, sheet pixel (1, 0) becomes item 1. Its partial alpha 0x40 would come out
  // changed if cropping blended instead of copying.
  vskSetPixelColorA(sheet, 1, 0, colour(0x40ABCDEFu));
  vskListCropAndAdd(list, sheet, 1, 1, 2);
  EXPECT_EQ(pixel(VskListGetBuffer(list, 1), 0, 0), 0x40ABCDEFu);
}

TEST(ListCrop, FailuresAreToldByTheLastErrorOnly) {
  Owned list(vskCreateList()), sheet(vskCreateRowsBuffer(32, 32)), fast(vskCreateFastBuffer(sheet));
  // The call returns VSK_TRUE even for these rows, so the error code and the unchanged count are
  // what tell a failure from a success.
  struct Case {
    const char* what;
    vskHandle list, source;
    int cw, ch, kind;
    uint32_t error;
  } cases[] = {
      {"kind 3", list, sheet, 16, 16, 3, 3},
      {"kind 0", list, sheet, 16, 16, 0, 3},
      {"zero width", list, sheet, 0, 16, 2, 3},
      {"zero height", list, sheet, 16, 0, 2, 3},
      {"dead list", 0, sheet, 16, 16, 2, 2},
      {"dead source", list, 0, 16, 16, 2, 2},
      {"fast source", list, fast, 16, 16, 2, 2},
      {"list as source", list, list, 16, 16, 2, 2},
  };
  for (const Case& c : cases) {
    vskSetLastError(0);
    EXPECT_EQ(vskListCropAndAdd(c.list, c.source, c.cw, c.ch, c.kind), VSK_TRUE) << c.what;
    EXPECT_EQ(vskGetLastError(), c.error) << c.what;
    EXPECT_EQ(vskListCount(list), 0) << c.what;
  }
  vskSetLastError(0);
  // 32 / 33 gives 0 columns, so no cell fits although the height has room for 4 rows. Unlike a
  // zero size, this is not an error.
  EXPECT_EQ(vskListCropAndAdd(list, sheet, 33, 8, 2), VSK_TRUE);
  EXPECT_EQ(vskListCount(list), 0) << "cells larger than the source: none";
  EXPECT_EQ(vskGetLastError(), 0u);
}

TEST(ListDelete, WithAndWithoutFreeing) {
  Owned list(vskCreateList());
  vskHandle a = vskCreateRowsBuffer(1, 1), b = vskCreateRowsBuffer(1, 1), c = vskCreateRowsBuffer(1, 1);
  EXPECT_EQ(vskListAdd(list, a), 0);
  EXPECT_EQ(vskListAdd(list, b), 1);
  EXPECT_EQ(vskListAdd(list, c), 2);

  // Removing item 0 moves the later ones down by one, which is why b is then found at index 0.
  EXPECT_EQ(vskListDelete(list, 0, 1), VSK_TRUE);
  EXPECT_EQ(vskIsValidHandle(a), VSK_FALSE);
  EXPECT_EQ(VskListGetBuffer(list, 0), b);

  // 0x100 has a low byte of 0, so b leaves the list without being destroyed.
  EXPECT_EQ(vskListDelete(list, 0, 0x100), VSK_TRUE) << "only the low byte of free counts";
  EXPECT_EQ(vskIsValidHandle(b), VSK_TRUE);
  EXPECT_EQ(VskListGetBuffer(list, 0), c);
  EXPECT_EQ(vskDeleteBuffer(b), VSK_TRUE) << "a removed buffer is no longer owned";

  // Only c is left, at index 0, so 1 is the first index past the end.
  for (int index : {-1, 1, 1000}) {
    vskSetLastError(0);
    EXPECT_EQ(vskListDelete(list, index, 1), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), 4u);
  }
  EXPECT_EQ(vskListCount(list), 1);
}

TEST(ListOwnership, ABufferBelongsToOneListAtMost) {
  Owned first(vskCreateList()), second(vskCreateList());
  Owned buffer(vskCreateRowsBuffer(2, 2));
  ASSERT_EQ(vskListAdd(first, buffer), 0);
  // The list that already holds the buffer refuses it just as the other list does, so no list can
  // contain duplicates.
  for (vskHandle list : {vskHandle(first), vskHandle(second)}) {
    vskSetLastError(0);
    EXPECT_EQ(vskListAdd(list, buffer), -1);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
  EXPECT_EQ(vskListCount(first), 1);
  EXPECT_EQ(vskListCount(second), 0);

  // Deleting it through its handle is refused: the list's indices stay as they are.
  vskSetLastError(0);
  EXPECT_EQ(vskDeleteBuffer(buffer), VSK_FALSE);
  EXPECT_EQ(vskDeleteObject(buffer), 0);
  EXPECT_EQ(vskGetLastError(), 2u);
  EXPECT_EQ(vskIsValidHandle(buffer), VSK_TRUE);

  // Once released from the list it can join another.
  EXPECT_EQ(vskListClear(first, 0), VSK_TRUE);
  EXPECT_EQ(vskListAdd(second, buffer), 0);
}

TEST(ListOwnership, ListsHoldBuffersOnly) {
  Owned list(vskCreateList()), other(vskCreateList());
  for (vskHandle h : {vskHandle(0), vskHandle(other), vskHandle(list)}) {
    vskSetLastError(0);
    EXPECT_EQ(vskListAdd(list, h), -1);
    EXPECT_EQ(vskGetLastError(), 2u);
  }
  Owned buffer(vskCreateRowsBuffer(1, 1));
  vskSetLastError(0);
  EXPECT_EQ(vskListAdd(buffer, buffer), -1) << "a buffer is not a list";
  EXPECT_EQ(vskGetLastError(), 2u);
}

TEST(ListLifetime, DeletingOrClearingTheListDestroysItsBuffers) {
  // A plain handle, since the test deletes the list itself further down.
  vskHandle list = vskCreateList();
  Owned sheet(vskCreateRowsBuffer(4, 4));
  vskListCropAndAdd(list, sheet, 2, 2, 1);
  std::vector<vskHandle> cells;
  for (int i = 0; i < vskListCount(list); ++i)
    cells.push_back(VskListGetBuffer(list, i));
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(vskListClear(list, 1), VSK_TRUE);
  for (vskHandle h : cells)
    EXPECT_EQ(vskIsValidHandle(h), VSK_FALSE);

  // The list is filled again with cells of the other kind, so that this time deleting the list,
  // not clearing it, has to destroy them.
  vskListCropAndAdd(list, sheet, 2, 2, 2);
  cells.clear();
  for (int i = 0; i < vskListCount(list); ++i)
    cells.push_back(VskListGetBuffer(list, i));
  EXPECT_EQ(vskDeleteObject(list), 1);
  for (vskHandle h : cells)
    EXPECT_EQ(vskIsValidHandle(h), VSK_FALSE);
  EXPECT_EQ(vskIsValidHandle(sheet), VSK_TRUE);
}

TEST(ListDraw, DrawsTheItemAndChecksItsArguments) {
  Owned list(vskCreateList()), sheet(vskCreateRowsBuffer(4, 2)), target(vskCreateSolidBuffer(4, 4));
  paint(sheet, marker);
  vskListCropAndAdd(list, sheet, 2, 2, 2);
  EXPECT_EQ(vskListDraw(list, target, 1, 1, 1), VSK_TRUE);
  // Item 1 starts at sheet column 2, and drawing it at (1, 1) puts sheet pixel (2, 0) there. The
  // mask drops the marker's alpha because the target's own alpha of 0 stays.
  EXPECT_EQ(pixel(target, 1, 1), marker(2, 0) & 0x00FFFFFFu) << "blended: target alpha kept";
  EXPECT_EQ(pixel(target, 2, 2), marker(3, 1) & 0x00FFFFFFu);
  EXPECT_EQ(pixel(target, 0, 0), 0u);

  // The sheet gave two items, so index 2 is just past the end.
  struct Case {
    vskHandle list, target;
    int index;
    uint32_t error;
  } cases[] = {{list, target, 2, 4}, {list, target, -1, 4}, {0, target, 0, 2}, {list, 0, 0, 2}, {list, list, 0, 2}};
  for (const Case& c : cases) {
    vskSetLastError(0);
    EXPECT_EQ(vskListDraw(c.list, c.target, 0, 0, c.index), VSK_FALSE);
    EXPECT_EQ(vskGetLastError(), c.error);
  }
}

TEST(ListQueries, CountAndGetBuffer) {
  Owned list(vskCreateList());
  EXPECT_EQ(vskListCount(list), 0);
  vskSetLastError(0);
  EXPECT_EQ(VskListGetBuffer(list, 0), 0u);
  EXPECT_EQ(vskGetLastError(), 0u) << "an index outside gives 0 without an error";
  // A handle that is no list counts as -1, which keeps it apart from an empty list's 0.
  EXPECT_EQ(vskListCount(0), -1);
  EXPECT_EQ(VskListGetBuffer(0, 0), 0u);
  EXPECT_EQ(vskListClear(0, 1), VSK_FALSE);
  EXPECT_EQ(vskGetLastError(), 2u);
}

} // namespace
