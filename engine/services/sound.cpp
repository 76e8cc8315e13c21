/*
 * Keeps loaded sounds in a table under numeric references and builds the aliases by which their
 * open copies are addressed. Commands go out through a replaceable port, which also looks up and
 * shows the error text. The table functions and the load counter take no lock themselves; the
 * sound exports hold soundLock around them.
 */
#include "services/sound.h"

#include <unordered_map>

#include <kit/message_box.h>
#include <mci/mci.h>

namespace vsk {

// Zero copies becomes one, so copy 0 exists for every sound. The underscore keeps aliases apart:
// load 1 copy 12 is 1_12 and load 11 copy 2 is 11_2, where bare digits would both give 112.
tvskSound::tvskSound(uint8_t streamsCount, int32_t loadNumber)
    : fStreamsCount(streamsCount ? streamsCount : 1), fSndNum(std::to_string(loadNumber) + "_") {}

std::string tvskSound::streamAlias(unsigned i) const { return fSndNum + std::to_string(i); }

std::string tvskSound::NextStream() {
  // Stepping before use makes three copies play as 1, 2, 0; a single copy stays at 0.
  ++bCourientStream;
  if (bCourientStream >= fStreamsCount)
    bCourientStream = 0;
  return streamAlias(bCourientStream);
}

namespace {

uint32_t sendToMci(const std::string& command) { return mci::sendString(command); }

void showErrorBox(const std::string& text) { kit::showMessage("Error", text, kit::MessageKind::Error); }

struct SoundTable {
  std::unordered_map<uint32_t, std::shared_ptr<tvskSound>> sounds;
  uint32_t lastRef = 0;
};

SoundTable& table() {
  static SoundTable instance;
  return instance;
}

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return lower;
}

} // namespace

MciPort& mciPort() {
  static MciPort port{sendToMci, mci::errorString, showErrorBox};
  return port;
}

bool SendMciCommand(const std::string& command) {
  MciPort& port = mciPort();
  uint32_t code = port.send(command);
  if (code == 0)
    return true;
  port.showError(port.errorText(code));
  return false;
}

std::string soundDeviceType(std::string_view fileName) {
  size_t nameStart = fileName.find_last_of("/\\");
  std::string_view name = nameStart == std::string_view::npos ? fileName : fileName.substr(nameStart + 1);
  // Searching only after the last separator keeps a dotted folder from supplying the extension:
  // music.mp3/theme gives an empty type.
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return "";
  std::string ext = lowerAscii(name.substr(dot));
  if (ext == ".wav" || ext == ".wave")
    return "waveaudio";
  if (ext == ".mp3")
    return "mpegvideo";
  return "";
}

std::recursive_mutex& soundLock() {
  static std::recursive_mutex lock;
  return lock;
}

uint32_t addSound(std::shared_ptr<tvskSound> sound) {
  SoundTable& t = table();
  // A wrapped counter can meet 0, the failure value, or a reference still loaded; both are
  // skipped.
  do
    ++t.lastRef;
  while (t.lastRef == 0 || t.sounds.count(t.lastRef));
  t.sounds.emplace(t.lastRef, std::move(sound));
  return t.lastRef;
}

std::shared_ptr<tvskSound> findSound(uint32_t ref) {
  auto it = table().sounds.find(ref);
  return it == table().sounds.end() ? nullptr : it->second;
}

std::shared_ptr<tvskSound> takeSound(uint32_t ref) {
  auto it = table().sounds.find(ref);
  if (it == table().sounds.end())
    return nullptr;
  std::shared_ptr<tvskSound> sound = std::move(it->second);
  table().sounds.erase(it);
  return sound;
}

size_t soundCount() { return table().sounds.size(); }

int32_t& soundLoadCounter() {
  static int32_t counter = 0;
  return counter;
}

} // namespace vsk
