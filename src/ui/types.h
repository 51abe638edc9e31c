#pragma once

#include <cstdint>
#include <string>

namespace framix::ui {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && y >= top && x < Right() && y < Bottom();
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// 0x00BBGGRR like a COLORREF; values with the top byte set name a system colour by its
// GetSysColor index, so the real window takes the user's theme.
using Color = uint32_t;
inline constexpr Color kSystemColor = 0xFF000000;
inline constexpr Color clBtnFace = kSystemColor | 15;    // COLOR_BTNFACE
inline constexpr Color clWindowText = kSystemColor | 8;  // COLOR_WINDOWTEXT
inline constexpr Color clWindow = kSystemColor | 5;      // COLOR_WINDOW
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clRed = 0x0000FF;

// The colour a headless control stands for; the Win32 backend asks the system instead.
Color ResolveColor(Color c);

struct Font {
  std::string name = "MS Sans Serif";
  int size = 8;  // points; 11 pixels high at 96 dpi
  Color color = clWindowText;
  bool bold = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// How a control sits in its parent. Aligned controls are placed in this order: top,
// bottom, left, right, then the one that fills what is left.
enum class Align : uint8_t { None, Top, Bottom, Left, Right, Client };

enum class Cursor : uint8_t {
  Default,
  Arrow,
  Cross,
  SizeNWSE,
  SizeNESW,
  SizeWE,
  SizeNS,
  SizeAll,
  HandPoint
};

enum class MouseButton : uint8_t { Left, Right, Middle };

// Keys and mouse buttons held during an input event.
enum ShiftState : uint8_t {
  ssNone = 0,
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
inline ShiftState operator|(ShiftState a, ShiftState b) {
  return static_cast<ShiftState>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// Virtual-key codes, the same numbers as Windows', so both sides speak one language. A
// letter or digit key is its capital's or digit's character code.
namespace keys {
inline constexpr uint16_t Back = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B, Prior = 0x21,
                          Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26,
                          Right = 0x27, Down = 0x28, Delete = 0x2E, Digit0 = '0', A = 'A', E = 'E',
                          G = 'G', H = 'H', L = 'L', O = 'O', R = 'R', S = 'S', T = 'T', V = 'V', X = 'X',
                          Y = 'Y', Z = 'Z', Numpad0 = 0x60, Add = 0x6B, Subtract = 0x6D,
                          OemPlus = 0xBB, OemMinus = 0xBD;
}

// The two wheels of a mouse; a touchpad's two-finger scroll arrives as either.
enum class WheelAxis : uint8_t { Vertical, Horizontal };
// What one notch of a wheel turns, in the units the system reports. Precision touchpads
// report parts of it.
inline constexpr int kWheelNotch = 120;

// Results of a modal window, numbered as the message-box results are.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

}  // namespace framix::ui
