/* Part of <vsk/vsk.h>; include that header instead.
 *
 * Sounds: WAV (".wav", ".wave") and MP3 (".mp3") files played through media control command
 * strings. A sound may hold several open copies of its file ("streams") so that it can start
 * again while an earlier start is still audible; each play takes the next copy in turn.
 * Sounds are not objects of the handle table: they are named by the reference that
 * vskMMLoadSound returns. A refused command shows the device's error text in a box captioned
 * "Error" (a line on stderr without a display). The sound exports set no last-error code. */
#ifndef VSK_VSK_SOUND_H
#define VSK_VSK_SOUND_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t vskSoundRef; /* 0 names no sound */

/* Opens the wave-audio device (once per run) and restarts the load numbering at 0. */
VSK_API vskBool32 vskMMInit(void);
/* Closes the wave-audio device; loaded sounds stay open until vskMMFreeSound. */
VSK_API void vskMMFree(void);
/* Opens streams copies (low 8 bits, 0 means 1) of the file. 0 when the extension is not one of
 * the above, when the name holds a double quote, or when any copy fails to open. */
VSK_API vskSoundRef vskMMLoadSound(const char* fileName, uint32_t streams);
/* Plays the next copy from its start; loop repeats endlessly, for a sound of one copy only.
 * An unknown or freed reference does nothing. */
VSK_API void vskMMPlaySound(vskSoundRef sound, int32_t loop);
/* Closes every copy and forgets the sound; 0 or an unknown reference does nothing. */
VSK_API void vskMMFreeSound(vskSoundRef sound);

#ifdef __cplusplus
}
#endif
#endif
