#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_texts.h"
#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "geometry/rectangles.h"
#include "i18n/interface_texts.h"
#include "platform/services.h"
#include "templates/template_item.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/panel.h"
#include "ui/progress_bar.h"

namespace framix {

// What the batch window reads of the main window when a batch starts, so that a batch
// takes the options as they are then, not as they were when the window opened.
struct BatchSource {
  // The main window's size options as its save takes them, with its lossless and metadata
  // choices.
  std::function<batch::BatchOptions()> options;
  // The frame on the main window's photo and the photo's upright size; none without one.
  struct Frame {
    geometry::PixelRect frame;
    geometry::PixelSize photo;
  };
  std::function<std::optional<Frame>()> frame;
  // The main window's template list.
  std::function<TTemplateList()> templates;
  // The suffix of the main window's crops: a folder's crops made under it are not added.
  std::function<std::string()> cropSuffix;
};

// "m:ss", or "h:mm:ss" from an hour on.
std::string FormatTimeLeft(std::chrono::seconds left);
// The time a batch still needs, from the time its first `done` photos took; none before
// the first has ended or after the last.
std::optional<std::chrono::seconds> TimeLeft(size_t done, size_t count,
                                             std::chrono::steady_clock::duration elapsed);

// The batch window: a list of photos (added with the open dialog, a folder's or dropped),
// the size, frame and place of their crops, and the run with its progress and a line per
// photo. Modeless: the main window stays usable while a batch runs. Its results come from
// the batch's workers and are carried onto the GUI thread; closing the window lets the
// batch go on, and destroying it cancels the batch and waits for the photos being written.
class TfmBatch : public ui::Form {
 public:
  TfmBatch(ui::Application& app, platform::Services& os, const i18n::InterfaceTexts& texts,
           BatchSource source);
  ~TfmBatch() override;

  ui::Label lPhotos;
  ui::ListBox lbPhotos;
  ui::Button btnAddPhotos;
  ui::Button btnAddFolder;
  ui::Button btnRemove;
  ui::GroupBox gbSize;
  ui::RadioButton rbSizeMain;
  ui::RadioButton rbSizeTemplate;
  ui::ComboBox cbTemplate;
  ui::GroupBox gbFrame;
  ui::RadioButton rbFrameCentred;
  ui::RadioButton rbFrameRelative;
  ui::GroupBox gbWhere;
  ui::RadioButton rbBeside;
  ui::RadioButton rbFolder;
  ui::Edit eFolder;
  ui::Button btnChooseFolder;
  ui::Label lExisting;
  ui::ComboBox cbExisting;
  ui::ProgressBar pbProgress;
  ui::Label lProgress;
  ui::ListBox lbResults;
  ui::Label lSummary;
  ui::Button btnOpenFolder;
  ui::Button btnStart;
  ui::Button btnCancel;
  ui::Button btnClose;

  // Shows the window with these photos added to its list (none: as it was), the template
  // list and the main window's frame read afresh.
  void Open(const std::vector<std::string>& photos = {});
  // The photos of the list, in order.
  const std::vector<std::string>& Photos() const { return photos_; }
  // Photos dropped on this window or the main one: added, or while a batch runs, the user
  // told to drop them again once it has ended.
  void Dropped(const std::vector<std::string>& paths);
  // Adds photos at the end of the list: those with a photo's extension, a folder's photos
  // for a folder; one already listed is not listed again.
  void AddPhotos(const std::vector<std::string>& paths);
  // Adds a folder's photos, in Explorer's order.
  void AddFolder(const std::string& folder);
  bool Running() const { return run_ != nullptr; }
  // The main window's frame or template list changed: what the window offers follows.
  void MainFrameChanged();
  void MainTemplatesChanged();
  // The clock the time left is measured with; tests set their own.
  std::function<std::chrono::steady_clock::time_point()> Now = std::chrono::steady_clock::now;

  void btnAddPhotosClick();
  void btnAddFolderClick();
  void btnRemoveClick();
  void btnChooseFolderClick();
  void btnStartClick();
  void btnCancelClick();
  void btnOpenFolderClick();

 private:
  void Layout();
  void WireEvents();
  // The options the choices make, or none when one is missing (the user is told which).
  std::optional<batch::BatchOptions> ChosenOptions();
  // One photo ended (on the GUI thread).
  void PhotoEnded(size_t index, const batch::PhotoResult& result);
  void RunEnded();
  void ShowProgress();
  void ShowCount();
  // The choices the user makes before a run: enabled while none runs.
  void EnableChoices();
  // The main window's frame among them: offered only while that window has one.
  void EnableFrameChoice();
  void Tell(const std::string& text);
  // The suffix of crops a folder's photos are listed without.
  std::optional<std::string> CropSuffix() const;

  platform::Services& os_;
  const i18n::InterfaceTexts& texts_;
  BatchSource source_;
  const BatchResultTexts resultTexts_;
  std::vector<std::string> photos_;
  TTemplateList templates_;

  std::unique_ptr<batch::BatchRun> run_;
  std::vector<std::string> runPhotos_;
  size_t ended_ = 0;  // the photos done: saved, skipped or failed
  BatchCounts counts_;
  bool cancelling_ = false;
  std::chrono::steady_clock::time_point started_;
  // Where the last run put its crops: its folder, or the first saved crop's.
  std::string outputFolder_;
  // Posted results reach the window only while it lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace framix
