// The command interpreter over a recording audio back end: parsing, the device table and
// its error codes, and what each command asks of the output.
#include <gtest/gtest.h>

#include <set>

#include "interpreter.h"
#include "mci/mci.h"
#include "wav_file.h"

namespace mci {
namespace {

// The fixed length lets the status test recognise a value that came from the clip.
class FakeClip : public Clip {
 public:
  uint32_t lengthMs() const override { return 1234; }
};

// Records every call; a file whose name contains "bad" does not decode.
class RecordingOutput : public AudioOutput {
 public:
  // The comma operator records the call first and then returns startWorks, so a failing start is
  // logged too.
  bool start() override { return record("start"), startWorks; }
  void stop() override { record("stop"); }
  std::shared_ptr<Clip> load(const std::string& path, const std::string& type) override {
    // Logs the bare file name, because the scratch folder's path is not something a test can spell
    // out in its expected list.
    record("load " + std::filesystem::path(path).filename().string() + " " + type);
    if (path.find("bad") != std::string::npos) return nullptr;
    return std::make_shared<FakeClip>();
  }
  int openVoice() override {
    // Numbers go up from 0 and are not reused, so a test can tell the voice from the order of the
    // opens. Opening is not recorded.
    int voice = nextVoice++;
    states[voice] = VoiceState::stopped;
    return voice;
  }
  void closeVoice(int voice) override { record("close " + std::to_string(voice)); }
  void play(int voice, std::shared_ptr<Clip>, uint32_t fromMs, bool repeat) override {
    record("play " + std::to_string(voice) + " " + std::to_string(fromMs) + (repeat ? " repeat" : ""));
    states[voice] = VoiceState::playing;
  }
  void halt(int voice) override { record("halt " + std::to_string(voice)), states[voice] = VoiceState::stopped; }
  void pause(int voice) override { record("pause " + std::to_string(voice)), states[voice] = VoiceState::paused; }
  void resume(int voice) override { record("resume " + std::to_string(voice)), states[voice] = VoiceState::playing; }
  // Left out of the record, so the expected lists show what a command did and not what it asked.
  VoiceState state(int voice) override { return states[voice]; }

  void record(const std::string& call) { calls.push_back(call); }

  std::vector<std::string> calls;
  std::map<int, VoiceState> states;
  int nextVoice = 0;
  bool startWorks = true;
};

// Gives each test its own folder, output and interpreter. The order of the members matters: the
// interpreter is built after the output and destroyed before it, and its destructor still calls
// the output.
class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeToneWav(dir.file("tone.wav"), 100);
    test::writeToneWav(dir.file("my tone.wav"), 100);
    // A proper wave file like the others; RecordingOutput refuses it by its name. tone.txt also
    // holds wave data, so nothing but its extension stands in the way of finding a type.
    test::writeToneWav(dir.file("bad.wav"), 100);
    test::writeToneWav(dir.file("tone.txt"), 100);
  }
  // Names in commands are written relative to the scratch folder: {dir} stands for it.
  std::string expand(std::string command) const {
    // Replaces the five characters of the mark until none is left, so a command may use it more
    // than once.
    for (size_t at; (at = command.find("{dir}")) != std::string::npos;) {
      command.replace(at, 5, dir.path().string());
    }
    return command;
  }
  uint32_t run(const std::string& command, std::string* reply = nullptr) {
    return interpreter.execute(expand(command), reply);
  }

  test::ScratchDir dir;
  RecordingOutput output;
  Interpreter interpreter{output};
};

// The setup commands must all succeed; command is then expected to return the code.
struct ErrorCase {
  std::vector<std::string> setup;
  std::string command;
  uint32_t expected;
};

