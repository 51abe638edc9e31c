/*
 * Implements the edit box and its two numeric boxes. Typed text arrives through UserType, where
 * the numeric boxes refuse it whole unless AcceptsText takes it; then it is cut to MaxLength and
 * stored through SetText, which runs OnChange. Leaving the box runs DoExit, where the numeric
 * boxes bring their text into range before the base fires OnExit. NumericEdit keeps in last_ the
 * last value it set, so a text that holds no number can be put back.
 */
#include "ui/edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "format/number_format.h"
#include "format/utf16_length.h"
#include "ui/application.h"
#include "ui/event.h"

namespace framix::ui {

void Edit::SetText(const std::string& text) {
  // Equal text returns before OnChange, so setting the same text runs no handler.
  if (text == Text()) return;
  Control::SetText(text);
  Fire(OnChange);
}

void Edit::UserType(const std::string& text) {
  App().Dispatch([&] {
    // The cut counts UTF-16 units and applies only here, not to SetText from code.
    SetText(MaxLength > 0 ? format::CutToUtf16Length(text, static_cast<size_t>(MaxLength)) : text);
  });
}

void Edit::DoExit() {
  Fire(OnExit);
}

double NumericEdit::Normalise(double v) const {
  // The upper bound is max(Min, Max), so a Max below Min collapses to Min. With Min 0, Max 10 and
  // Decimals 2, 3.14159 gives 314.159, then 314, then 3.14; and 12 gives 10.
  v = std::clamp(v, Min, std::max(Min, Max));
  const double scale = std::pow(10.0, Decimals);
  return static_cast<double>(format::Round(v * scale)) / scale;
}

std::optional<double> NumericEdit::Value() const {
  const auto parsed = format::ParseNumber(Text());
  // NaN and infinities count as no number.
  if (!parsed || !std::isfinite(*parsed)) return std::nullopt;
  return Normalise(*parsed);
}

double NumericEdit::AsFloat() const {
  const auto v = Value();
  if (!v) throw ConvertError();
  return *v;
}

void NumericEdit::SetValue(std::optional<double> value) {
  // An empty value empties both last_ and the text.
  last_ = value ? std::optional(Normalise(*value)) : std::nullopt;
  SetText(last_ ? format::FormatGeneral(*last_) : std::string());
}

bool NumericEdit::AcceptsChar(char32_t c) const {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' ||
         static_cast<char32_t>(format::DecimalSeparator()) == c || (c == '-' && Min < 0);
}

bool NumericEdit::AcceptsText(const std::string& text) const {
  const char separator = format::DecimalSeparator();
  // The minus is skipped only with a negative Min; otherwise it fails the digit test. Empty text
  // passes. With a comma separator, "1,5,2" is refused at the second comma.
  size_t i = text.size() > 0 && text[0] == '-' && Min < 0 ? 1 : 0;
  bool separatorSeen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == separator && !separatorSeen) {
      separatorSeen = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

void NumericEdit::UserType(const std::string& text) {
  std::string typed;
  typed.reserve(text.size());
  // A "." and a "," both become the locale's separator first, so "1,000.5" holds two separators
  // and is refused.
  for (char c : text) typed += (c == '.' || c == ',') ? format::DecimalSeparator() : c;
  if (!AcceptsText(typed)) {
    // The real box may show the refused text already: it gets the kept one back.
    Changed(Prop::Text);
    return;
  }
  Edit::UserType(typed);
}

void NumericEdit::UserMouseWheel(int delta) {
  if (WheelStep <= 0) return;
  wheelRest_ += delta;
  // Division truncates toward zero, so one and a half notches step once and keep the half, with
  // its sign, for the next turn.
  const int notches = wheelRest_ / kWheelNotch;
  if (notches == 0) return;
  wheelRest_ -= notches * kWheelNotch;
  // A box with no number starts from 0 brought into range.
  const double now = Value().value_or(std::clamp(0.0, Min, Max));
  // As typed: a new text runs OnChange, and what it throws goes to the error box.
  App().Dispatch([&] { SetValue(now + notches * WheelStep); });
}

void NumericEdit::DoExit() {
  if (Text().empty()) {
    last_.reset();
  } else if (const auto v = Value()) {
    SetValue(v);
  } else {
    // A text that is no number returns to last_, which may itself be nothing and so empty the box.
    SetValue(last_);
  }
  Edit::DoExit();
}

int SpinEdit::Value() const {
  return Number().value_or(Min);
}

std::optional<int> SpinEdit::Number() const {
  const std::string& t = Text();
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin < end && *begin == '+') ++begin;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(begin, end, v);
  if (begin == end || ec == std::errc::invalid_argument || ptr != end) return std::nullopt;
  // A number too long for long long becomes Min or Max by its sign.
  if (ec == std::errc::result_out_of_range) return *begin == '-' ? Min : Max;
  // With Min 0 and Max 100, "150" gives 100.
  return static_cast<int>(std::clamp<long long>(v, Min, std::max(Min, Max)));
}

bool SpinEdit::AcceptsChar(char32_t c) const {
  return (c >= '0' && c <= '9') || (c == '-' && Min < 0);
}

bool SpinEdit::AcceptsText(const std::string& text) const {
  const size_t first = !text.empty() && text[0] == '-' && Min < 0 ? 1 : 0;
  return std::all_of(text.begin() + static_cast<ptrdiff_t>(first), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

void SpinEdit::UserType(const std::string& text) {
  if (!AcceptsText(text)) {
    // The real box may show the refused text already: it gets the kept one back.
    Changed(Prop::Text);
    return;
  }
  Edit::UserType(text);
}

void SpinEdit::SetValue(int value) {
  SetText(std::to_string(std::clamp(value, Min, std::max(Min, Max))));
}

void SpinEdit::UserSpin(int direction) {
  if (!Enabled()) return;
  App().Dispatch([&] { SetValue(Value() + direction * Increment); });
}

void SpinEdit::KeyDown(uint16_t& key, ShiftState shift) {
  // The base runs first so that an OnKeyDown handler can take the key; Up and Down are then used
  // and set to 0.
  Edit::KeyDown(key, shift);
  if (key != keys::Up && key != keys::Down) return;
  SetValue(Value() + (key == keys::Up ? Increment : -Increment));
  key = 0;
}

void SpinEdit::DoExit() {
  // An emptied box stays empty, so that what it shows is what a save reads: no number.
  if (!Text().empty()) SetValue(Value());
  Edit::DoExit();
}

}  // namespace framix::ui
