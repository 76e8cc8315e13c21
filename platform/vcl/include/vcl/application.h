#pragma once
// The application: its window and message loop over the platform kit, the standard error
// box, and whether the program is active. Under the kit's harness (--frames, --seed,
// --screenshot, --script, --data) the loop runs on virtual time and the screenshot shows the
// whole form.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/component.h"
#include "vcl/form.h"

namespace kit {
class App;
}

namespace vcl {

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The title of message boxes; the main form's caption when empty.
  std::string Title;

  // Reads the harness options (--data makes that folder the working directory at once, so
  // the forms' OnCreate finds its files there) and starts the platform. Call first.
  void Initialize(int argc, char** argv);

  // Builds a form of type F (owned by the application), makes the first one the main form
  // and runs its OnCreate.
  template <class F, class... Args>
  F* CreateForm(Args&&... args) {
    F* form = new F(std::forward<Args>(args)...);
    adoptForm(form);
    form->DoCreate();
    return form;
  }

  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until it closes (or until the harness's
  // frame count is reached), then frees the forms. Returns the program's exit code.
  int Run();
  void Terminate();
  // The status Run returns when the loop itself went well, as Delphi's ExitCode: a program
  // that stops on damaged data sets it (with Terminate) so that its failure shows.
  int ExitCode = 0;
  bool Terminated() const { return terminated_; }

  // One pass of the loop: events, idle handlers, painting. For tests and modal waits.
  void ProcessMessages();

  // The standard error box: the message of e with the title, stderr without a display.
  void ShowException(const std::exception& e);
  // Runs fn; an exception it raises goes to ShowException. True when it ran through.
  bool Guard(const std::function<void()>& fn);

  // The platform's loop (nullptr before Initialize or after Run).
  kit::App* Platform() const { return app_.get(); }

  // False while the window is minimised or has lost the input focus.
  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  // Milliseconds on the application's clock: real time, or virtual time under the harness.
  uint64_t Now() const;

  // Called once per pass of the loop with the current time, in order of registration; the
  // timers of other libraries hook in here. Returns an id for RemoveIdleHandler.
  using IdleHandler = std::function<void(uint64_t nowMs)>;
  int AddIdleHandler(IdleHandler handler);
  void RemoveIdleHandler(int id);

  // Runs the idle handlers as one pass of the loop would, at the given time (tests).
  void RunIdleHandlers(uint64_t nowMs);

 private:
  void adoptForm(TForm* form);
  void openWindow(TForm& form);
  void dispatchInput(TForm& form);
  void paintFrame(TForm& form);

  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool active_ = true;
  struct Idle {
    int id;
    IdleHandler fn;
  };
  std::vector<Idle> idle_;
  int nextIdleId_ = 1;
  std::unique_ptr<kit::App> app_;
  std::unique_ptr<TBitmap> frame_;
  struct FrameTexture;
  std::unique_ptr<FrameTexture> texture_;
};

// The program's application object, made at start-up.
extern TApplication* Application;

// A message box with the application's title.
void ShowMessage(const std::string& text);

}  // namespace vcl
