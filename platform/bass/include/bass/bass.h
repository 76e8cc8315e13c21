#pragma once
// Sample and module-music playback with the calls and numbers of the 2.x interface the
// tanks game was written against, over the platform kit's audio. Handles are 32-bit; 0 is
// never a valid one. Every call on a 0 or stale handle does nothing and returns 0/FALSE
// (BASS_ErrorGetCode says why), so without an output device a program simply runs silent.
//
// Samples are loaded once and played through channels: each BASS_SampleGetChannel gives a
// new channel handle for one playback. A sample plays at most `max` times at once; when all
// are busy, BASS_SAMPLE_OVER_POS takes over the playback that has played longest
// (BASS_SAMPLE_OVER_VOL the quietest) and the taken-over channel's handle becomes stale.
// Volumes are 0..100.

#include <cstdint>

using BOOL = int;
using DWORD = uint32_t;
using QWORD = uint64_t;
using HSAMPLE = DWORD;
using HCHANNEL = DWORD;
using HMUSIC = DWORD;
using HSTREAM = DWORD;

inline constexpr BOOL BASS_TRUE = 1;
inline constexpr BOOL BASS_FALSE = 0;

// Error codes (BASS_ErrorGetCode).
inline constexpr int BASS_OK = 0;
inline constexpr int BASS_ERROR_MEM = 1;
inline constexpr int BASS_ERROR_FILEOPEN = 2;
inline constexpr int BASS_ERROR_DRIVER = 3;
inline constexpr int BASS_ERROR_HANDLE = 5;
inline constexpr int BASS_ERROR_FORMAT = 6;
inline constexpr int BASS_ERROR_INIT = 8;
inline constexpr int BASS_ERROR_ALREADY = 14;
inline constexpr int BASS_ERROR_NOCHAN = 18;
inline constexpr int BASS_ERROR_ILLPARAM = 20;
inline constexpr int BASS_ERROR_DEVICE = 23;
inline constexpr int BASS_ERROR_FILEFORM = 41;
inline constexpr int BASS_ERROR_UNKNOWN = -1;

// Sample flags.
inline constexpr DWORD BASS_SAMPLE_LOOP = 4;
inline constexpr DWORD BASS_SAMPLE_OVER_VOL = 0x10000;
inline constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000;
// Music flags.
inline constexpr DWORD BASS_MUSIC_LOOP = BASS_SAMPLE_LOOP;
inline constexpr DWORD BASS_MUSIC_SURROUND = 0x800;
inline constexpr DWORD BASS_MUSIC_AUTOFREE = 0x40000;  // freed when stopped or ended

// Music attribute 256: the module's volume 0..100 (the same volume as the channel's).
inline constexpr DWORD BASS_MUSIC_ATTRIB_VOL = 256;

// BASS_ChannelIsActive.
inline constexpr DWORD BASS_ACTIVE_STOPPED = 0;
inline constexpr DWORD BASS_ACTIVE_PLAYING = 1;
inline constexpr DWORD BASS_ACTIVE_STALLED = 2;
inline constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// device: -1 the default output, 1 and up the first real device onwards (all go to the
// kit's output); 0 is "no sound": TRUE, and every load then fails as with no device. FALSE
// (BASS_ERROR_DEVICE or BASS_ERROR_DRIVER) when no output could be opened; freq is the mix
// rate asked for.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* clsid);
// Stops and frees everything.
BOOL BASS_Free();
int BASS_ErrorGetCode();

// file is a path (found case-insensitively) or, with mem TRUE, length bytes in memory from
// offset. max (1..65535) playbacks at once. 0 on failure.
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max, DWORD flags);
BOOL BASS_SampleFree(HSAMPLE handle);
// A new channel for a free playback, or one taken over as the sample's flags say; 0 (with
// BASS_ERROR_NOCHAN) when every playback is busy and none may be taken over. A fresh
// channel is always made, whatever onlynew says.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
// Stops all the sample's playbacks.
BOOL BASS_SampleStop(HSAMPLE handle);

// An XM (and other tracker) module from a file or memory. flags: BASS_MUSIC_LOOP,
// BASS_MUSIC_AUTOFREE (others are accepted and ignored); freq is unused.
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq);
BOOL BASS_MusicFree(HMUSIC handle);
BOOL BASS_MusicSetAttribute(HMUSIC handle, DWORD attrib, DWORD value);
DWORD BASS_MusicGetAttribute(HMUSIC handle, DWORD attrib);  // (DWORD)-1 on failure

// Sample channels and musics alike. Play with restart TRUE starts from the beginning.
// A stopped autofree music is freed at once.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelStop(DWORD handle);
BOOL BASS_ChannelPause(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
// freq: 0 or -1 leaves the rate; volume 0..100, -1 leaves it; pan -100..100, -101 leaves it.
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan);