// Each row pins one code, and many also pin which check comes first. Opening tone.txt without a
// type gives kUnknownDeviceType, since the type is checked before the file is sought, and alias A
// collides with a because names are folded.
TEST_F(InterpreterTest, CommandsFailWithTheirOwnCodes) {
  const std::vector<ErrorCase> cases = {
      {{}, "", kUnrecognizedCommand},
      {{}, "fly me to the moon", kUnrecognizedCommand},
      {{}, "\"open\" waveaudio", kUnrecognizedCommand},
      {{}, "open", kMissingParameter},
      {{}, "open \"{dir}/tone.wav type waveaudio", kMissingQuote},
      {{}, "open \"{dir}/missing.wav\" type waveaudio alias a", kFileNotFound},
      {{}, "open \"{dir}\" type waveaudio alias a", kFileNotFound},
      {{}, "open \"{dir}/bad.wav\" type waveaudio alias a", kCannotPlayFile},
      {{}, "open \"{dir}/tone.wav\" type sequencer alias a", kUnknownDeviceType},
      {{}, "open \"{dir}/tone.txt\" alias a", kUnknownDeviceType},
      {{}, "open \"{dir}/tone.wav\" type waveaudio alias", kMissingParameter},
      {{}, "open \"{dir}/tone.wav\" type", kMissingParameter},
      {{}, "open \"{dir}/tone.wav\" loudly", kUnrecognizedKeyword},
      {{}, "close", kMissingParameter},
      {{}, "close nobody", kUnknownDevice},
      {{}, "play nobody from 0", kUnknownDevice},
      {{}, "stop nobody", kUnknownDevice},
      {{}, "status nobody mode", kUnknownDevice},
      {{"open \"{dir}/tone.wav\" alias a"}, "play a from soon", kBadInteger},
      {{"open \"{dir}/tone.wav\" alias a"}, "play a from -1", kBadInteger},
      {{"open \"{dir}/tone.wav\" alias a"}, "play a from 99999999999", kBadInteger},
      {{"open \"{dir}/tone.wav\" alias a"}, "play a from", kMissingParameter},
      {{"open \"{dir}/tone.wav\" alias a"}, "play a backwards", kUnrecognizedKeyword},
      {{"open \"{dir}/tone.wav\" alias a"}, "close a now", kUnrecognizedKeyword},
      {{"open \"{dir}/tone.wav\" alias a"}, "status a volume", kUnrecognizedKeyword},
      {{"open \"{dir}/tone.wav\" alias a"}, "status a", kMissingParameter},
      {{"open \"{dir}/tone.wav\" alias a"}, "open \"{dir}/tone.wav\" alias a", kDuplicateAlias},
      {{"open \"{dir}/tone.wav\" alias a"}, "open \"{dir}/my tone.wav\" alias A", kDuplicateAlias},
      {{"open waveaudio shareable"}, "open waveaudio shareable", kDeviceOpen},
      {{"open waveaudio shareable"}, "open mpegvideo alias waveaudio", kDuplicateAlias},
      {{"open waveaudio shareable"}, "play waveaudio from 0", kNoFile},
      {{"open waveaudio shareable"}, "stop waveaudio", kNoFile},
      {{"open \"{dir}/tone.wav\" alias a", "close a"}, "play a from 0", kUnknownDevice},
  };
  for (const ErrorCase& c : cases) {
    // A new interpreter for each row keeps devices of one row out of the next; its destructor
    // closes them at the end of the round.
    Interpreter fresh(output);
    for (const std::string& setup : c.setup) ASSERT_EQ(fresh.execute(expand(setup), nullptr), kOk) << setup;
    // A wrong code is noted and the remaining rows still run, whereas a failed setup ends the
    // test, as its row would prove nothing.
    EXPECT_EQ(fresh.execute(expand(c.command), nullptr), c.expected) << c.command;
  }
}

// Three opens of one file get voices 0, 1 and 2 in that order. The plays then run in another
// order, so the recorded numbers show that each alias reaches its own voice.
TEST_F(InterpreterTest, EachOpenCopyHasAVoiceOfItsOwn) {
  for (const char* alias : {"0_0", "0_1", "0_2"}) {
    ASSERT_EQ(run("open \"{dir}/tone.wav\" type waveaudio alias " + std::string(alias)), kOk);
  }
  // Drops the start and the loads, so the list below holds the plays alone.
  output.calls.clear();
  EXPECT_EQ(run("play 0_1 from 0"), kOk);
  EXPECT_EQ(run("play 0_2 from 0"), kOk);
  EXPECT_EQ(run("play 0_0 from 0 repeat"), kOk);
  EXPECT_EQ(output.calls, (std::vector<std::string>{"play 1 0", "play 2 0", "play 0 0 repeat"}));
}

// Eight commands lead to seven calls: the plain play on a sounding voice asks nothing of the
// output. The others show a restart, a start at 250 ms, a resume after the pause and a start from
// 0 after the stop.
TEST_F(InterpreterTest, PlayFromRestartsAndPlainPlayContinues) {
  ASSERT_EQ(run("open \"{dir}/tone.wav\" alias shot"), kOk);
  output.calls.clear();
  EXPECT_EQ(run("play shot from 0"), kOk);
  EXPECT_EQ(run("play shot from 0"), kOk);     // still playing: starts again
  EXPECT_EQ(run("play shot"), kOk);            // playing: goes on
  // The verb, the alias and the keyword are all folded, so upper case reaches the same device.
  EXPECT_EQ(run("PLAY SHOT FROM 250"), kOk);
  EXPECT_EQ(run("pause shot"), kOk);
  EXPECT_EQ(run("play shot"), kOk);            // paused: resumes
  EXPECT_EQ(run("stop shot"), kOk);
  EXPECT_EQ(run("play shot"), kOk);            // stopped: from the start
  EXPECT_EQ(output.calls, (std::vector<std::string>{"play 0 0", "play 0 0", "play 0 250", "pause 0", "resume 0",
                                                    "halt 0", "play 0 0"}));
}

