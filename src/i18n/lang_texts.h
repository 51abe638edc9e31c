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

// Why a photo was not opened, in the interface language: Failed names the file and gives one
// of the reasons after it (i18n::InterfaceTexts names the numbers they take).
struct OpenTexts {
  std::string Failed;
  std::string CannotBeRead, NotJpeg, Empty, Damaged, SampleBits, Coding, HeightAfterData,
      SideTooLong, Components, TooManyScans, TooManyPixels, OutOfMemory, TooLarge;
  std::string Incomplete;  // the status bar's note for a photo whose file ended early
};

// Why a save failed (i18n::InterfaceTexts names the numbers they take).
struct SaveFailureTexts {
  std::string ReadOnly, IsFolder, InUse, NoAccess, NoFolder, DiskFull, NoMemory;
};

// The series of photos in a folder: the status bar's place and notes, the photo's shortcut
// menu, and the question before a save replaces a file (i18n::InterfaceTexts names them).
struct SeriesTexts {
  std::string Place, Cropped, NoPrevious, NoNext;
  std::string MenuPrevious, MenuNext, MenuFirst, MenuLast, MenuSaveAndNext, MenuSaveAs, MenuUndo,
      MenuRedo, MenuFrameTravels;
  std::string ReplaceQuestion;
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
  OpenTexts Open;                       // why a photo was not opened
  SeriesTexts Series;                   // the series of photos in a folder
  SaveFailureTexts SaveFailure;         // why a save failed

  // The lossless crop and what a crop keeps of the photo's metadata.
  std::string ReadoutLosslessText;   // the readout's note of a lossless save and its grid
  std::string LosslessRefusedText;   // the transform will not take the photo
  std::string PhotoFileChangedText;  // the file is no longer the photo on screen
  std::string MetadataHints[3];      // what each choice of the metadata box keeps, in full

  // Composing with numbers and guides.
  std::string DeleteTemplateText;  // the question before a template goes; {name}
  std::string GuideMenuText;       // the shortcut menu's guide entry; {guide}
  std::string TypedFrameMenuText;  // the shortcut menu's entry of the frame in numbers
  // The shortcut menu's turns and flips, and the message when memory for a turn is short.
  std::string TurnLeftMenuText, TurnRightMenuText, FlipHorizontalMenuText, FlipVerticalMenuText;
  std::string TurnNoMemoryText;
  std::string StraightenMenuText;  // the shortcut menu's entry of the straightening dialog
  std::string StraightenedText;    // the readout's note of the angle; {angle}
  std::string GuideNames[5];       // by view::Guide
};

}  // namespace framix
