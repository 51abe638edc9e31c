#include "i18n/interface_texts.h"

namespace framix::i18n {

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
};

}  // namespace framix::i18n
