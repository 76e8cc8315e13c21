/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_SOUND_H
#define VSK_VSK_SOUND_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

/** @file vsk_sound.h
 * @brief Sounds: WAV (".wav", ".wave") and MP3 (".mp3") files played through media control
 * command strings.
 *
 * A sound may hold several open copies of its file ("streams") so that it can start again while
 * an earlier start is still audible; each play takes the next copy in turn. Sounds are not
 * objects of the handle table: they are named by the reference that vskMMLoadSound() returns.
 * A refused command shows the device's error text in a box captioned "Error" (a line on stderr
 * without a display).
 *
 * Last errors: the sound exports set no code.
 *
 * Threads: any thread; the sound exports are serialised by a lock of their own. An error box
 * is shown under that lock: it blocks the calling thread, and other threads' sound calls, until
 * it is closed. */

/** @brief Names a loaded sound; 0 names none. */
typedef uint32_t vskSoundRef;

/** @brief Opens the wave-audio device (once per run) and restarts the load numbering at 0.
 * @return VSK_TRUE when the device is open, VSK_FALSE when it cannot be.
 * @errors None.
 * @threads Any thread; under the sound lock. */
VSK_API vskBool32 vskMMInit(void);
/** @brief Closes the wave-audio device; loaded sounds stay open until vskMMFreeSound().
 * @errors None.
 * @threads Any thread; under the sound lock. */
VSK_API void vskMMFree(void);
/** @brief Opens copies of a sound file.
 * @param fileName The file, 8-bit in the library's code page (see vskSetCodePage()); found as
 *   given, else case-insensitively.
 * @param streams How many copies (low 8 bits; 0 means 1).
 * @return The sound's reference, or 0 when the extension is not one of those above, the name
 *   holds a double quote, or any copy fails to open (the copies opened are closed again).
 * @errors None.
 * @threads Any thread; under the sound lock. */
VSK_API vskSoundRef vskMMLoadSound(const char* fileName, uint32_t streams);
/** @brief Plays the sound's next copy from its start.
 * @param sound The sound; an unknown or freed reference does nothing.
 * @param loop Non-zero: repeat endlessly (for a sound of one copy only).
 * @errors None.
 * @threads Any thread; under the sound lock. */
VSK_API void vskMMPlaySound(vskSoundRef sound, int32_t loop);
/** @brief Closes every copy of a sound and forgets it.
 * @param sound The sound; 0 or an unknown reference does nothing.
 * @errors None.
 * @threads Any thread; under the sound lock. */
VSK_API void vskMMFreeSound(vskSoundRef sound);

#ifdef __cplusplus
}
#endif
#endif