// Follows one device from stopped to playing to paused, with the recorder's states standing in for
// real sound.
TEST_F(InterpreterTest, StatusReportsModeAndLength) {
  ASSERT_EQ(run("open \"{dir}/tone.wav\" alias a"), kOk);
  // Old text shows that the reply is replaced, not added to.
  std::string reply = "old";
  EXPECT_EQ(run("status a mode", &reply), kOk);
  EXPECT_EQ(reply, "stopped");
  run("play a from 0");
  EXPECT_EQ(run("status a mode", &reply), kOk);
  EXPECT_EQ(reply, "playing");
  run("pause a");
  run("status a mode", &reply);
  EXPECT_EQ(reply, "paused");
  EXPECT_EQ(run("status a length", &reply), kOk);
  EXPECT_EQ(reply, "1234");
  // close has no answer, so a reply passed to it must come back empty.
  EXPECT_EQ(run("close a", &reply), kOk);
  EXPECT_EQ(reply, "");
}

// Two devices share one start, and closing the first does not stop the output. The device opened
// by type has no voice, so its closing leaves no record. The failed open at the end starts the
// output for itself and stops it again.
TEST_F(InterpreterTest, OutputRunsWhileAnyDeviceIsOpen) {
  EXPECT_EQ(run("open waveaudio shareable"), kOk);
  EXPECT_EQ(run("open \"{dir}/tone.wav\" type waveaudio alias 0_0"), kOk);
  EXPECT_EQ(run("close waveaudio"), kOk);
  EXPECT_EQ(run("close 0_0"), kOk);
  EXPECT_EQ(run("open \"{dir}/bad.wav\" type waveaudio alias 1_0"), kCannotPlayFile);
  EXPECT_EQ(output.calls, (std::vector<std::string>{"start", "load tone.wav waveaudio", "close 0", "stop", "start",
                                                    "load bad.wav waveaudio", "stop"}));
  EXPECT_EQ(interpreter.openDevices(), 0u);
}

// Covers both ways into the table, by type and by file. With no start there is no load either, and
// nothing is stored.
TEST_F(InterpreterTest, NoOutputMeansNoDevice) {
  output.startWorks = false;
  EXPECT_EQ(run("open waveaudio shareable"), kOutputFailed);
  EXPECT_EQ(run("open \"{dir}/tone.wav\" alias a"), kOutputFailed);
  EXPECT_EQ(interpreter.openDevices(), 0u);
}

// Tells two kinds of folding apart: TONE.WAV is matched to the file on disk, while the last play
// is matched to a name in the device table.
TEST_F(InterpreterTest, NamesAreFoundAsWrittenOrIgnoringCase) {
  EXPECT_EQ(run("open \"{dir}/my tone.wav\" type waveaudio alias spaced"), kOk);
  EXPECT_EQ(run("open \"{dir}/TONE.WAV\" type waveaudio alias upper"), kOk);
  // The key is the whole expanded path in lower case, which is why the play below finds it with
  // other capitals.
  EXPECT_EQ(run("open \"{dir}/tone.wav\""), kOk);  // alias is the name itself
  EXPECT_EQ(run("play \"{dir}/TONE.wav\" from 0"), kOk);
  // An explicit type is enough to open a file whose extension says nothing.
  EXPECT_EQ(run("open \"{dir}/tone.txt\" type mpegvideo alias typed"), kOk);
  EXPECT_EQ(run("close all"), kOk);
  EXPECT_EQ(interpreter.openDevices(), 0u);
}

TEST(ErrorStringTest, EveryCodeHasATextOfItsOwn) {
  std::set<std::string> texts;
  // Walks the codes as consecutive numbers, so a new code must keep the run unbroken and stay
  // within these bounds to be covered.
  for (uint32_t code = kUnrecognizedCommand; code <= kOutputFailed; ++code) {
    std::string text = errorString(code);
    EXPECT_FALSE(text.empty());
    // insert reports false for a text already in the set, which catches two codes sharing a
    // sentence.
    EXPECT_TRUE(texts.insert(text).second) << code;
  }
  // An unknown number gets the general text. Finding that text in the set would mean a listed code
  // had no case of its own.
  EXPECT_FALSE(texts.count(errorString(12345)));
  EXPECT_FALSE(errorString(12345).empty());
}

}  // namespace
}  // namespace mci
