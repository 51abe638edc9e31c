#pragma once

#include <string>

namespace framix::i18n {

// Every text of one interface language. A language is one constant of this record; the
// fields follow the order in which the windows put them on their controls.
struct InterfaceTexts {
  // Main window and application, in ApplyLanguage's order.
  const char* ApplicationTitle;
  const char* ErrorSaving;
  const char* OpenWithVerb;
  const char* SavedWithName;
  const char* btnOpen;
  const char* gbOptions;
  const char* chbSaveProporsion;
  const char* chbWithoutScaling;
  const char* lbWidth;
  const char* lbHeight;
  const char* rbPixels;
  const char* rbInchs;
  const char* rbCentimetre;
  const char* lDPI;
  const char* lbTemplateName;
  const char* Edit1;
  const char* gbTemplates;
  const char* SpeedButton2Hint;
  const char* SpeedButton1Hint;
  const char* SpeedButton3Hint;
  const char* lbCompressionQuality;
  const char* lSuffix;
  const char* lSuffixHint;  // nullptr: the label keeps having no hint
  const char* btnSave;
  const char* gbAbout;
  const char* lAboutNameL;
  const char* lAboutNameR;
  const char* lAboutVerL;
  const char* lAboutDevL;
  const char* lAboutLink;
  bool HideAboutLink;  // the home page is Russian only
  const char* btnFeedback;
  bool HideFeedback;
  const char* lNewVer;
  const char* sbPrevHint;
  const char* sbNextHint;
  const char* btnSaveHint;

  // Update dialog, in its creation order.
  const char* lDialogText;
  const char* DialogCaption;
  const char* CheckBox1;
  const char* btnYes;
  const char* btnNo;

  // Messages of the program's own that no control shows.
  const char* NoFrame;
  const char* SizeTooLarge;
  const char* CounterNotKept;
  const char* FieldNeedsNumber;  // {field}: the label of a box that holds no number
  const char* SuffixNotAllowed;
  const char* TemplateTextTooLong;
  const char* TooManyTemplates;

  // Why a photo was not opened: OpenFailed, with {file} its name and {reason} one of the
  // reasons after it.
  const char* OpenFailed;
  const char* FileCannotBeRead;
  const char* FileNotJpeg;
  const char* FileEmpty;
  const char* FileDamaged;
  const char* FileSampleBits;       // {bits}: bits per sample
  const char* FileCoding;           // lossless or hierarchical
  const char* FileHeightAfterData;  // a DNL marker
  const char* FileSideTooLong;
  const char* FileComponents;     // {n}: colour components
  const char* FileTooManyScans;   // {n}: the most scans taken
  const char* FileTooManyPixels;  // {w} x {h}: its pixels; {max}: megapixels taken
  const char* FileOutOfMemory;    // {w} x {h}: its pixels
  const char* FileTooLarge;
  // The status bar, for a photo whose file ended before its picture did.
  const char* PhotoIncomplete;

  // Why a save failed, after ErrorSaving and ": "; {file} is the crop's file name, {folder}
  // its folder. Other failures give the system's own words.
  const char* SaveReadOnly;
  const char* SaveIsFolder;
  const char* SaveInUse;
  const char* SaveNoAccess;
  const char* SaveNoFolder;
  const char* SaveDiskFull;
  const char* SaveNoMemory;

  // The series of photos in a folder: the status bar's place ({index} / {count}), and
  // what is said after it ({place}: that text).
  const char* SeriesPlace;
  const char* SeriesCropped;     // the photo's crop is there under the current suffix
  const char* SeriesNoPrevious;  // a step back found no photo before
  const char* SeriesNoNext;      // a step on found no photo after
  // The photo's shortcut menu; "\t" puts the keys at the right.
  const char* MenuPrevious;
  const char* MenuNext;
  const char* MenuFirst;
  const char* MenuLast;
  const char* MenuSaveAndNext;
  const char* MenuSaveAs;
  const char* MenuUndo;
  const char* MenuRedo;
  const char* MenuFrameTravels;
  // A save would replace a file this run did not write from this photo: {file} its name,
  // {copy} the name a copy kept beside it gets.
  const char* ReplaceQuestion;

  // The batch window: many photos cropped at one size, and the main window's button to it.
  const char* btnBatch;  // the main window's button that opens the batch window
  const char* btnBatchHint;
  const char* BatchCaption;
  const char* BatchPhotos;  // the list's title; {count}: how many photos it holds
  const char* BatchAddPhotos;
  const char* BatchAddFolder;
  const char* BatchRemove;
  const char* BatchAddFolderTitle;  // the folder chooser's title when a folder's photos are added
  const char* BatchSize;            // the size: the main window's options, or a template
  const char* BatchSizeMain;
  const char* BatchSizeTemplate;
  const char* BatchFrame;  // the frame on each photo
  const char* BatchFrameCentred;
  const char* BatchFrameRelative;  // the main window's frame at the same relative place
  const char* BatchWhere;          // where the crops go
  const char* BatchBeside;
  const char* BatchInFolder;
  const char* BatchChooseFolder;
  const char*
      BatchOutputFolderTitle;  // the folder chooser's title when the crops' folder is chosen
  const char* BatchExisting;   // what is done where a file of the crop's name exists
  const char* BatchNumbered;
  const char* BatchReplace;
  const char* BatchSkip;
  const char* BatchStart;
  const char* BatchCancel;
  const char* BatchClose;
  const char* BatchOpenFolder;
  const char* BatchProgress;  // {done} of {count} photos
  const char* BatchTimeLeft;  // after the progress; {time}: m:ss or h:mm:ss
  const char* BatchCancelling;
  const char* BatchNoPhotos;  // Start with an empty list
  const char* BatchNoOutputFolder;
  const char* BatchNoTemplate;
  const char* BatchNoFrame;   // the main window's frame was asked for, and it has none now
  const char* BatchEmptyBox;  // {box}: the main window's box that holds no number
  const char* BatchBusy;      // photos dropped while a batch runs are not added

