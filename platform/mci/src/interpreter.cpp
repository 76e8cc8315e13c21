/*
 * Runs one text command at a time against a table of open devices and turns it into calls on the
 * audio output. execute splits the text and picks a handler by the first word; the handler checks
 * the word count before it looks up a device or touches the output. The output is started just
 * before the table gets its first entry and stopped when the table is empty again. Results are
 * codes, and a handler that fails leaves the table as it was.
 */
#include "interpreter.h"

#include <charconv>
#include <filesystem>

#include <kit/paths.h>

#include "mci/mci.h"

namespace mci {

namespace {

// The comparison is exact, so callers must lower the name first.
bool isDeviceType(const std::string& lowerName) {
  return lowerName == "waveaudio" || lowerName == "mpegvideo";
}

// The device type a file opens with when the command names none.
std::string typeFromExtension(const std::string& file) {
  // Folding lets TONE.WAV count as .wav. An extension such as .txt gives an empty type, which
  // openFile answers with kUnknownDeviceType.
  std::string ext = lowerAscii(std::filesystem::path(file).extension().string());
  if (ext == ".wav" || ext == ".wave") return "waveaudio";
  if (ext == ".mp3") return "mpegvideo";
  return "";
}

// from_chars skips no blanks, takes no minus sign for an unsigned value and reports overflow, and
// the whole word must be used up: 250 passes, while -1, 12ms and 99999999999 fail.
bool parseMs(const Word& word, uint32_t& value) {
  const char* first = word.text.data();
  const char* last = first + word.text.size();
  auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && !word.text.empty();
}

// Finds the file, falling back to a case-insensitive match of each path component.
bool resolveFile(const std::string& file, std::string& resolved) {
  std::error_code error;
  std::filesystem::path found = kit::findFile(file);
  // The error_code form makes a filesystem failure a plain false instead of an exception. A folder
  // is refused here too.
  if (!std::filesystem::is_regular_file(found, error)) return false;
  resolved = found.string();
  return true;
}

}  // namespace

// Goes through removeDevice so that voices are closed and the output is stopped; the output must
// therefore still exist at this point.
Interpreter::~Interpreter() {
  while (!devices_.empty()) removeDevice(devices_.begin());
}

uint32_t Interpreter::execute(std::string_view command, std::string* reply) {
  // Cleared before parsing, so a command that fails or has no answer leaves an empty reply, not
  // the old text.
  if (reply) reply->clear();
  std::vector<Word> words;
  if (uint32_t error = splitCommand(command, words)) return error;
  if (words.empty() || words[0].quoted) return kUnrecognizedCommand;
  std::string verb = lowerAscii(words[0].text);
  if (verb == "open") return open(words);
  if (verb == "close") return close(words);
  if (verb == "play") return play(words);
  if (verb == "stop" || verb == "pause" || verb == "resume") return stopPauseResume(verb, words);
  if (verb == "status") return status(words, reply);
  return kUnrecognizedCommand;
}

// Options may come in any order, and a repeated one replaces the earlier value. The word after
// type or alias is taken as its value whatever it says, so "alias shareable" names the device
// shareable.
uint32_t Interpreter::open(const std::vector<Word>& words) {
  if (words.size() < 2) return kMissingParameter;
  const Word& element = words[1];
  std::string type, alias;
  bool typeGiven = false;
  for (size_t i = 2; i < words.size(); ++i) {
    if (isKeyword(words[i], "shareable")) continue;
    bool isType = isKeyword(words[i], "type");
    if (!isType && !isKeyword(words[i], "alias")) return kUnrecognizedKeyword;
    if (i + 1 >= words.size()) return kMissingParameter;
    (isType ? type : alias) = words[++i].text;
    typeGiven = typeGiven || isType;
  }
  std::string lowerElement = lowerAscii(element.text);
  // A bare type name opens a device without a file, under its alias or else the type name. Quoting
  // the word or adding a type makes it a file name instead.
  if (!typeGiven && !element.quoted && isDeviceType(lowerElement)) {
    Device device;
    device.type = lowerElement;
    device.aliased = !alias.empty();
    return addDevice(alias.empty() ? lowerElement : alias, std::move(device));
  }
  return openFile(element.text, typeGiven ? lowerAscii(type) : typeFromExtension(element.text), alias);
}

uint32_t Interpreter::openFile(const std::string& file, std::string type, std::string alias) {
  if (!isDeviceType(type)) return kUnknownDeviceType;
  Device device;
  device.type = type;
  device.aliased = !alias.empty();
  std::string name = alias.empty() ? file : alias;
  // Tested before the file is sought or the output started, so a taken name costs nothing. Without
  // an alias the file name is the key: opening tone.wav twice gives kDeviceOpen, while reusing
  // alias a gives kDuplicateAlias.
  auto existing = devices_.find(lowerAscii(name));
  if (existing != devices_.end()) return device.aliased ? kDuplicateAlias : kDeviceOpen;
  std::string path;
  if (!resolveFile(file, path)) return kFileNotFound;
  if (devices_.empty() && !output_.start()) return kOutputFailed;
  device.clip = output_.load(path, type);
  if (!device.clip) {
    // With an empty table the start above was made for this file alone and must be undone; with
    // other devices open the output has to keep running.
    if (devices_.empty()) output_.stop();
    return kCannotPlayFile;
  }
  // Opened after the clip has loaded, so the failing paths have no voice to give back.
  device.voice = output_.openVoice();
  devices_.emplace(lowerAscii(name), std::move(device));
  return kOk;
}

uint32_t Interpreter::addDevice(const std::string& alias, Device device) {
  if (devices_.count(lowerAscii(alias))) return device.aliased ? kDuplicateAlias : kDeviceOpen;
  if (devices_.empty() && !output_.start()) return kOutputFailed;
  devices_.emplace(lowerAscii(alias), std::move(device));
  return kOk;
}

void Interpreter::removeDevice(std::map<std::string, Device>::iterator it) {
  // A device opened by type still has voice -1 and nothing to close. The erase then drops its hold
  // on the clip before stop, which expects clips and voices to be gone.
  if (it->second.voice >= 0) output_.closeVoice(it->second.voice);
  devices_.erase(it);
  if (devices_.empty()) output_.stop();
}

Interpreter::Device* Interpreter::find(const Word& name) {
  auto it = devices_.find(lowerAscii(name.text));
  return it == devices_.end() ? nullptr : &it->second;
}

uint32_t Interpreter::close(const std::vector<Word>& words) {
  if (words.size() < 2) return kMissingParameter;
  if (words.size() > 2) return kUnrecognizedKeyword;
  // The plain word closes the whole table; a device that is itself named all can be closed by
  // quoting the name.
  if (isKeyword(words[1], "all")) {
    while (!devices_.empty()) removeDevice(devices_.begin());
    return kOk;
  }
  auto it = devices_.find(lowerAscii(words[1].text));
  if (it == devices_.end()) return kUnknownDevice;
  removeDevice(it);
  return kOk;
}

// The options are parsed before the name is looked up, so a bad keyword is reported even when the
// device is unknown.
uint32_t Interpreter::play(const std::vector<Word>& words) {
  if (words.size() < 2) return kMissingParameter;
  bool repeat = false, fromGiven = false;
  uint32_t fromMs = 0;
  for (size_t i = 2; i < words.size(); ++i) {
    if (isKeyword(words[i], "repeat")) {
      repeat = true;
    } else if (isKeyword(words[i], "from")) {
      if (i + 1 >= words.size()) return kMissingParameter;
      if (!parseMs(words[++i], fromMs)) return kBadInteger;
      fromGiven = true;
    } else {
      return kUnrecognizedKeyword;
    }
  }
  Device* device = find(words[1]);
  if (!device) return kUnknownDevice;
  if (!device->clip) return kNoFile;
  // Without from, a paused voice resumes and a playing one goes on, both without looking at
  // repeat; a stopped one starts at 0. With from, the clip starts again whatever the state.
  if (!fromGiven) {
    VoiceState state = output_.state(device->voice);
    if (state == VoiceState::paused) {
      output_.resume(device->voice);
      return kOk;
    }
    if (state == VoiceState::playing) return kOk;
  }
  output_.play(device->voice, device->clip, fromMs, repeat);
  return kOk;
}

uint32_t Interpreter::stopPauseResume(const std::string& verb, const std::vector<Word>& words) {
  if (words.size() < 2) return kMissingParameter;
  if (words.size() > 2) return kUnrecognizedKeyword;
  Device* device = find(words[1]);
  if (!device) return kUnknownDevice;
  if (!device->clip) return kNoFile;
  if (verb == "stop") output_.halt(device->voice);
  if (verb == "pause") output_.pause(device->voice);
  if (verb == "resume") output_.resume(device->voice);
  return kOk;
}

uint32_t Interpreter::status(const std::vector<Word>& words, std::string* reply) {
  if (words.size() < 3) return kMissingParameter;
  if (words.size() > 3) return kUnrecognizedKeyword;
  Device* device = find(words[1]);
  if (!device) return kUnknownDevice;
  std::string answer;
  if (isKeyword(words[2], "mode")) {
    // A device without a clip has no voice to ask, so it counts as stopped, and its length below
    // is 0.
    VoiceState state = device->clip ? output_.state(device->voice) : VoiceState::stopped;
    answer = state == VoiceState::playing ? "playing" : state == VoiceState::paused ? "paused" : "stopped";
  } else if (isKeyword(words[2], "length")) {
    answer = std::to_string(device->clip ? device->clip->lengthMs() : 0);
  } else {
    return kUnrecognizedKeyword;
  }
  if (reply) *reply = answer;
  return kOk;
}

}  // namespace mci
