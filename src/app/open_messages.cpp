/*
 * Builds the messages a user reads when a photo fails to open or a save fails. OpenTextsFor and
 * SaveFailureTextsFor copy one interface language's failure texts into two bundles. OpenFailedText
 * and SaveFailedText take such a bundle and an error, pick the text for the error's reason and
 * fill in its placeholders. The result is wrapped in the general failure text, so the bundles must
 * be rebuilt whenever the language changes.
 */
#include "app/open_messages.h"

#include <new>

#include "app/file_path.h"
#include "format/fill_text.h"
#include "platform/replacing_file.h"

namespace framix {

OpenTexts OpenTextsFor(const i18n::InterfaceTexts& t) {
  // The braced list fills OpenTexts in order, so these texts must stay in the same order as that
  // type's members; the same holds for SaveFailureTexts below.
  return {t.OpenFailed,      t.FileCannotBeRead, t.FileNotJpeg,      t.FileEmpty,
          t.FileDamaged,     t.FileSampleBits,   t.FileCoding,       t.FileHeightAfterData,
          t.FileSideTooLong, t.FileComponents,   t.FileTooManyScans, t.FileTooManyPixels,
          t.FileOutOfMemory, t.FileTooLarge,     t.PhotoIncomplete};
}

SaveFailureTexts SaveFailureTextsFor(const i18n::InterfaceTexts& t) {
  return {t.SaveReadOnly, t.SaveIsFolder, t.SaveInUse,   t.SaveNoAccess,
          t.SaveNoFolder, t.SaveDiskFull, t.SaveNoMemory};
}

std::string OpenFailedText(const OpenTexts& texts, const std::string& fileName,
                           const image::JpegError& error) {
  using Reason = image::JpegError::Reason;
  // Only some reasons use the two numbers: the bit count for SampleBits, the component count for
  // Components, and the width and height for TooManyPixels and OutOfMemory.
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

std::string SaveFailedText(const SaveFailureTexts& t, const std::string& errorSaving,
                           const std::exception& error, const std::string& path) {
  std::string reason;
  // A memory failure is checked first and needs no path; any error that is neither this nor a
  // FileError leaves the reason empty.
  if (dynamic_cast<const std::bad_alloc*>(&error)) {
    reason = t.NoMemory;
  } else if (const auto* file = dynamic_cast<const platform::FileError*>(&error)) {
    using Cause = platform::FileError::Cause;
    std::string folder = FolderPart(path);
    // The folder part keeps its trailing separator, so "C:\Photos\" is named "C:\Photos"; a
    // one-character folder such as a root "\" is left whole.
    if (folder.size() > 1) folder.pop_back();  // named without its separator
    const std::string* text = nullptr;
    switch (file->GetCause()) {
      case Cause::ReadOnly:
        text = &t.ReadOnly;
        break;
      case Cause::IsFolder:
        text = &t.IsFolder;
        break;
      case Cause::InUse:
        text = &t.InUse;
        break;
      case Cause::NoAccess:
        text = &t.NoAccess;
        break;
      case Cause::NoFolder:
        text = &t.NoFolder;
        break;
      case Cause::DiskFull:
        text = &t.DiskFull;
        break;
      // With no text of its own, the cause is described in the system's words below.
      case Cause::Other:
        break;
    }
    reason = text ? format::FillText(*text, {{"folder", folder}, {"file", FileNamePart(path)}})
                  : file->SystemText();
  }
  // An empty reason, from an unknown error or an empty system text, gives errorSaving alone;
  // otherwise "errorSaving: reason".
  return reason.empty() ? errorSaving : errorSaving + ": " + reason;
}

}  // namespace framix
