#pragma once

#include <windows.h>

#include <string>

#include "image/bitmap.h"
#include "ui/control.h"

namespace framix::ui::win32 {

// The real window of one control. Every window is subclassed with one procedure that
// (1) hands the notifications a child sends its parent (WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
// WM_CTLCOLOR*, WM_DRAWITEM) to the child's own peer, so no window code decodes them,
// (2) turns focus, keys and cursor requests into the control's User* calls, handing the
// wheel to a paint box under the pointer, and (3) catches every error before it can unwind
// into Windows, showing it in the application's error box.
class WindowPeer : public Peer {
 public:
  explicit WindowPeer(Control& control) : control_(control) {}
  ~WindowPeer() override;

  HWND Hwnd() const { return hwnd_; }
  Control& Owner() const { return control_; }
  // The DPI of the control's window, and a length of the 96-DPI layout at it.
  int Dpi() const { return control_.Dpi(); }
  int Scaled(int at96) const { return control_.Scaled(at96); }
  void Sync(Prop what) override;

  // Creates the window as a child of the parent control's window (or top-level when
  // parent is null) and subclasses it.
  void Create(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent);
  // Lets another window of the same control (a spin edit's arrows) report here.
  void Adopt(HWND other);

  // The peer of a window this program created, or null.
  static WindowPeer* Of(HWND hwnd);

 protected:
  // The window's own messages; true when handled (result in `result`).
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // A notification this window sent its parent; true when handled.
  virtual bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // Places the window; the combo box asks for room for its list.
  virtual void PlaceWindow();
  virtual void SyncText();
  // The brush behind the control's text, and its colour, for WM_CTLCOLOR*.
  LRESULT ColorStatic(HDC dc);
  HWND ParentWindow() const;

  Control& control_;
  HWND hwnd_ = nullptr;
  bool syncing_ = false;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR ref);
  LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static bool RouteWheel(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void SyncHint();
  bool swallowChar_ = false;
};

ShiftState ShiftNow(WPARAM mouseKeys = 0);
void DrawGlyph(HDC dc, const image::Bitmap& glyph, int x, int y, bool disabled);
// Registers a window class of this program whose procedure is DefWindowProcW (the
// subclass does the work).
const wchar_t* OwnClass(const wchar_t* name, HBRUSH background, UINT style = 0);

}  // namespace framix::ui::win32
