#include <climits>
#include <exception>
#include <optional>

#include "app/file_path.h"
#include "app/main_window.h"
#include "output/output_path.h"
#include "output/save_photo.h"
#include "ui/application.h"

// Saving the framed region as a new JPEG beside the source.

namespace framix {

void TfmQvFramix::btnSaveClick() {
  // The save cuts from the full photo: one pressed while it decodes waits for it, and then
  // writes what it would have written had the photo been whole all along. A decode that
  // fails meanwhile clears the view, and its error goes to the error box.
  if (View.Loading()) {
    ui::WaitCursor wait(App());
    View.FinishLoad();
  }
  const image::Bitmap& photo = View.PhotoBitmap;
  if (!View.PhotoLoaded || photo.Empty() || View.ViewBitmap.Empty() || View.PhotoPath.empty())
    return;

  const output::SavePlan plan = CurrentSavePlan();
  switch (plan.refusal) {
    case output::SavePlan::Refusal::None:
      break;
    case output::SavePlan::Refusal::NoFrame:
      // Only a frame drawn on this photo counts; a new photo clears the frame.
      App().ShowMessageBox(LangTexts.NoFrameText, App().Title, ui::mb::Ok | ui::mb::IconWarning);
      return;
    case output::SavePlan::Refusal::EmptyBox:
      // An empty quality box would otherwise save at its minimum.
      TellFieldNeedsNumber(*BoxLabel(plan.emptyBox));
      return;
    case output::SavePlan::Refusal::SizeNotSavable:
      App().ShowMessageBox(LangTexts.SizeTooLargeText, App().Title,
                           ui::mb::Ok | ui::mb::IconWarning);
      return;
    case output::SavePlan::Refusal::SuffixNotAllowed:
      // "\\" or "/" would write the file into another folder, the rest fails anyway.
      App().ShowMessageBox(LangTexts.SuffixNotAllowedText, App().Title,
                           ui::mb::Ok | ui::mb::IconWarning);
      return;
  }

  const std::string& path = plan.path;
  const output::CropMetadata metadata{View.PhotoMetadata.exif, View.PhotoMetadata.iccProfile,
                                      plan.dotsPerInch};
  try {
    ui::WaitCursor wait(App());
    output::SaveCroppedPhoto(photo, *plan.source, static_cast<int>(*plan.width),
                             static_cast<int>(*plan.height), plan.quality, path, metadata);
  } catch (const std::exception&) {
    // Out of memory, the encoder or the file: the target is as it was, nothing else is left.
    App().ShowMessageBox(LangTexts.ErrorSavingText, App().Title, ui::mb::Ok | ui::mb::IconError);
    return;
  }
  App().ShowMessageBox(LangTexts.SavedWithNameText + " - " + FileNamePart(path), App().Title,
                       ui::mb::Ok);

  if (InfoSettings.Croped < INT32_MAX) ++InfoSettings.Croped;
  try {
    Settings.WriteInteger("Info", "Croped", InfoSettings.Croped);
  } catch (const settings::SettingsError&) {
    // The photo is saved; only the count is lost.
    App().ShowMessageBox(LangTexts.CounterNotKeptText, App().Title,
                         ui::mb::Ok | ui::mb::IconWarning);
  }
}

}  // namespace framix
