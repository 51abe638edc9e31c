/*
 * Turns each photo's result in a batch into one line of text in the interface language, and counts
 * the results for the closing summary. BatchResultTextsFor copies the strings it needs from the
 * interface texts once. PhotoResultText then fills the template that matches the outcome with the
 * photo's file name, and for a failure asks FailureReason for the cause. BatchCounts::Count sorts
 * each result into one of four counters, and BatchSummaryText fills three of them (not the
 * cancelled count) into the summary template.
 */
#include "app/batch_texts.h"

#include "app/file_path.h"
#include "app/open_messages.h"
#include "format/fill_text.h"

namespace framix {
namespace {

// Takes the first cause that holds, in this order: the open error, the lossless refusal, the save
// plan's refusal, the thrown save error, and then the generic save text. A result that has both an
// open error and a save error reports only the open failure.
std::string FailureReason(const BatchResultTexts& t, const std::string& photoPath,
                          const batch::PhotoResult& r) {
  using Refusal = output::SavePlan::Refusal;
  if (r.openError) return OpenFailedText(t.Open, FileNamePart(photoPath), *r.openError);
  if (r.losslessRefused) return t.LosslessRefused;
  switch (r.refusal) {
    case Refusal::EmptyBox:
      return format::FillText(t.FieldNeedsNumber, {{"field", EmptyBoxLabel(t, r.emptyBox)}});
    case Refusal::SizeNotSavable:
      return t.SizeTooLarge;
    case Refusal::SuffixNotAllowed:
      return t.SuffixNotAllowed;
    case Refusal::NoFrame:  // a batch always places a frame
    case Refusal::None:
      break;
  }
  // The exception is rethrown only so it can be read. A std::exception passes its message through
  // SaveFailedText, and anything else falls through to the generic text.
  if (r.saveError) {
    try {
      std::rethrow_exception(r.saveError);
    } catch (const std::exception& e) {
      return SaveFailedText(t.SaveFailure, t.ErrorSaving, e, r.path);
    } catch (...) {
    }
  }
  return t.ErrorSaving;
}

}  // namespace

// Quality and None both give the quality label, so every EmptyBox value has a label.
const std::string& EmptyBoxLabel(const BatchResultTexts& texts, output::EmptyBox box) {
  switch (box) {
    case output::EmptyBox::Width:
      return texts.Width;
    case output::EmptyBox::Height:
      return texts.Height;
    case output::EmptyBox::Dpi:
      return texts.Dpi;
    case output::EmptyBox::Quality:
    case output::EmptyBox::None:
      break;
  }
  return texts.Quality;
}

BatchResultTexts BatchResultTextsFor(const i18n::InterfaceTexts& t) {
  BatchResultTexts texts;
  texts.Saved = t.BatchSaved;
  texts.Skipped = t.BatchSkipped;
  texts.Cancelled = t.BatchCancelled;
  texts.Failed = t.BatchFailed;
  texts.Summary = t.BatchSummary;
  texts.Open = OpenTextsFor(t);
  texts.SaveFailure = SaveFailureTextsFor(t);
  texts.ErrorSaving = t.ErrorSaving;
  texts.SizeTooLarge = t.SizeTooLarge;
  texts.SuffixNotAllowed = t.SuffixNotAllowed;
  texts.FieldNeedsNumber = t.FieldNeedsNumber;
  texts.LosslessRefused = t.LosslessRefused;
  texts.Width = t.lbWidth;
  texts.Height = t.lbHeight;
  texts.Dpi = t.lDPI;
  texts.Quality = t.lbCompressionQuality;
  return texts;
}

std::string PhotoResultText(const BatchResultTexts& texts, const std::string& photoPath,
                            const batch::PhotoResult& result) {
  using Outcome = batch::PhotoResult::Outcome;
  // Each template names the photo by its file-name part only, not its whole path.
  const std::string photo = FileNamePart(photoPath);
  switch (result.outcome) {
    case Outcome::Saved:
      return format::FillText(texts.Saved, {{"photo", photo}, {"file", result.path}});
    case Outcome::Skipped:
      return format::FillText(texts.Skipped, {{"photo", photo}, {"file", result.path}});
    case Outcome::Cancelled:
      return format::FillText(texts.Cancelled, {{"photo", photo}});
    case Outcome::Failed:
      break;
  }
  // A failure is the only outcome whose line carries a reason.
  return format::FillText(texts.Failed,
                          {{"photo", photo}, {"reason", FailureReason(texts, photoPath, result)}});
}

void BatchCounts::Count(const batch::PhotoResult& result) {
  using Outcome = batch::PhotoResult::Outcome;
  switch (result.outcome) {
    case Outcome::Saved:
      ++saved;
      break;
    case Outcome::Skipped:
      ++skipped;
      break;
    case Outcome::Failed:
      ++failed;
      break;
    case Outcome::Cancelled:
      ++cancelled;
      break;
  }
}

// The cancelled count is not filled in, so photos a cancel stopped from starting appear in none of
// the three numbers.
std::string BatchSummaryText(const BatchResultTexts& texts, const BatchCounts& counts) {
  return format::FillText(texts.Summary, {{"saved", std::to_string(counts.saved)},
                                          {"failed", std::to_string(counts.failed)},
                                          {"skipped", std::to_string(counts.skipped)}});
}

}  // namespace framix
