#pragma once

#include <string>

#include "i18n/lang_texts.h"
#include "image/jpeg_decoder.h"

namespace framix {

// What the user reads when a photo is not opened, or fails while it decodes: the file's name
// and what is wrong with it, in the interface language.
std::string OpenFailedText(const OpenTexts& texts, const std::string& fileName,
                           const image::JpegError& error);

}  // namespace framix
