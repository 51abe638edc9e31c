#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/control.h"

namespace framix::ui {

enum class TextAlign : uint8_t { Left, Right };

// A single-line edit box.
// Event contract: OnChange runs on every change of the text, by code (SetText) or by the
// user's typing; OnExit runs when the focus moves from the box to another control of the
// same window (not when the whole window is deactivated); OnKeyDown runs for every key
// pressed in the box, and setting the key to 0 keeps it from the box.
class Edit : public Control {
 public:
  Edit() : Edit(ControlKind::Edit) {}

  std::function<void()> OnChange;
  std::function<void()> OnExit;
  TextAlign Alignment = TextAlign::Left;
  // The most UTF-16 characters the user can type (0: no limit). Text set by code is not cut.
  int MaxLength = 0;

  void SetText(const std::string& text) override;
  bool CanFocus() const override { return true; }

  // The user has typed the box's contents into this text. A box with typing rules keeps
  // its text when it does not take this one, and a box with a MaxLength keeps no more than
  // that.
  virtual void UserType(const std::string& text);
  // The real box lets through only the characters this accepts, and only where the text
  // they make is one AcceptsText takes.
  virtual bool AcceptsChar(char32_t) const { return true; }
  virtual bool AcceptsText(const std::string&) const { return true; }

 protected:
  explicit Edit(ControlKind kind) : Control(kind) { SetTabStop(true); }
  void DoExit() override;
};

// The error of reading a number from a box that holds none; the framework's own text.
class ConvertError : public std::runtime_error {
 public:
  ConvertError()
      : std::runtime_error("Could not convert variant of type (Null) into type (Double)") {}
};

// An edit box holding a decimal number between Min and Max with a number of decimals.
// The text shows the value in the general format with the locale's decimal separator. A
// typed value is brought into range and rounded to Decimals when the box loses the focus;
// an emptied box holds no number (null) and stays empty; a text that is no number returns
// to the last value. Only digits, the decimal separator (a typed "." or "," stands for
// it) and, with a negative Min, the minus sign can be typed, and only into a number on its
// way: a sign at the start, at most one separator. Typing that would make anything else
// (a second separator, a sign in the middle, a pasted text with other characters) is
// refused whole, and the box keeps its text.
// Event contract: as Edit; SetValue changes the text and so runs OnChange; a refused
// typing changes nothing and runs nothing.
class NumericEdit : public Edit {
 public:
  NumericEdit() : Edit(ControlKind::NumericEdit) {}

  double Min = 0;
  double Max = 0;
  int Decimals = 0;
  // What a notch of the wheel over the box adds to its number (away from the user) or
  // takes from it; 0 leaves the wheel alone.
  double WheelStep = 0;

  // The number the box stands for: the text's value brought into range and rounded;
  // nothing when it is empty or holds no number.
  std::optional<double> Value() const;
  // The value, or ConvertError when the box holds no number.
  double AsFloat() const;
  // Sets the value, brought into range and rounded; nothing empties the box.
  void SetValue(std::optional<double> value);

  bool AcceptsChar(char32_t c) const override;
  // Empty, or a number on its way: an optional minus sign (with a negative Min), digits,
  // at most one of the locale's decimal separator among or after them.
  bool AcceptsText(const std::string& text) const override;
  void UserType(const std::string& text) override;
  // The wheel turned over the box, delta in kWheelNotch parts of a notch (parts add up):
  // the number steps by WheelStep per notch, within Min and Max, as if typed (OnChange).
  void UserMouseWheel(int delta);

 protected:
  void DoExit() override;

 private:
  double Normalise(double v) const;
  std::optional<double> last_;
  int wheelRest_ = 0;  // parts of a notch not yet stepped
};

// An edit box holding an integer between Min and Max, with up and down arrows (and the
// Up and Down keys) that step it by Increment.
// Value() is the text's integer brought into range, or Min when the text is no integer;
// Number() the same, but nothing when the text is no integer. When the box loses the focus
// its text is rewritten to Value(), except that an emptied box stays empty. Only digits
// (and, with a negative Min, a minus sign first) can be typed or pasted: anything else is
// refused whole and the box keeps its text, so a slip of the finger ("9o", "92.5") never
// becomes another number when the box is left.
// Event contract: as Edit; SetValue and the arrows change the text and so run OnChange; a
// refused typing changes nothing and runs nothing.
class SpinEdit : public Edit {
 public:
  SpinEdit() : Edit(ControlKind::SpinEdit) {}

  int Min = 0;
  int Max = 100;
  int Increment = 1;

  int Value() const;
  std::optional<int> Number() const;
  void SetValue(int value);
  // The user pressed the up (+1) or down (-1) arrow.
  void UserSpin(int direction);

  bool AcceptsChar(char32_t c) const override;
  // Empty, or digits with an optional minus sign first (with a negative Min).
  bool AcceptsText(const std::string& text) const override;
  void UserType(const std::string& text) override;

 protected:
  void KeyDown(uint16_t& key, ShiftState shift) override;
  void DoExit() override;
};

}  // namespace framix::ui
