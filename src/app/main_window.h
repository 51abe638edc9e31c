#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_class.h"
#include "app/photo_series.h"
#include "app/shell_integration.h"
#include "crop/frame_editor.h"
#include "crop/output_size.h"
#include "i18n/lang_texts.h"
#include "image/orientation.h"
#include "output/crop_metadata.h"
#include "output/save_plan.h"
#include "output/scan_index_ahead.h"
#include "platform/services.h"
#include "settings/info_settings.h"
#include "settings/settings_file.h"
#include "templates/template_item.h"
#include "templates/template_options.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/status_bar.h"
#include "ui/track_bar.h"
#include "update/update_check.h"
#include "update/update_download.h"
#include "view/photo_view.h"

namespace framix {

class TfmBatch;
class TfmDialog;
class TForm2;

// The main window: the photo area on the left, the control column on the right, the
// status bar along the bottom. Its controls are laid out and their events wired in
// main_window.cpp; events that only pass on to the view are wired to it there. The handlers
// live with what they work on: the window's own in main_window_handlers.cpp, the frame's
// and the size options' in main_window_crop.cpp, the templates' in
// main_window_templates.cpp, the save in main_window_save.cpp, the links' and the update's
// in main_window_update.cpp.
class TfmQvFramix : public ui::Form {
 public:
  static constexpr const char* kClassName = kMainWindowClassName;
  // The least client width, at 96 DPI: 560 outer with the 16-pixel frame of Windows 10.
  static constexpr int kMinClientWidth = 544;
  // The least room between the Save button and the About group below it, at 96 DPI: as
  // the layout has them.
  static constexpr int kMinAboutGap = 6;

  TfmQvFramix(ui::Application& app, platform::Services& os);
  ~TfmQvFramix() override;

  ui::Panel Panel3;
  ui::PaintBox PaintBox2;
  ui::ScrollBar ScrollBar1{ui::BarAxis::Horizontal};
  ui::ScrollBar ScrollBar2{ui::BarAxis::Vertical};
  ui::ListBox ListBox1;
  ui::Panel Panel1;
  ui::Panel Panel2;
  ui::Button btnOpen;
  ui::SpeedButton sbPrev;
  ui::SpeedButton sbNext;
  ui::Edit Edit2;
  ui::Label Label6;
  ui::SpeedButton sbsm;
  ui::TrackBar TrackBar1;
  ui::SpeedButton sbsp;
  ui::Button Button3;
  ui::GroupBox gbOptions;
  ui::CheckBox chbSaveProporsion;
  ui::Label lbWidth;
  ui::NumericEdit neWidth;
  ui::Label lbHeight;
  ui::NumericEdit neHeight;
  // Swaps the width and height boxes (X): portrait to landscape and back.
  ui::SpeedButton sbSwap;
  ui::CheckBox chbWithoutScaling;
  ui::Panel Panel4;
  ui::RadioButton rbPixels;
  ui::RadioButton rbInchs;
  ui::RadioButton rbCentimetre;
  ui::Label lDPI;
  ui::NumericEdit neDPI;
  ui::CheckBox chbLossless;
  ui::Label lbCompressionQuality;
  ui::SpinEdit seCompressionQuality;
  ui::Label lSuffix;
  ui::Edit eSufix;
  ui::Label lbTemplateName;
  ui::Edit Edit1;
  ui::Label lMetadata;
  ui::ComboBox cbMetadata;
  ui::GroupBox gbTemplates;
  ui::ComboBox ComboBox1;
  ui::SpeedButton SpeedButton2;
  ui::SpeedButton SpeedButton1;
  ui::SpeedButton SpeedButton3;
  // Opens the batch window: many photos cropped at the size of the options or a template.
  ui::Button btnBatch;
  ui::Button btnSave;
  ui::GroupBox gbAbout;
  ui::Label lAboutNameL;
  ui::Label lAboutNameR;
  ui::Label lAboutVerL;
  ui::Label Label19;
  ui::Label lAboutDevL;
  ui::Label Label21;
  ui::Label lAboutLink;
  ui::Label lNewVer;
  ui::Button btnFeedback;
  // Shown in a build without the maker's update key, which looks for no update.
  ui::Label lUpdatesOff;
  // The interface language, switched at once.
  ui::ComboBox cbLanguage;
  ui::StatusBar StatusBar1;
  ui::FileDialog OpenDialog1;
  ui::FileDialog SaveDialog1;

