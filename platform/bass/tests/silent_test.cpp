// The real output with no audio device to open: the game must run on silently.
#include <gtest/gtest.h>

#include "bass/bass.h"

namespace {

// c is 0 on each pass, so a null channel must report as not playing; were it taken as playing, the
// block below would be skipped and the final check would still hold.
TEST(BassSilent, NoDeviceMeansNullHandlesAndNoHarm) {
  EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  const HSAMPLE s = BASS_SampleLoad(BASS_FALSE, "sound/1.wav", 0, 0, 65, BASS_SAMPLE_OVER_POS);
  EXPECT_EQ(s, 0u);
  for (int slot = 1; slot <= 65; ++slot) {
    HCHANNEL c = 0;
    if (BASS_ChannelIsActive(c) != BASS_ACTIVE_PLAYING) {
      c = BASS_SampleGetChannel(s, BASS_TRUE);
      BASS_ChannelSetAttributes(c, 0, 100, 0);
      BASS_ChannelPlay(c, BASS_TRUE);
    }
    EXPECT_EQ(c, 0u);
  }
  const HMUSIC m = BASS_MusicLoad(BASS_FALSE, "sound/0.xm", 0, 0, 0x40804, 0);
  EXPECT_EQ(m, 0u);
  EXPECT_FALSE(BASS_MusicSetAttribute(m, BASS_MUSIC_ATTRIB_VOL, 100));
  EXPECT_FALSE(BASS_ChannelStop(m));
  BASS_Free();
}

TEST(BassSilent, NoSoundDeviceZeroInitialisesButLoadsNothing) {
  // Device 0 is the BASS "no sound" device: Init succeeds here, unlike device 1 above.
  ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_SampleLoad(BASS_FALSE, "sound/1.wav", 0, 0, 65, 0), 0u);
  // Read straight after the failed load, since a later BASS call replaces the code.
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  EXPECT_TRUE(BASS_Free());
}

}  // namespace
