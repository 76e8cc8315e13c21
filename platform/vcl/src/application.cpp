/*
 * Holds what the program's single application object does outside its frame loop: it adopts forms,
 * keeps the idle handlers and turns exceptions into error boxes. Work passed to Guard that throws
 * ends in ShowException and a false result, so one failing idle handler does not keep the next
 * from running.
 */
#include "vcl/application.h"

#include <kit/message_box.h>

#include <algorithm>

#include "text_raster.h"
#include "vcl/exception.h"

namespace vcl {

namespace {
TApplication g_application;
}  // namespace

TApplication* Application = &g_application;

void TApplication::adoptForm(TForm* form) {
  // Forms belong to the application; the first one is the main form.
  InsertComponent(form);
  if (!mainForm_) mainForm_ = form;
  for (int i = 0; i < form->ComponentCount(); ++i) form->Components(i)->Loaded();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::ShowException(const std::exception& e) {
  std::string title = Title;
  if (title.empty() && mainForm_) title = mainForm_->Caption;
  if (title.empty()) title = "Error";
  kit::showMessage(detail::ToUtf8(title), detail::ToUtf8(e.what()), kit::MessageKind::Error);
}

bool TApplication::Guard(const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(Exception("Unknown exception"));
  }
  return false;
}

int TApplication::AddIdleHandler(IdleHandler handler) {
  // Ids count upward and do not depend on a handler's place in idle_, so removing one leaves the
  // others valid.
  const int id = nextIdleId_++;
  idle_.push_back({id, std::move(handler)});
  return id;
}

void TApplication::RemoveIdleHandler(int id) {
  std::erase_if(idle_, [id](const Idle& i) { return i.id == id; });
}

void TApplication::RunIdleHandlers(uint64_t nowMs) {
  // A handler may add or remove handlers (a timer event creating a timer).
  std::vector<int> ids;
  for (const Idle& i : idle_) ids.push_back(i.id);
  // Working from the ids taken above, a handler added during this pass first runs in the next one,
  // and a handler removed before its turn is skipped.
  for (int id : ids) {
    auto it = std::find_if(idle_.begin(), idle_.end(), [id](const Idle& i) { return i.id == id; });
    if (it == idle_.end()) continue;
    // Called through a copy, because the handler may remove itself or add others, which would
    // destroy or move the function stored in idle_ while it runs.
    IdleHandler fn = it->fn;
    Guard([&] { fn(nowMs); });
  }
}

void ShowMessage(const std::string& text) {
  std::string title = Application->Title;
  if (title.empty() && Application->MainForm()) title = Application->MainForm()->Caption;
  kit::showMessage(detail::ToUtf8(title), detail::ToUtf8(text), kit::MessageKind::Info);
}

}  // namespace vcl
