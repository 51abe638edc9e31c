#pragma once

#include <exception>
#include <string>

#include "i18n/interface_texts.h"
#include "i18n/lang_texts.h"
#include "image/jpeg_decoder.h"

namespace framix {

// The texts of one interface language that say why an open or a save failed.
OpenTexts OpenTextsFor(const i18n::InterfaceTexts& t);
SaveFailureTexts SaveFailureTextsFor(const i18n::InterfaceTexts& t);

// What the user reads when a photo is not opened, or fails while it decodes: the file's name
// and what is wrong with it, in the interface language.
std::string OpenFailedText(const OpenTexts& texts, const std::string& fileName,
                           const image::JpegError& error);

// What the user reads when a save to path failed with error: errorSaving, then why (the
// file, its folder, the disk or memory) in the interface language, or the system's words.
std::string SaveFailedText(const SaveFailureTexts& texts, const std::string& errorSaving,
                           const std::exception& error, const std::string& path);

}  // namespace framix
