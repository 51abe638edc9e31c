#pragma once

#include <string>

#include "i18n/lang_texts.h"
#include "output/save_plan.h"

namespace framix {

// The status bar's readout of what a save of the frame as it stands would write, in the
// interface language: the frame on the photo, the size it is saved at and the scale, the
// frame's own pixels per inch for a size in inches or centimetres, and a mark when the save
// has to make up pixels. A box that holds no number leaves out what it decides; without a
// frame there is nothing to read out.
std::string FormatReadout(const output::SavePlan& plan, const ReadoutTexts& texts);

}  // namespace framix
