#pragma once

#include <string>

#include "batch/batch_run.h"
#include "i18n/interface_texts.h"
#include "i18n/lang_texts.h"

namespace framix {

// What a batch says of its photos, in one interface language (i18n::InterfaceTexts names
// the numbers they take).
struct BatchResultTexts {
  std::string Saved, Skipped, Cancelled, Failed, Summary;
  // The reasons a photo fails, as the main window's messages give them.
  OpenTexts Open;
  SaveFailureTexts SaveFailure;
  std::string ErrorSaving, SizeTooLarge, SuffixNotAllowed, FieldNeedsNumber, LosslessRefused;
  // The boxes' labels, as FieldNeedsNumber names them.
  std::string Width, Height, Dpi, Quality;
};

BatchResultTexts BatchResultTextsFor(const i18n::InterfaceTexts& t);

// The label of a box that holds no number (not None), as the main window shows it.
const std::string& EmptyBoxLabel(const BatchResultTexts& texts, output::EmptyBox box);

// The result line of one photo of a batch: the crop it saved, the file it left in place, or
// why it failed.
std::string PhotoResultText(const BatchResultTexts& texts, const std::string& photoPath,
                            const batch::PhotoResult& result);

// How many photos a batch saved, failed to save and skipped, as said at its end.
struct BatchCounts {
  size_t saved = 0, failed = 0, skipped = 0, cancelled = 0;
  void Count(const batch::PhotoResult& result);
};
std::string BatchSummaryText(const BatchResultTexts& texts, const BatchCounts& counts);

}  // namespace framix
