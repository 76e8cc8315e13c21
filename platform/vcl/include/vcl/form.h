#pragma once
// A form: the program's window. Its client area is ClientWidth x ClientHeight pixels and is
// the whole window (the window manager adds the frame). The form paints itself and all its
// controls into one picture every frame, and routes the mouse to the control under it and
// the keys to itself (KeyPreview) and to the focused control.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/bitmap.h"
#include "vcl/control.h"

namespace vcl {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderIcons = unsigned;
inline constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  int ClientWidth = 640, ClientHeight = 480;
  TFormBorderStyle BorderStyle = bsSizeable;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition Position = poDesigned;
  bool KeyPreview = false;
  // The window icon (empty: none).
  TBitmap Icon;

  // OnCreate runs when Application->CreateForm has built the form; an exception it raises
  // ends it there and is shown in the standard error box. OnDestroy runs when the form is
  // freed (Free(), or its owner going), before any part of it is destroyed.
  TNotifyEvent OnCreate, OnDestroy, OnShow;
  using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
  TCloseEvent OnClose;
  // With KeyPreview the form's key handlers run before the focused control's.
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

  TControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* control);

  // Asks the window to close (OnClose may refuse); closing the main form ends Run().
  void Close();
  bool Closing() const { return closing_; }

  // The native window behind the form (opaque; nullptr before it is shown).
  void* Handle() const { return handle_; }

  void Paint(TCanvas& canvas) override;  // the background in Color

  // Paints the form and all showing controls into target (resized to the client area), then
  // the layers.
  void PaintTo(TBitmap& target);

  // Pictures that other libraries put over the form's client area after the form and its
  // controls are painted (a drawing device showing its scene on the form's window). A layer
  // is not a control: it takes no mouse, so clicks reach the form and the controls below.
  // Layers paint in the order they were added; the canvas' origin is the client area's corner.
  using TPaintLayer = std::function<void(TCanvas& canvas)>;
  int AddPaintLayer(TPaintLayer layer);
  void RemovePaintLayer(int id);

  // Kept for the form's designed settings; the form always paints into one picture per frame.
  bool DoubleBuffered = false;

  // Input in client coordinates, as the application delivers it; tests may call these too.
  void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DispatchMouseMove(TShiftState shift, int x, int y);
  void DispatchKeyDown(uint16_t key, TShiftState shift);
  void DispatchKeyUp(uint16_t key, TShiftState shift);
  void DispatchKeyPress(char key);

  // The control holding the mouse between a press and its release.
  TControl* MouseCapture() const { return capture_; }
  // The control under the mouse (for hover looks).
  TControl* HotControl() const { return hot_; }

  // Runs OnCreate the way CreateForm does (errors go to the standard error box).
  void DoCreate();
  // Runs OnDestroy, once (errors go to the standard error box); Free() calls it.
  void DoDestroy();
  void BeforeDestruction() override { DoDestroy(); }

 private:
  friend class TApplication;
  friend class TControl;
  void forgetControl(TControl* control);
  void focusNext(bool backwards);

  TControl* activeControl_ = nullptr;
  TControl* capture_ = nullptr;
  TControl* hot_ = nullptr;
  void* handle_ = nullptr;
  struct Layer {
    int id;
    TPaintLayer paint;
  };
  std::vector<Layer> layers_;
  int nextLayerId_ = 1;
  bool closing_ = false;
  bool destroyed_ = false;  // OnDestroy has run
};

}  // namespace vcl
