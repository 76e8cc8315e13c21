// The command interpreter: the table of open devices and the commands on them.
#ifndef MCI_INTERPRETER_H
#define MCI_INTERPRETER_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio_output.h"
#include "command_line.h"

namespace mci {

// Keeps a reference to the output, which must outlive it. Copying is off because two tables would
// close the same voices. It takes no lock of its own, so calls from several threads must be
// serialised outside.
class Interpreter {
 public:
  explicit Interpreter(AudioOutput& output) : output_(output) {}
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  uint32_t execute(std::string_view command, std::string* reply);
  size_t openDevices() const { return devices_.size(); }

 private:
  struct Device {
    std::string type;
    std::shared_ptr<Clip> clip;  // null for a device opened by type
    // Stays -1 for a device without a clip; openFile sets both before the device enters the table.
    int voice = -1;
    bool aliased = false;
  };

  uint32_t open(const std::vector<Word>& words);
  uint32_t openFile(const std::string& file, std::string type, std::string alias);
  uint32_t close(const std::vector<Word>& words);
  uint32_t play(const std::vector<Word>& words);
  uint32_t stopPauseResume(const std::string& verb, const std::vector<Word>& words);
  uint32_t status(const std::vector<Word>& words, std::string* reply);

  Device* find(const Word& name);
  uint32_t addDevice(const std::string& alias, Device device);
  void removeDevice(std::map<std::string, Device>::iterator it);

  AudioOutput& output_;
  // Empty means the output is not running. Pointers from find stay valid while other entries are
  // added or removed.
  std::map<std::string, Device> devices_;  // by lower-case alias
};

}  // namespace mci

#endif
