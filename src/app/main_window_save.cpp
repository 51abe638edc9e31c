#include <climits>
#include <exception>
#include <optional>

#include "app/file_path.h"
#include "app/main_window.h"
#include "output/output_path.h"
#include "output/save_photo.h"
#include "output/source_rect.h"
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

  // Only a frame drawn on this photo counts; a new photo clears the frame.
  const auto source = Crop.Frame.Exists ? output::SourceRectOnPhoto(Crop.Frame.PhotoRect,
                                                                    photo.Width(), photo.Height())
                                        : std::nullopt;
  if (!source) {
    App().ShowMessageBox(LangTexts.NoFrameText, App().Title, ui::mb::Ok | ui::mb::IconWarning);
    return;
  }
  // A box left without a number is named, and nothing is written: an empty quality box
  // would otherwise save at its minimum.
  if (const ui::Label* field = FieldWithoutNumber(NumbersFor::Save)) {
    TellFieldNeedsNumber(*field);
    return;
  }

  // With scaling, the requested size: with the lock on the frame has its proportion.
  int64_t width = source->width, height = source->height;
  if (!chbWithoutScaling.Checked()) {
    width = SizeToPixels(neWidth.AsFloat());
    height = SizeToPixels(neHeight.AsFloat());
  }
  if (!output::OutputSizeFits(width, height)) {
    App().ShowMessageBox(LangTexts.SizeTooLargeText, App().Title, ui::mb::Ok | ui::mb::IconWarning);
    return;
  }

  const std::string suffix = output::SuffixOrDefault(eSufix.Text());
  if (!output::SuffixFitsFileName(suffix)) {
    // "\\" or "/" would write the file into another folder, the rest fails anyway.
    App().ShowMessageBox(LangTexts.SuffixNotAllowedText, App().Title,
                         ui::mb::Ok | ui::mb::IconWarning);
    return;
  }
  const int quality = *seCompressionQuality.Number();
  const std::string path = output::OutputPathFor(View.PhotoPath, suffix);
  output::CropMetadata metadata{View.PhotoMetadata.exif, View.PhotoMetadata.iccProfile, {}};
  // A size in inches or centimetres was asked for at this many pixels per inch (without
  // scaling the unit panel is hidden, and no resolution was chosen).
  if (!chbWithoutScaling.Checked() && CheckedUnit() != SizeUnit::Pixels)
    metadata.dotsPerInch = neDPI.AsFloat();

  try {
    ui::WaitCursor wait(App());
    output::SaveCroppedPhoto(photo, *source, static_cast<int>(width), static_cast<int>(height),
                             quality, path, metadata);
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