  // The photo and its view, and the crop frame drawn over it.
  view::PhotoView View;
  FrameEditor Crop;
  TMyProxy MyProxy;
  // The photos of the open photo's folder, one after another.
  PhotoSeries Series;
  // Whether the frame goes on to the next photo of a series (the photo's shortcut menu
  // turns it off and on; kept in the settings file).
  bool FrameTravels = true;
  // The guide lines drawn inside the frame (G cycles them; kept in the settings file).
  view::Guide Guides = view::Guide::None;
  // "Framix.ini" beside the executable, opened at creation.
  settings::SettingsFile Settings;
  TInfoSettings InfoSettings;
  TTemplateList TemplateList;
  std::string UiLanguage = "ru";
  TLangTexts LangTexts;

  // Event handlers.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void FormCanResize(int& NewWidth, int& NewHeight, bool& Resize);
  void FormDpiChanged();
  // The smallest client area the window accepts at its DPI. The height keeps the About
  // group, anchored to the bottom of the column, below the Save button, so that nothing
  // overlaps at any size the window takes.
  int MinClientWidth() const override;
  int MinClientHeight() const override;
  void FormShortCut(uint16_t& Key, ui::ShiftState Shift);
  // The window closes: the size options are kept for the next start.
  void FormClose();
  void WMDropFiles(const std::vector<std::string>& names);
  void btnOpenClick();
  void PaintBox2ContextMenu(int X, int Y);
  void Edit2KeyDown(uint16_t& Key, ui::ShiftState Shift);
  void chbSaveProporsionClick();
  void chbWithoutScalingClick();
  void chbLosslessClick();
  void cbMetadataChange();
  void SizeOptionChange();
  // A unit button: the width and height go over into the new unit at the DPI.
  void UnitClick();
  void sbSwapClick();
  void cbLanguageChange();
  void StatusBar1PanelDoubleClick(size_t panel);
  void ComboBox1Change();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void btnSaveClick();
  void btnBatchClick();
  void lAboutLinkClick();
  void lNewVerClick();
  void btnFeedbackClick();
  void PaintBox2MouseDown(ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
  void PaintBox2MouseMove(ui::ShiftState Shift, int X, int Y);
  void PaintBox2MouseUp(ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
  void PaintBox2MouseWheel(ui::WheelAxis Axis, ui::ShiftState Shift, int Delta, int X, int Y);
  void PaintBox2KeyDown(uint16_t& Key, ui::ShiftState Shift);
  void PaintBox2Enter();
  void PaintBox2Exit();

  // The requested output size (main_window_crop.cpp). OutputSize has no storage of its
  // own: it is what the option controls hold at the moment it is read.
  OutputSize CurrentOutputSize() const;
  // A width or height in the checked unit, in pixels. The DPI field is read only for
  // inches and centimetres; an emptied one throws ui::ConvertError.
  int64_t SizeToPixels(double Value);
  void UpdateSizeFieldsVisibility();

  // Ctrl+E, a double-click on the readout: the frame typed in numbers.
  void EditFrameInNumbers();
  // G: the next guide (none, thirds, golden ratio, diagonals, centre cross).
  void CycleGuides();

 private:
  void Layout();
  void WireEvents();

  // Crop frame and output size (main_window_crop.cpp).
  SizeUnit CheckedUnit() const;
  ui::RadioButton& UnitButton(SizeUnit unit);
  // The proportion a drag step holds the frame to. While a size field holds no number the
  // step keeps the last proportion that could be read, and the field is told at the release.
  RequestedProportion ReadRequestedProportion();
  // The proportion the fields give, without telling anyone of an emptied size field: no
  // proportion then.
  RequestedProportion CurrentProportion() const;
  // Notes the proportion the size fields give as the last that could be read, when they
  // give one.
  void NoteReadableProportion();
  // With the lock on, a frame fitted to a changed proportion, and shown; whether it changed.
  bool FitFrameToProportion();
  // The frame as the view draws it, or nothing without one.
  std::optional<view::FrameOverlay> FrameOverlayNow() const;
  // Whether the size asked for is a passport photo's: 35 x 45 mm, or its proportion.
  bool PassportAsked() const;
  // The frame changed: drawn again, shown, and read out.
  void ShowFrame();
  // The status bar's readout of what a save of the frame would write.
  void ShowFrameReadout();
  // The option boxes a save reads, read once, and what a save of the frame would write.
  output::SaveOptions CurrentSaveOptions() const;
  output::SavePlan CurrentSavePlan() const;
  // The label of a box, which messages name; null for none.
  const ui::Label* BoxLabel(output::EmptyBox box) const;
  // Tells the user that the field of this label must hold a number.
  void TellFieldNeedsNumber(const ui::Label& field);
  // Tells the user why the photo at path was not opened, or failed while it decoded.
  void TellOpenFailed(const std::string& path, const image::JpegError& error);
  // Whether the save cuts the photo's compressed data: "Lossless", which "Without scaling"
  // shows, is checked.
  bool LosslessChosen() const;
  // The frame editor's block grid: the photo's while a lossless save is chosen, else none;
  // a frame there is goes onto it, and the readout follows.
  void UpdateLosslessGrid();
  // While a lossless save is chosen and the whole photo is on screen, its coded data is
  // indexed on a worker, so that the save cuts the frame at once; otherwise the index goes.
  void PrepareLosslessCut();
  output::ScanIndexAhead scanAhead_;
  image::Orientation userTurn_ = image::Orientation::Normal;
  // A horizon being drawn with Ctrl held: where the line began and where it ends now.
  std::optional<view::PhotoView::BoxLine> horizon_;
  void HorizonDrawn(const view::PhotoView::BoxLine& line);
  // Waits for the photo still decoding, if any; whether the whole photo is there, as the
  // save, a turn and straightening need it.
  bool WholePhoto();
  // The photo's metadata as it is shown: its orientation followed by the user's turns.
  image::JpegMetadata ShownMetadata() const;
  // What the metadata box says a crop keeps.
  output::MetadataKept MetadataChoice() const;
  // The metadata box's choice as the settings file keeps it ("Metadata" in [Info]).
  int metadataChoice_ = 1;
  // The last proportion the size fields gave.
  RequestedProportion lastReadable_;
  // The unit the width and height boxes hold their numbers in, and the exact lengths (in
  // inches at the DPI) a conversion last put there, so that going back gives the numbers
  // before: 1080 px is 9.14 cm at 300 ppi, and 9.14 cm is 1080 px again.
  SizeUnit unitShown_ = SizeUnit::Pixels;
  struct Converted {
    double widthInches, heightInches, dpi;
    std::string widthText, heightText;
  };
  std::optional<Converted> converted_;
  // Code sets the option boxes as a whole (a template, the options of the last close): a
  // unit it sets is the numbers' own, not a conversion.
  bool settingOptions_ = false;
  // Sets the width and height boxes together, with one change of the proportion after.
  void SetSizes(double width, double height);
  // The size field a draw or resize step found without a number; told once, at the release.
  const ui::Label* fieldEmptyInDrag_ = nullptr;
  // The right button went down alone: its release opens the shortcut menu.
  bool menuPress_ = false;

  // The series of photos, the save and its questions (main_window_series.cpp and
  // main_window_save.cpp).
 public:
  // Opens a photo as the open button, a drop and the command line do: the frame goes, and
  // the series is the photo's folder's. Whether the photo was opened.
  bool OpenPhoto(const std::string& path);
  // A step through the series: the photo it leads to is opened, with the frame as it was
  // on the last (FrameTravels). At an end the status bar says so.
  void StepSeries(SeriesStep step);
  // Saves the crop as the save button does; with a path (Save as) there, else under the
  // suffix beside the photo or in the folder Save as chose. Whether it was written.
  bool SaveCrop(std::optional<std::string> path = std::nullopt);
  // Ctrl+Enter: the crop saved, then the next photo.
  void SaveAndNext();
  // Ctrl+Shift+S: the system's save dialog names the file; its folder takes the series'
  // crops from then on, until a photo of another folder is opened.
  void SaveAs();
  // Shows the batch window, made on its first opening, with these photos added to its list.
  void OpenBatch(const std::vector<std::string>& photos);
  // The batch window, once it has been opened; null before.
  TfmBatch* BatchWindow() const { return batchWindow_.get(); }
  // Ctrl+Z, Ctrl+Y: the frame's history on this photo.
  void UndoFrame();
  void RedoFrame();
  // Ctrl+L, Ctrl+R, Ctrl+Shift+H, Ctrl+Shift+V: the photo turned a quarter or flipped (o as
  // if it were the photo's own orientation), the frame with it; saves write it so turned.
  void TurnPhoto(image::Orientation o);
  // Ctrl+T: the angle the photo is straightened by, typed, each number shown at once.
  void StraightenInNumbers();
  // Shows the photo straightened by degrees (-45 to 45, in tenths), the frame kept on its
  // pixels; saves sample the frame so turned.
  void SetStraighten(double degrees);
  // The turns and flips since the photo was opened, as one.
  image::Orientation UserTurn() const { return userTurn_; }

 private:
  // The message of a save that failed: the reason in the interface language where the
  // system's error has one, its own words otherwise.
  std::string SaveFailedText(const std::exception& error, const std::string& path) const;
  // Before a save over an existing file: asks, unless this run wrote it from this photo.
  // Whether to save; the path becomes a numbered copy's when the user keeps both.
  bool KeepOrReplace(std::string& path);
  // Decodes ahead the photo the series goes to next, the way it was last stepped.
  void PrefetchNext();
  // The status bar's place in the series (and a note of where a step stopped).
  void ShowSeriesPlace(std::optional<SeriesStep> stoppedAt = std::nullopt);
  // Whether the key the user pressed belongs to the focused box (its own Home, Ctrl+Z …).
  bool ActiveControlTakesKeys() const;
  // The frame that goes on to the next photo: where it was on the photo before.
  struct Travel {
    std::string toPath;
    geometry::PixelRect frame;
    geometry::PixelSize photo;
  };
  std::optional<Travel> travel_;
  // The way the series was last stepped: the photo that way is decoded ahead.
  bool travelForward_ = true;
  // The folder Save as chose, and the source folder whose photos it takes.
  std::string saveFolder_, saveFolderFor_;
  // The files this run wrote, and the photo each was cut from: a save over one of them from
  // the same photo asks nothing.
  std::map<std::string, std::string> written_;

  // Settings file, templates and languages (main_window_templates.cpp).
  void LoadSettings();
  void SaveSettings();
  void ApplyLanguage();
  // The last close's size options ([Options]), when the file has them.
  void LoadLastOptions();
  void SaveLastOptions();
  // The templates of a first start, in the interface language.
  TTemplateList ReadyTemplates() const;
  // The list is still the first start's ready templates, untouched: a language switch
  // makes them again in the new language.
  bool readyTemplates_ = false;
  void FillTemplateBox(int index);
  // The option boxes a template stands for, read, and shown: the lock before the sizes, so a
  // frame the sizes fit on their way is fitted only when the template keeps proportions. A
  // check box that changes runs its click handler, as a user's click would.
  templates::TemplateOptions ReadOptions() const;
  void ShowOptions(const templates::TemplateOptions& options);
  // The template the option controls describe, or nothing (and a message saying why)
  // when a size or pixels-per-inch box holds no number.
  std::optional<TMyItem> TemplateFromOptions(const std::string& unitWhenNone);
  // The template lines beyond those a start reads (kMaxTemplates), as the file has them:
  // SaveSettings writes them back after the list, so that none is lost.
  std::vector<std::string> unreadTemplateLines_;
  bool unreadTemplatesTold_ = false;

  // Update check and web links (main_window_update.cpp).
 public:
  // The update dialog and the feedback window, created after this window.
  TfmDialog* fmDialog = nullptr;
  TForm2* Form2 = nullptr;
  update::TUpdateOffer UpdateOffer;

 private:
  void StartUpdateCheck();
  void ShowUpdateOffer();
  // Tells the user why the update they asked for failed and shows the link again.
  void ShowUpdateFailure(update::UpdateFailure failure);
  // Workers reach this window only through calls that check the token on the GUI thread;
  // it goes when the window does.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The update downloads this window starts; told when the window goes.
  std::shared_ptr<update::UpdateDownloads> downloads_ = std::make_shared<update::UpdateDownloads>();

  platform::Services& os_;
  TfmBatch& BatchWindowMade();
  // Last, so that it goes first: its run reads this window's options through it.
  std::unique_ptr<TfmBatch> batchWindow_;
};

}  // namespace framix
