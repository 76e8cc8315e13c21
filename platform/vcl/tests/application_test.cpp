#include <gtest/gtest.h>
#include <unistd.h>

#include <kit/image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vcl/application.h"
#include "vcl/bit_btn.h"
#include "vcl/exception.h"
#include "vcl/panel.h"

using namespace vcl;

namespace {

// A form with a red left half and a button on the right that turns the form blue.
class TestForm : public TForm {
 public:
  TPanel* Side;
  TBitBtn* Paint;
  int Created = 0;

  TestForm() {
    Caption = "Test";
    ClientWidth = 200;
    ClientHeight = 100;
    BorderStyle = bsSingle;
    Color = clRed;
    Side = new TPanel(this);
    Side->SetBounds(100, 0, 100, 100);
    Paint = new TBitBtn(Side);
    Paint->SetBounds(10, 10, 48, 48);
    Paint->OnClick = [this](TObject*) { Color = clBlue; };
    OnCreate = [this](TObject*) {
      ++Created;
      throw Exception("start-up failed here");  // shown in the error box, the program goes on
    };
  }
};

TEST(Application, RunsTheFormUnderTheHarnessAndScreenshotsTheWholeForm) {
  const auto dir = std::filesystem::temp_directory_path() / ("vcl_application_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto script = dir / "click.txt";
  const auto shot = dir / "shot.png";
  std::filesystem::remove(shot);
  {
    std::ofstream(script) << "3 click left 130 30\n";
  }
  const std::string scriptArg = script.string(), shotArg = shot.string();
  const char* argv[] = {"test", "--frames", "8", "--script", scriptArg.c_str(), "--screenshot", shotArg.c_str()};
  Application->Initialize(7, const_cast<char**>(argv));
  TestForm* form = Application->CreateForm<TestForm>();
  EXPECT_EQ(form->Created, 1);
  EXPECT_EQ(Application->MainForm(), form);
  int ticks = 0;
  const int id = Application->AddIdleHandler([&](uint64_t) { ++ticks; });
  EXPECT_EQ(Application->Run(), 0);
  Application->RemoveIdleHandler(id);
  EXPECT_EQ(ticks, 8);
  const kit::Image image = kit::loadImage(shot);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 100);
  EXPECT_EQ(image.at(50, 50) & 0xFFFFFF, 0x0000FFu);  // the click turned the form blue
  EXPECT_EQ(image.at(100, 0) & 0xFFFFFF, ToPixel(clBtnHighlight) & 0xFFFFFF);  // the panel's raised bevel
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A form whose OnDestroy reads a field of its own class, which its destructor clears.
class FieldForm : public TForm {
 public:
  explicit FieldForm(std::vector<std::string>* log) : log_(log) {
    OnDestroy = [this](TObject*) { log_->push_back(alive_ ? "destroy with fields" : "destroy too late"); };
  }
  ~FieldForm() override {
    alive_ = false;
    log_->push_back("destructor");
  }

 private:
  std::vector<std::string>* log_;
  bool alive_ = true;
};

TEST(Application, OnDestroyRunsOnceBeforeAnyPartOfTheFormIsDestroyed) {
  std::vector<std::string> log;
  (new FieldForm(&log))->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy with fields", "destructor"}));

  for (bool early : {false, true}) {
    log.clear();
    {
      TComponent owner(nullptr);  // as the application owns its forms
      auto* form = new FieldForm(&log);
      owner.InsertComponent(form);
      if (early) form->DoDestroy();  // run by hand first: not again when the owner frees it
    }
    EXPECT_EQ(log, (std::vector<std::string>{"destroy with fields", "destructor"})) << early;
  }
}

}  // namespace
