#pragma once

#include "i18n/interface_texts.h"
#include "templates/template_item.h"

namespace framix::templates {

// The templates of a first start, named in the interface language: prints, the passport
// photo, screen and social sizes, and proportions cut without scaling.
TTemplateList ReadyTemplates(const i18n::InterfaceTexts& t);

}  // namespace framix::templates
