/*
 * Handles the batch window's buttons and drives a run. Photos reach the list through Open,
 * Dropped, the add buttons or AddFolder, and all of these pass through AddPhotos, which ignores a
 * path already listed regardless of ASCII case. btnStartClick reads the options afresh through
 * ChosenOptions, copies the list into runPhotos_ and starts a BatchRun. PhotoEnded and RunEnded
 * update the counts, result lines, progress and summary. EnableChoices runs each time Running() or
 * cancelling_ changes, so the choices stay disabled for the whole run.
 */
#include <set>

#include "app/batch_window.h"
#include "app/file_path.h"
#include "app/photo_series.h"
#include "app/shell_integration.h"
#include "format/ascii_case.h"
#include "format/fill_text.h"
#include "platform/folder.h"
#include "templates/template_save.h"
#include "templates/template_text.h"
#include "ui/application.h"

// The batch window's buttons, and the run: results from the workers, carried onto the GUI
// thread, and its progress.

namespace framix {
namespace {

// The open dialog's filter: a description and its patterns, separated by '|'.
constexpr const char* kPhotoFilter = "JPEG (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif";

// Trims only spaces and tabs, so "  out\t" gives "out". Text that is all blanks gives an empty
// string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Gives none when the main window supplies no suffix function, so no crops are left out of a
// folder.
std::optional<std::string> TfmBatch::CropSuffix() const {
  if (!source_.cropSuffix) return std::nullopt;
  return source_.cropSuffix();
}

// Rereads the templates and sets the enabled states before showing the window, then adds the
// photos. With no photos, Dropped returns at once.
void TfmBatch::Open(const std::vector<std::string>& photos) {
  MainTemplatesChanged();
  EnableChoices();
  Show();
  Dropped(photos);
}

void TfmBatch::Dropped(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // The list is the running batch's: it changes once the batch has ended.
  if (Running()) {
    Tell(texts_.BatchBusy);
    return;
  }
  AddPhotos(paths);
}

void TfmBatch::MainFrameChanged() {
  EnableFrameChoice();
}

void TfmBatch::MainTemplatesChanged() {
  // Without a template source, the list is emptied.
  templates_ = source_.templates ? source_.templates() : TTemplateList{};
  std::vector<std::string> entries;
  for (const TMyItem& item : templates_) entries.push_back(templates::TemplateEntryText(item));
  const int was = cbTemplate.ItemIndex();
  cbTemplate.SetItems(std::move(entries));
  const int count = static_cast<int>(templates_.size());
  // Keeps the previous selection if it still falls inside the new list, otherwise selects the
  // first entry, or -1 when the list is empty. For example, selection 3 with a new list of 2
  // entries becomes 0.
  cbTemplate.SetItemIndex(was >= 0 && was < count ? was : (count > 0 ? 0 : -1));
}

void TfmBatch::AddPhotos(const std::vector<std::string>& paths) {
  // Keys are lowercased in ASCII, so "A.JPG" and "a.jpg" count as one photo. Because the new paths
  // are added to the same set, duplicates within paths are also caught.
  std::set<std::string> listed;
  for (const std::string& p : photos_) listed.insert(format::AsciiLowerCase(p));
  std::vector<std::string> added;
  auto take = [&](const std::string& photo) {
    if (listed.insert(format::AsciiLowerCase(photo)).second) added.push_back(photo);
  };
  for (const std::string& path : paths) {
    // A path with a photo extension is taken as it stands. A folder contributes its photos. Any
    // other path is dropped without a message.
    if (HasPhotoExtension(path)) {
      take(path);
    } else if (platform::IsFolder(path)) {
      const std::string folder = WithSeparator(path);
      // Passes the main window's crop suffix so that crops made earlier are not listed again, and
      // sorts the names logically.
      for (const std::string& name : FolderPhotos(platform::FileNamesIn(folder), CropSuffix(),
                                                  platform::CompareNamesLogically))
        take(folder + name);
    }
  }
  // Only the new photos are appended to the list box, which keeps it row for row in step with
  // photos_.
  photos_.insert(photos_.end(), added.begin(), added.end());
  lbPhotos.AddItems(added);
  ShowCount();
}

void TfmBatch::btnAddPhotosClick() {
  if (const auto chosen = os_.dialogs.RunOpenManyDialog(kPhotoFilter)) AddPhotos(*chosen);
}

void TfmBatch::AddFolder(const std::string& folder) {
  AddPhotos({folder});
}

void TfmBatch::btnAddFolderClick() {
  if (const auto folder = os_.dialogs.RunFolderDialog(texts_.BatchAddFolderTitle))
    AddFolder(*folder);
}

void TfmBatch::btnRemoveClick() {
  const std::vector<size_t> selected = lbPhotos.Selected();
  if (selected.empty()) return;
  std::vector<std::string> kept;
  // Each selected index removes exactly one photo.
  kept.reserve(photos_.size() - selected.size());
  size_t next = 0;
  for (size_t i = 0; i < photos_.size(); ++i) {
    // Matches the selected indices in step with i, so it relies on Selected returning them in
    // ascending order.
    if (next < selected.size() && selected[next] == i) {
      ++next;
      continue;
    }
    kept.push_back(photos_[i]);
  }
  photos_ = std::move(kept);
  lbPhotos.SetItems(photos_);
  ShowCount();
}

void TfmBatch::btnChooseFolderClick() {
  if (const auto folder = os_.dialogs.RunFolderDialog(texts_.BatchOutputFolderTitle)) {
    eFolder.SetText(*folder);
    rbFolder.SetChecked(true);
  }
}

// Checks run in this order: the template, empty boxes, the frame, then the output folder. The
// first failure is told to the user and gives none.
std::optional<batch::BatchOptions> TfmBatch::ChosenOptions() {
  // Starts from the main window's options as they are at this moment.
  batch::BatchOptions options = source_.options();
  if (rbSizeTemplate.Checked()) {
    const int k = cbTemplate.ItemIndex();
    if (k < 0 || k >= static_cast<int>(templates_.size())) {
      Tell(texts_.BatchNoTemplate);
      return std::nullopt;
    }
    options.save = templates::SaveOptionsOf(templates_[static_cast<size_t>(k)]);
    // A template holds no lossless choice: its crops are encoded anew.
    options.lossless = false;
  }
  // Runs after a template may have replaced the save options, so it checks the numbers the batch
  // will actually use.
  if (const output::EmptyBox box = output::FirstEmptyBox(options.save, output::NumbersFor::Save);
      box != output::EmptyBox::None) {
    Tell(format::FillText(texts_.BatchEmptyBox, {{"box", EmptyBoxLabel(resultTexts_, box)}}));
    return std::nullopt;
  }
  if (rbFrameRelative.Checked()) {
    const auto frame = source_.frame ? source_.frame() : std::nullopt;
    if (!frame) {
      Tell(texts_.BatchNoFrame);
      return std::nullopt;
    }
    options.placement = batch::Placement::Relative;
    options.frame = frame->frame;
    options.framePhoto = frame->photo;
  } else {
    options.placement = batch::Placement::Centred;
  }
  // An empty folder means each crop is saved beside its photo.
  options.save.folder.clear();
  if (rbFolder.Checked()) {
    const std::string folder = Trimmed(eFolder.Text());
    if (folder.empty()) {
      Tell(texts_.BatchNoOutputFolder);
      return std::nullopt;
    }
    options.save.folder = WithSeparator(folder);
  }
  // The default case covers both the numbered-copy item and no selection (-1).
  switch (cbExisting.ItemIndex()) {
    case 1:
      options.existing = batch::ExistingFile::Replace;
      break;
    case 2:
      options.existing = batch::ExistingFile::Skip;
      break;
    default:
      options.existing = batch::ExistingFile::NumberedCopy;
      break;
  }
  return options;
}

void TfmBatch::btnStartClick() {
  if (Running()) return;
  if (photos_.empty()) {
    Tell(texts_.BatchNoPhotos);
    return;
  }
  const auto options = ChosenOptions();
  if (!options) return;

  // Results name photos by their index into this copy.
  runPhotos_ = photos_;
  ended_ = 0;
  counts_ = {};
  cancelling_ = false;
  // Empty when saving beside the photos; PhotoEnded then takes the folder of the first saved crop.
  outputFolder_ = options->save.folder;
  lbResults.Clear();
  lSummary.SetText("");
  btnOpenFolder.SetVisible(false);
  // The progress bar takes an int, so the count is capped at INT32_MAX.
  pbProgress.SetMax(static_cast<int>(std::min<size_t>(runPhotos_.size(), INT32_MAX)));
  pbProgress.SetPosition(0);
  // The start time that ShowProgress measures the time left from.
  started_ = Now();
  // Created before EnableChoices so that Running() is already true and the choices are disabled.
  run_ = std::make_unique<batch::BatchRun>(runPhotos_, *options);
  EnableChoices();
  ShowProgress();

  // The workers hear of nothing but the way onto the GUI thread; there the window is asked
  // whether it still lives.
  platform::Threads& threads = os_.threads;
  // Only a weak reference travels to the workers. Once the window is destroyed, alive_'s bool is
  // freed, lock() fails, and a result that arrives late never touches the window.
  const std::weak_ptr<bool> alive = alive_;
  run_->Start(
      [&threads, alive, this](size_t index, const batch::PhotoResult& result) {
        threads.Post([alive, this, index, result] {
          if (alive.lock()) App().Dispatch([&] { PhotoEnded(index, result); });
        });
      },
      [&threads, alive, this] {
        threads.Post([alive, this] {
          if (alive.lock()) App().Dispatch([&] { RunEnded(); });
        });
      });
}

void TfmBatch::btnCancelClick() {
  // A second cancel, or a cancel with no run, does nothing.
  if (!run_ || cancelling_) return;
  run_->Cancel();
  cancelling_ = true;
  EnableChoices();
  ShowProgress();
}

void TfmBatch::btnOpenFolderClick() {
  if (!outputFolder_.empty()) os_.shell.Open(outputFolder_);
}

void TfmBatch::PhotoEnded(size_t index, const batch::PhotoResult& result) {
  // Ignores a result whose index falls outside the run's photo list.
  if (index >= runPhotos_.size()) return;
  counts_.Count(result);
  using Outcome = batch::PhotoResult::Outcome;
  // When saving beside the photos, the first saved crop's folder becomes the one btnOpenFolder
  // opens.
  if (result.outcome == Outcome::Saved && outputFolder_.empty())
    outputFolder_ = FolderPart(result.path);
  // Photos a cancel kept from starting are not done: the bar and the count stay where the
  // work stopped. Nor have they anything to say: a line each would bury the others.
  if (result.outcome != Outcome::Cancelled) ++ended_;
  if (result.outcome != Outcome::Cancelled) {
    lbResults.AddItems({PhotoResultText(resultTexts_, runPhotos_[index], result)});
    lbResults.ShowItem(lbResults.Count() - 1);
  }
  // The bar's position is capped at INT32_MAX, just like its maximum.
  pbProgress.SetPosition(static_cast<int>(std::min<size_t>(ended_, INT32_MAX)));
  ShowProgress();
}

void TfmBatch::RunEnded() {
  // With the run gone, Running() turns false, so the EnableChoices and ShowProgress calls below
  // see the idle state.
  run_.reset();
  cancelling_ = false;
  lSummary.SetText(BatchSummaryText(resultTexts_, counts_));
  // Offered only if something was saved and a folder is known.
  btnOpenFolder.SetVisible(counts_.saved > 0 && !outputFolder_.empty());
  EnableChoices();
  ShowProgress();
}

void TfmBatch::ShowProgress() {
  // While cancelling, the label says so in place of the count and the time left.
  if (cancelling_) {
    lProgress.SetText(texts_.BatchCancelling);
    return;
  }
  std::string line = format::FillText(
      texts_.BatchProgress,
      {{"done", std::to_string(ended_)}, {"count", std::to_string(runPhotos_.size())}});
  if (Running()) {
    // The time left is added only during a run and only when TimeLeft gives an estimate.
    if (const auto left = TimeLeft(ended_, runPhotos_.size(), Now() - started_))
      line += ", " + format::FillText(texts_.BatchTimeLeft, {{"time", FormatTimeLeft(*left)}});
  }
  lProgress.SetText(line);
}

void TfmBatch::ShowCount() {
  lPhotos.SetText(
      format::FillText(texts_.BatchPhotos, {{"count", std::to_string(photos_.size())}}));
}

void TfmBatch::EnableChoices() {
  const bool idle = !Running();
  // rbFrameRelative is not in this list because EnableFrameChoice decides it.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &lbPhotos, &btnAddPhotos, &btnAddFolder, &btnRemove, &rbSizeMain, &rbSizeTemplate,
           &cbTemplate, &rbFrameCentred, &rbBeside, &rbFolder, &eFolder, &btnChooseFolder,
           &cbExisting, &btnStart})
    c->SetEnabled(idle);
  EnableFrameChoice();
  btnCancel.SetEnabled(Running() && !cancelling_);
}

void TfmBatch::EnableFrameChoice() {
  // The main window's frame is offered only while it has one.
  const bool frame = source_.frame && source_.frame().has_value();
  rbFrameRelative.SetEnabled(!Running() && frame);
  // If the chosen frame is gone, the choice falls back to centring so that a start cannot ask for
  // it.
  if (!frame && rbFrameRelative.Checked()) rbFrameCentred.SetChecked(true);
}

void TfmBatch::Tell(const std::string& text) {
  // Each message shows an OK button and a warning icon, with the application's title as the
  // caption.
  App().ShowMessageBox(text, App().Title, ui::mb::Ok | ui::mb::IconWarning);
}

}  // namespace framix
