// Sounds played through media control command strings: each loaded sound holds one or more
// open copies of its file under aliases "<load number>_<copy>", played in turn.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vsk {

// Root of the sound objects; they live in a table of their own, not in the object table.
class TvskMMObject {
public:
  virtual ~TvskMMObject() = default;
};

class tvskSound : public TvskMMObject {
public:
  tvskSound(uint8_t streamsCount, int32_t loadNumber);

  uint8_t streamsCount() const { return fStreamsCount; }
  const std::string& SndNum() const { return fSndNum; }
  // The alias of copy i: the prefix followed by i.
  std::string streamAlias(unsigned i) const;
  // Steps to the next copy (wrapping to 0) and gives its alias.
  std::string NextStream();

private:
  uint8_t fStreamsCount;
  std::string fSndNum;          // "<load number>_"
  uint16_t bCourientStream = 0; // the copy played last
};

// Where commands go and how a refused one is shown; tests put recorders here.
struct MciPort {
  uint32_t (*send)(const std::string& command);
  std::string (*errorText)(uint32_t code);
  void (*showError)(const std::string& text);
};
MciPort& mciPort();

// Sends one command; a refusal shows the device's error text and gives false.
bool SendMciCommand(const std::string& command);

// The device type for a file name's extension ("waveaudio", "mpegvideo"), empty if refused.
std::string soundDeviceType(std::string_view fileName);

// Held by every sound export, so hosts may call them from more than one thread.
std::recursive_mutex& soundLock();

// The table of loaded sounds: 32-bit references, never 0, not reused while the counter lasts.
uint32_t addSound(std::shared_ptr<tvskSound> sound);
std::shared_ptr<tvskSound> findSound(uint32_t ref);
std::shared_ptr<tvskSound> takeSound(uint32_t ref); // removes it from the table
size_t soundCount();

// The load number the next successful load uses.
int32_t& soundLoadCounter();

} // namespace vsk
