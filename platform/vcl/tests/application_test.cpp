#include <gtest/gtest.h>
#include <unistd.h>

#include <kit/image.h>

#include <filesystem>
#include <fstream>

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
