#pragma once

#include <string>

namespace framix {

// The status bar's readout of the frame, in the interface language; "{name}" marks where
// a number goes (i18n::InterfaceTexts names them).
struct ReadoutTexts {
  std::string Frame;
  std::string Output;
  std::string Ppi;
  std::string Enlarged;
};

// The language-dependent texts that no control shows, set by ApplyLanguage.
struct TLangTexts {
  std::string ErrorSavingText;          // saving the cropped photo failed
  std::string OpenWithVerbText;         // the open-with verb's name in Explorer
  std::string SavedWithNameText;        // start of the message after a save: "<text> - <file name>"
  std::string NoFrameText;              // saving before a frame was drawn on this photo
  std::string SizeTooLargeText;         // the requested output size is zero or too large to save
  std::string CounterNotKeptText;       // the photo was saved but the counter could not be written
  std::string FieldNeedsNumberText;     // a box the save or a template needs holds no number
  std::string SuffixNotAllowedText;     // the suffix holds a character no file name may hold
  std::string TemplateTextTooLongText;  // a template's name or suffix would not reload whole
  std::string TooManyTemplatesText;     // "+" with the list full
  std::string TemplatesKeptText;        // the file holds templates beyond those listed
  ReadoutTexts Readout;                 // the frame readout's pieces
};

}  // namespace framix
