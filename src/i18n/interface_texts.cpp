/*
 * Picks the Russian text record for exactly "ru", otherwise English.
 */
#include "i18n/interface_texts.h"

namespace framix::i18n {

const InterfaceTexts& TextsFor(const std::string& uiLanguage) {
  return uiLanguage == "ru" ? kRussianTexts : kEnglishTexts;
}

}  // namespace framix::i18n
