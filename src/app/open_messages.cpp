#include "app/open_messages.h"

#include "format/fill_text.h"

namespace framix {

std::string OpenFailedText(const OpenTexts& texts, const std::string& fileName,
                           const image::JpegError& error) {
  using Reason = image::JpegError::Reason;
  const std::string first = std::to_string(error.First());
  const std::string second = std::to_string(error.Second());
  std::string reason;
  switch (error.GetReason()) {
    case Reason::CannotOpen:
      reason = texts.CannotBeRead;
      break;
    case Reason::NotJpeg:
      reason = texts.NotJpeg;
      break;
    case Reason::Empty:
      reason = texts.Empty;
      break;
    case Reason::Damaged:
    case Reason::Cancelled:  // nobody waits for a cancelled decode; were one told, damaged
      reason = texts.Damaged;
      break;
    case Reason::SampleBits:
      reason = format::FillText(texts.SampleBits, {{"bits", first}});
      break;
    case Reason::Coding:
      reason = texts.Coding;
      break;
    case Reason::HeightAfterData:
      reason = texts.HeightAfterData;
      break;
    case Reason::SideTooLong:
      reason = texts.SideTooLong;
      break;
    case Reason::Components:
      reason = format::FillText(texts.Components, {{"n", first}});
      break;
    case Reason::TooManyScans:
      reason = format::FillText(texts.TooManyScans, {{"n", std::to_string(image::kMaxScans)}});
      break;
    case Reason::TooManyPixels:
      reason = format::FillText(texts.TooManyPixels,
                                {{"w", first},
                                 {"h", second},
                                 {"max", std::to_string(image::kDefaultMaxPixels / 1000000)}});
      break;
    case Reason::OutOfMemory:
      reason = format::FillText(texts.OutOfMemory, {{"w", first}, {"h", second}});
      break;
    case Reason::FileTooLarge:
      reason = texts.TooLarge;
      break;
  }
  // The reason first: a file name holding "{reason}" stays as it is.
  return format::FillText(texts.Failed, {{"reason", reason}, {"file", fileName}});
}

}  // namespace framix
