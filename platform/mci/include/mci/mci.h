// A media control interface driven by command strings, the way a Windows program drives its
// sound devices, played here through SDL2_mixer.
//
// Commands (keywords and aliases are case-insensitive; a file name with blanks is quoted):
//   open "file" [type waveaudio|mpegvideo] [alias name] [shareable]   open a file as a device
//   open waveaudio|mpegvideo [alias name] [shareable]                 open a device by type
//   play name [from ms] [repeat]     start (from ms restarts a copy that is still playing)
//   stop name | pause name | resume name
//   status name mode|length          reply: "playing", "paused", "stopped"; length in ms
//   close name | close all
// Every file opened is its own device with its own mixer channel, so several copies of one
// file play over each other. Without an audio device everything works silently.
#ifndef MCI_MCI_H
#define MCI_MCI_H

#include <cstdint>
#include <string>
#include <string_view>

namespace mci {

// Result codes of sendString; 0 is success. The texts come from errorString.
enum Error : uint32_t {
  kOk = 0,
  kUnrecognizedCommand = 256,
  kMissingParameter,
  kUnrecognizedKeyword,
  kMissingQuote,
  kBadInteger,
  kUnknownDevice,      // no device is open under that name
  kFileNotFound,
  kCannotPlayFile,     // the file exists but does not decode
  kDuplicateAlias,     // the alias names a device that is already open
  kDeviceOpen,         // the device was opened before without an alias
  kUnknownDeviceType,
  kNoFile,             // the device was opened by type and has nothing to play
  kOutputFailed,       // the audio output could not be started at all
};

// Runs one command. reply, when given, receives the command's answer (empty for most).
uint32_t sendString(std::string_view command, std::string* reply = nullptr);

// The text for a result code (a generic text for codes this interface does not make).
std::string errorString(uint32_t code);

}  // namespace mci

#endif
