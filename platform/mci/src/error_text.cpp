/*
 * Maps result codes to fixed English sentences through one switch, with a general sentence for a
 * number it does not know. It keeps no state, and the text returned is never empty.
 */
#include "mci/mci.h"

namespace mci {

std::string errorString(uint32_t code) {
  switch (code) {
    case kOk: return "The command completed successfully.";
    case kUnrecognizedCommand: return "The command is not recognised. Check the command name.";
    case kMissingParameter: return "The command is missing a required parameter.";
    case kUnrecognizedKeyword: return "The command contains a keyword the device does not recognise.";
    case kMissingQuote: return "A closing quotation mark is missing.";
    case kBadInteger: return "A whole number was expected in the command.";
    case kUnknownDevice: return "The device is not open or its name is not known.";
    case kFileNotFound: return "The file cannot be found. Check the path and the file name.";
    case kCannotPlayFile:
      return "The file cannot be played on the device. It may be damaged or in a format "
             "the device does not read.";
    case kDuplicateAlias: return "The alias is already in use by this application. Choose another alias.";
    case kDeviceOpen: return "The device is already open. Give it an alias to open it again.";
    case kUnknownDeviceType: return "The device type is not known. Use waveaudio or mpegvideo.";
    case kNoFile: return "The device has no file open. Open it with a file name to play.";
    case kOutputFailed: return "The audio output could not be started.";
    // A code added without a case of its own lands here. The error text test then fails, because
    // it wants a different sentence for each code up to kOutputFailed and none of them equal to
    // this one.
    default: return "An unknown media control error occurred.";
  }
}

}  // namespace mci
