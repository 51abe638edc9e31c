/*
 * Holds every English text of the interface in one InterfaceTexts value, filled by designated
 * initializers. Texts that take values mark them as "{name}", the form that FillText replaces, so
 * a name here must stay as the code filling it spells it. Menu texts put a tab before their
 * shortcut, the form Win32 menus show at the right edge. Both Hide flags are set to true, though
 * the link and the feedback button they go with still have texts.
 */
#include "i18n/interface_texts.h"

namespace framix::i18n {

// Designated initializers must name the fields in the order InterfaceTexts declares them, so a new
// text goes in its declared place or the file does not compile. The limits the texts state, such
// as 255 and 64 characters, 10000 templates, 65500 pixels and 1 GiB, are plain literals, so a
// change to any of those limits needs the matching string changed by hand.
const InterfaceTexts kEnglishTexts = {
    .ApplicationTitle = "Qvx Framix",
    .ErrorSaving = "Error saving",
    .OpenWithVerb = "Framix",
    .SavedWithName = "Saved with name",
    .btnOpen = "Open Photo",
    .gbOptions = "Cropping options",
    .chbSaveProporsion = "Constrain proportion",
    .chbWithoutScaling = "Without scaling",
    .lbWidth = "Width",
    .lbHeight = "Height",
    .rbPixels = "pixels",
    .rbInchs = "Inches",
    .rbCentimetre = "Cm",
    .lDPI = "DPI",
    .lbTemplateName = "Template name",
    .Edit1 = "Template #0",
    .gbTemplates = "Templates",
    .SpeedButton2Hint = "Add in templates",
    .SpeedButton1Hint = "Remove from templates",
    .SpeedButton3Hint = "Save changes in template",
    .lbCompressionQuality = "Compression Quality (JPEG)",
    .lSuffix = "File name suffix",
    .lSuffixHint = "Suffix in the name of the output file",
    .btnSave = "Save croped photo",
    .gbAbout = "About",
    .lAboutNameL = "Name:",
    .lAboutNameR = "Qvx Framix",
    .lAboutVerL = "Version:",
    .lAboutDevL = "Developer:",
    .lAboutLink = "Go to the \"Qvx Framix\" webpage",
    .HideAboutLink = true,
    .btnFeedback = "Feedback",
    .HideFeedback = true,
    .lNewVer = "New version is available. Update.",
    .sbPrevHint = "The photo before in the folder (PgUp)",
    .sbNextHint = "The next photo in the folder (PgDn)",
    .btnSaveHint = "Ctrl+S; Ctrl+Enter saves and opens the next photo in the folder",

    .lDialogText = "Found new version. Download and update now?",
    .DialogCaption = "Updating",
    .CheckBox1 = "Do not show this message again",
    .btnYes = "Yes",
    .btnNo = "No",

    .NoFrame = "Draw a frame on the photo first.",
    .SizeTooLarge = "A photo of this size cannot be saved: the size is zero or too large.",
    .CounterNotKept =
        "The photo was saved, but the count of saved photos could not be written to the settings "
        "file.",
    .FieldNeedsNumber = "The \"{field}\" box must hold a number.",
    .SuffixNotAllowed =
        "The file name suffix cannot contain any of the characters \\ / : * ? \" < > |",
    .TemplateTextTooLong =
        "A template name can have at most 255 characters, a suffix at most 64 characters.",
    .TooManyTemplates = "There are 10000 templates already: no more can be added.",

    .OpenFailed = "\"{file}\" cannot be opened: {reason}",
    .FileCannotBeRead = "the file is gone, in use by another program or not readable.",
    .FileNotJpeg = "it is not a JPEG photo.",
    .FileEmpty = "the file is empty.",
    .FileDamaged = "the JPEG file is damaged.",
    .FileSampleBits = "its samples have {bits} bits; only photos of 8 bits can be opened.",
    .FileCoding = "it is stored with lossless or hierarchical coding, which is not supported.",
    .FileHeightAfterData =
        "its height is given after its picture (a DNL marker), which is not supported.",
    .FileSideTooLong = "it is more than 65500 pixels wide or high.",
    .FileComponents =
        "it has {n} colour components; only grey, colour and CMYK photos can be opened.",
    .FileTooManyScans = "it has more than {n} scans.",
    .FileTooManyPixels = "it has {w} × {h} pixels; at most {max} megapixels can be opened.",
    .FileOutOfMemory = "there is not enough memory for its {w} × {h} pixels.",
    .FileTooLarge = "the file is larger than any photo can be (1 GiB).",
    .PhotoIncomplete = "The file ends early: the rest of the photo is grey.",

    .SaveReadOnly = "\"{file}\" is read-only.",
    .SaveIsFolder = "a folder named \"{file}\" is in the way.",
    .SaveInUse = "\"{file}\" is open in another program.",
    .SaveNoAccess = "the folder \"{folder}\" takes no new files.",
    .SaveNoFolder = "the folder \"{folder}\" is not there.",
    .SaveDiskFull = "the disk is full.",
    .SaveNoMemory = "there is not enough memory.",

    .SeriesPlace = "{index} / {count}",
    .SeriesCropped = "{place}, cropped",
    .SeriesNoPrevious = "{place}, none before",
    .SeriesNoNext = "{place}, none after",
    .MenuPrevious = "Photo before\tPgUp",
    .MenuNext = "Next photo\tPgDn",
    .MenuFirst = "First photo\tHome",
    .MenuLast = "Last photo\tEnd",
    .MenuSaveAndNext = "Save and next\tCtrl+Enter",
    .MenuSaveAs = "Save as...\tCtrl+Shift+S",
    .MenuUndo = "Undo frame\tCtrl+Z",
    .MenuRedo = "Redo frame\tCtrl+Y",
    .MenuFrameTravels = "The frame goes on to the next photo",
    .ReplaceQuestion =
        "\"{file}\" is there already.\n\nYes: replace it.\nNo: keep both; the new crop "
        "is saved as \"{copy}\".\nCancel: save nothing.",

    // The batch window.
    .btnBatch = "Batch…",
    .btnBatchHint = "Crop many photos at once to one size",
    .BatchCaption = "Batch crop",
    .BatchPhotos = "Photos: {count}",
    .BatchAddPhotos = "Add photos…",
    .BatchAddFolder = "Add folder…",
    .BatchRemove = "Remove",
    .BatchAddFolderTitle = "Folder whose photos to add",
    .BatchSize = "Size",
    .BatchSizeMain = "Main window's options",
    .BatchSizeTemplate = "Template",
    .BatchFrame = "Frame",
    .BatchFrameCentred = "Largest, centred",
    .BatchFrameRelative = "As in the main window",
    .BatchWhere = "Where to save",
    .BatchBeside = "Beside each photo, with the suffix",
    .BatchInFolder = "To folder:",
    .BatchChooseFolder = "Choose…",
    .BatchOutputFolderTitle = "Folder for the cropped photos",
    .BatchExisting = "If the file exists:",
    .BatchNumbered = "save a numbered copy",
    .BatchReplace = "replace it",
    .BatchSkip = "skip the photo",
    .BatchStart = "Start",
    .BatchCancel = "Cancel",
    .BatchClose = "Close",
    .BatchOpenFolder = "Open the output folder",
    .BatchProgress = "{done} of {count} done",
    .BatchTimeLeft = "about {time} left",
    .BatchCancelling = "Cancelling: waiting for the photos being written…",
    .BatchNoPhotos = "Add photos to the list first.",
    .BatchNoOutputFolder = "Choose the folder for the cropped photos.",
    .BatchNoTemplate = "Choose a template.",
    .BatchNoFrame = "The main window has no frame: draw one, or choose the largest frame, centred.",
    .BatchEmptyBox = "The main window's box \"{box}\" must hold a number.",
    .BatchBusy = "A batch is running: drop the photos again once it has ended.",

    .UpdateDownloadFailed = "The update could not be downloaded. Please try again later.",
    .UpdateNotVerified =
        "The downloaded update was not installed: it is damaged, or it does not carry the "
        "signature of the maker of Framix.",
    .UpdateNotNewer =
        "The downloaded update was not installed: it is not newer than the version you have.",
    .UpdateCannotUnpack = "The update could not be unpacked into the temporary folder.",
    .UpdateCannotStart = "The new version could not be started.",
    .UpdateNotReplaced =
        "The update could not be completed: the installed program could not be replaced. "
        "Framix has been started in its earlier version.",
    .UpdateOldStillRunning =
        "The update could not be completed: the running Framix did not close. Close it and "
        "try the update again.",
    .ReadoutFrame = "Frame {x}, {y}, {w} × {h}",
    .ReadoutOutput = "→ saved {w} × {h} px, {scale}%",
    .ReadoutPpi = "{ppi} ppi",
    .ReadoutEnlarged = "(!) enlarged: the frame has fewer pixels",

    .TemplatesBeyondListKept =
        "The settings file holds more templates than the 10000 in the list. The others are "
        "kept in the file as they are.",
    .lUpdatesOff = "Updates are off in this build",
    .UpdateNotReplacedInUse =
        "The update could not be completed: another Framix started from the same folder holds "
        "the program. Close it and try the update again.",

    // The lossless crop and what a crop keeps of the photo's metadata.
    .chbLossless = "Lossless",
    .lMetadata = "Metadata",
    .MetadataAll = "All",
    .MetadataNoPlace = "No GPS, serials",
    .MetadataMinimal = "Minimum",
    .MetadataAllHint =
        "The crop keeps all the photo's metadata, the GPS position and serial numbers too",
    .MetadataNoPlaceHint =
        "The crop keeps the photo's metadata but for where it was taken (GPS) and the serial "
        "numbers of camera and lens",
    .MetadataMinimalHint =
        "The crop keeps only the colour profile, the orientation and the resolution",
    .ReadoutLossless = "lossless, blocks of {w} × {h}",
    .LosslessRefused =
        "This photo cannot be cropped without loss. Nothing was saved; turn off \"Lossless\" to "
        "save it re-encoded.",
    .PhotoFileChanged =
        "The photo's file has changed since it was opened. Nothing was saved; open the photo "
        "again.",
    // Composing with numbers and guides.
    .sbSwapHint = "Swap the width and the height (X)",
    .FrameDialogCaption = "Frame",
    .FrameDialogExplain = "The frame in the photo's pixels",
    .FrameLeft = "Left",
    .FrameTop = "Top",
    .FrameOk = "OK",
    .FrameCancel = "Cancel",
    .MenuTypedFrame = "Frame in numbers…\tCtrl+E",
    .MenuGuides = "Guides: {guide}\tG",
    .GuideNone = "none",
    .GuideThirds = "rule of thirds",
    .GuideGolden = "golden ratio",
    .GuideDiagonals = "diagonals",
    .GuideCentre = "centre cross",
    .DeleteTemplateQuestion = "Delete the template “{name}”?",
    .cbLanguageHint = "Interface language",
    .ReadyPrint = "Print",
    .ReadyPassport = "Passport 35 × 45 mm",
    .ReadyScreen = "Screen",
    .ReadyPortrait = "Social, portrait",
    .ReadySquare = "Social, square",
    .ReadyRatio = "Without scaling",
    .BatchSaved = "{photo}: saved as \"{file}\"",
    .BatchSkipped = "{photo}: skipped, \"{file}\" is already there",
    .BatchCancelled = "{photo}: cancelled",
    .BatchFailed = "{photo}: {reason}",
    .BatchSummary = "Saved: {saved}. Failed: {failed}. Skipped: {skipped}.",
    .MenuTurnLeft = "Turn left\tCtrl+L",
    .MenuTurnRight = "Turn right\tCtrl+R",
    .MenuFlipHorizontal = "Flip left to right\tCtrl+Shift+H",
    .MenuFlipVertical = "Flip upside down\tCtrl+Shift+V",
    .TurnNoMemory = "There is not enough memory to turn the photo.",
    .StraightenCaption = "Straighten",
    .StraightenExplain = "Turn the photo by, in degrees (-45 to 45; clockwise above zero):",
    .MenuStraighten = "Straighten…\tCtrl+T",
    .ReadoutStraightened = "turned {angle}°",
};

}  // namespace framix::i18n