  // What the user is told when an update fails, by the download or by the hand-off.
  const char* UpdateDownloadFailed;
  const char* UpdateNotVerified;
  const char* UpdateNotNewer;
  const char* UpdateCannotUnpack;
  const char* UpdateCannotStart;
  const char* UpdateNotReplaced;
  const char* UpdateOldStillRunning;

  // The status bar's readout of the frame; "{name}" marks where a number goes.
  const char* ReadoutFrame;     // {x}, {y}: its top left photo pixel; {w}, {h}: its size
  const char* ReadoutOutput;    // {w}, {h}: the saved size in pixels; {scale}: saved ÷ framed, %
  const char* ReadoutPpi;       // {ppi}: the frame's pixels per inch of the requested size
  const char* ReadoutEnlarged;  // the save has to make up pixels the frame does not have

  // Said at the first change of the template list when the settings file holds more
  // templates than a start reads: the others stay in the file.
  const char* TemplatesBeyondListKept;
  // The About group's line in a build without the maker's update key.
  const char* lUpdatesOff;
  // The hand-off could not replace the program another running instance of it holds.
  const char* UpdateNotReplacedInUse;

  // The lossless crop and what a crop keeps of the photo's metadata.
  const char* chbLossless;
  const char* lMetadata;
  const char* MetadataAll;  // the metadata box's choices, short
  const char* MetadataNoPlace;
  const char* MetadataMinimal;
  const char* MetadataAllHint;  // the same, in full, for the box's hint
  const char* MetadataNoPlaceHint;
  const char* MetadataMinimalHint;
  const char* ReadoutLossless;   // {w} x {h}: the block grid's steps in pixels
  const char* LosslessRefused;   // the transform will not take the photo; nothing written
  const char* PhotoFileChanged;  // the file is no longer the photo on screen; nothing written

  // Composing with numbers and guides.
  const char* sbSwapHint;          // the button that swaps the width and height boxes
  const char* FrameDialogCaption;  // the frame typed in numbers
  const char* FrameDialogExplain;
  const char* FrameLeft;
  const char* FrameTop;
  const char* FrameOk;
  const char* FrameCancel;
  const char* MenuTypedFrame;  // the photo's shortcut menu: the same dialog
  const char* MenuGuides;      // {guide}: the guide now drawn; a click shows the next
  const char* GuideNone;
  const char* GuideThirds;
  const char* GuideGolden;
  const char* GuideDiagonals;
  const char* GuideCentre;
  const char* DeleteTemplateQuestion;  // {name}: the template's name
  const char* cbLanguageHint;
  // The names of the ready templates of a first start (the list adds each one's size).
  const char* ReadyPrint;     // a print, in centimetres
  const char* ReadyPassport;  // the passport photo, 35 × 45 mm
  const char* ReadyScreen;    // 1920 × 1080 px
  const char* ReadyPortrait;  // 1080 × 1350 px
  const char* ReadySquare;    // 1080 × 1080 px
  const char* ReadyRatio;     // a proportion, cut without scaling

  // A batch's result, a line per photo ({photo}: the photo's file name, {file}: the crop's
  // path), and its summary.
  const char* BatchSaved;
  const char* BatchSkipped;  // a file of the crop's name is there, and is kept
  const char* BatchCancelled;
  const char* BatchFailed;   // {reason}: why, as the window's messages say it
  const char* BatchSummary;  // {saved}, {failed}, {skipped}: how many

  // Quarter turns and flips: the photo's shortcut menu ("\t" puts the keys at the right),
  // and the message when there is no memory for the turned photo.
  const char* MenuTurnLeft;
  const char* MenuTurnRight;
  const char* MenuFlipHorizontal;
  const char* MenuFlipVertical;
  const char* TurnNoMemory;
  // Straightening: the dialog the angle is typed in, its menu entry, and the readout's note
  // ({angle}: in degrees).
  const char* StraightenCaption;
  const char* StraightenExplain;
  const char* MenuStraighten;
  const char* ReadoutStraightened;
};

extern const InterfaceTexts kRussianTexts;
extern const InterfaceTexts kEnglishTexts;

// Exactly "ru" is Russian; every other code, "RU" and "ru-RU" included, is English.
const InterfaceTexts& TextsFor(const std::string& uiLanguage);

}  // namespace framix::i18n
