#include <climits>
#include <exception>
#include <optional>

#include "app/file_path.h"
#include "app/main_window.h"
#include "app/open_messages.h"
#include "format/fill_text.h"
#include "image/jpeg_metadata.h"
#include "output/lossless_crop.h"
#include "output/output_path.h"
#include "output/save_photo.h"
#include "platform/file_bytes.h"
#include "platform/folder.h"
#include "platform/replacing_file.h"
#include "settings/settings_keys.h"
#include "ui/application.h"

// Saving the framed region as a new JPEG beside the source.

namespace framix {
namespace {

// Whether a file's header is that of the photo on screen: the same frame, stored the same
// way round, so the frame's pixels are the same pixels.
bool SamePhoto(const image::JpegMetadata& file, const image::JpegMetadata& shown) {
  if (!file.frame || !shown.frame) return false;
  const auto& a = *file.frame;
  const auto& b = *shown.frame;
  return a.marker == b.marker && a.width == b.width && a.height == b.height &&
         a.components == b.components && a.maxHorizontal == b.maxHorizontal &&
         a.maxVertical == b.maxVertical && file.orientation == shown.orientation;
}

}  // namespace

namespace keys = settings::keys;

void TfmQvFramix::btnSaveClick() {
  SaveCrop();
}

bool TfmQvFramix::SaveCrop(std::optional<std::string> chosenPath) {
  // The save cuts from the full photo: one pressed while it decodes waits for it, and then
  // writes what it would have written had the photo been whole all along. A decode that
  // fails meanwhile clears the view, and its error goes to the error box.
  if (!WholePhoto() || View.ViewBitmap.Empty() || View.PhotoPath.empty()) return false;
  const image::Bitmap& photo = View.PhotoBitmap;

  output::SavePlan plan = CurrentSavePlan();
  switch (plan.refusal) {
    case output::SavePlan::Refusal::None:
      break;
    case output::SavePlan::Refusal::NoFrame:
      // Only a frame drawn on this photo counts; a new photo clears the frame.
      App().ShowMessageBox(LangTexts.NoFrameText, App().Title, ui::mb::Ok | ui::mb::IconWarning);
      return false;
    case output::SavePlan::Refusal::EmptyBox:
      // An empty quality box would otherwise save at its minimum.
      TellFieldNeedsNumber(*BoxLabel(plan.emptyBox));
      return false;
    case output::SavePlan::Refusal::SizeNotSavable:
      App().ShowMessageBox(LangTexts.SizeTooLargeText, App().Title,
                           ui::mb::Ok | ui::mb::IconWarning);
      return false;
    case output::SavePlan::Refusal::SuffixNotAllowed:
      // "\\" or "/" would write the file into another folder, the rest fails anyway.
      App().ShowMessageBox(LangTexts.SuffixNotAllowedText, App().Title,
                           ui::mb::Ok | ui::mb::IconWarning);
      return false;
  }

  if (chosenPath) {
    plan.path = *chosenPath;  // the save dialog has asked before a file is replaced
  } else if (!KeepOrReplace(plan.path)) {
    return false;
  }
  const std::string& path = plan.path;
  const output::MetadataKept kept = MetadataChoice();
  try {
    ui::WaitCursor wait(App());
    if (LosslessChosen()) {
      // The compressed data indexed ahead, read once the photo was on screen, is cut at
      // once; without it, from the file read again. Either must be the photo the frame was
      // drawn on.
      const std::shared_ptr<const output::ScanIndexAhead::Held> held = scanAhead_.Ready();
      std::vector<uint8_t> read;
      const bool ready =
          held && SamePhoto(image::ReadJpegMetadata(held->bytes), View.PhotoMetadata);
      if (!ready &&
          (platform::ReadWholeFile(View.PhotoPath, read) != platform::ReadFileResult::Ok ||
           !SamePhoto(image::ReadJpegMetadata(read), View.PhotoMetadata))) {
        App().ShowMessageBox(LangTexts.PhotoFileChangedText, App().Title,
                             ui::mb::Ok | ui::mb::IconWarning);
        return false;
      }
      output::SaveLosslessCrop(ready ? held->bytes : read, *plan.source, kept, path,
                               ready ? &held->index : nullptr, userTurn_);
    } else {
      output::CropMetadata metadata = output::MetadataOf(View.PhotoMetadata, kept);
      metadata.dotsPerInch = plan.dotsPerInch;
      output::SaveStraightenedCrop(photo, View.Straighten(), *plan.source,
                                   static_cast<int>(*plan.width), static_cast<int>(*plan.height),
                                   plan.quality, path, metadata);
    }
  } catch (const output::LosslessCropError&) {
    // Nothing is written; the user can save the same frame re-encoded.
    App().ShowMessageBox(LangTexts.LosslessRefusedText, App().Title,
                         ui::mb::Ok | ui::mb::IconWarning);
    return false;
  } catch (const std::exception& e) {
    // Out of memory, the encoder or the file: the target is as it was, nothing else is left.
    App().ShowMessageBox(SaveFailedText(e, path), App().Title, ui::mb::Ok | ui::mb::IconError);
    return false;
  }
  written_[path] = View.PhotoPath;
  ShowSeriesPlace();
  App().ShowMessageBox(LangTexts.SavedWithNameText + " - " + FileNamePart(path), App().Title,
                       ui::mb::Ok);

  if (InfoSettings.Croped < INT32_MAX) ++InfoSettings.Croped;
  try {
    Settings.WriteInteger(keys::kInfo, keys::kCroped, InfoSettings.Croped);
  } catch (const settings::SettingsError&) {
    // The photo is saved; only the count is lost.
    App().ShowMessageBox(LangTexts.CounterNotKeptText, App().Title,
                         ui::mb::Ok | ui::mb::IconWarning);
  }
  return true;
}

std::string TfmQvFramix::SaveFailedText(const std::exception& error,
                                        const std::string& path) const {
  return framix::SaveFailedText(LangTexts.SaveFailure, LangTexts.ErrorSavingText, error, path);
}

bool TfmQvFramix::KeepOrReplace(std::string& path) {
  if (!platform::IsFile(path)) return true;
  // The crop this run made of this photo is replaced as it is re-framed; anything else
  // there (yesterday's crop, another photo's file of that name) only when the user says so.
  if (const auto made = written_.find(path);
      made != written_.end() && made->second == View.PhotoPath)
    return true;
  std::string copy;
  for (int n = 2; copy.empty() || platform::IsFile(copy); ++n)
    copy = output::NumberedCopyPath(path, n);
  const std::string question =
      format::FillText(LangTexts.Series.ReplaceQuestion,
                       {{"file", FileNamePart(path)}, {"copy", FileNamePart(copy)}});
  switch (App().ShowMessageBox(question, App().Title, ui::mb::YesNoCancel | ui::mb::IconQuestion)) {
    case ui::mb::IdYes:
      return true;
    case ui::mb::IdNo:
      path = copy;
      return true;
    default:
      return false;
  }
}

}  // namespace framix
