/*
 * Registers one three-byte entry through an object built before the tests run, then checks that
 * lookup ignores letter case but needs both type and whole name.
 */
#include <gtest/gtest.h>

#include <kit/resources.h>

namespace {

const uint8_t kBytes[] = {1, 2, 3};
kit::ResourceEntry g_entry("Music", "Theme", kBytes, kBytes + 3);

TEST(Resources, AreFoundByTypeAndNameInAnyCase) {
  const kit::Resource* r = kit::findResource("MUSIC", "theme");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bytes.size(), 3u);
  EXPECT_EQ(r->bytes[2], 3);
  EXPECT_EQ(kit::findResource("PICTURE", "Theme"), nullptr);
  EXPECT_EQ(kit::findResource("Music", "Them"), nullptr);
  EXPECT_FALSE(kit::resources().empty());
}

} // namespace
