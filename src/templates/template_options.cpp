/*
 * Translates between a template and the option boxes of the main window. OptionsOf fills
 * TemplateOptions from a template, TemplateOf builds a template back from them, and
 * TemplateBoxEntries lists the templates box.
 */
#include "templates/template_options.h"

#include "format/number_format.h"
#include "templates/template_text.h"
#include "templates/unit_code.h"

namespace framix::templates {

TemplateOptions OptionsOf(const TMyItem& item) {
  TemplateOptions o;
  o.Width = item.Width;
  o.Height = item.Height;
  o.Dpi = item.Dpi;
  o.Quality = item.Quality;
  o.KeepProportions = item.KeepProportions;
  o.Suffix = item.Suffix;
  o.Name = item.Name;
  // "au" checks the pixels button; any other code that UnitOfCode does not know leaves Unit empty,
  // so the buttons stay as they are.
  o.WithoutScaling = item.UnitCode == kWithoutScalingCode;
  o.Unit = o.WithoutScaling ? SizeUnit::Pixels : UnitOfCode(item.UnitCode);
  return o;
}

std::optional<TMyItem> TemplateOf(const TemplateOptions& o, const std::string& unitWhenNone) {
  // Any box without a number returns nothing instead of a partial template.
  if (!o.Width || !o.Height || !o.Dpi || !o.Quality) return std::nullopt;
  TMyItem item;
  item.Width = *o.Width;
  item.Height = *o.Height;
  item.KeepProportions = o.KeepProportions;
  item.Quality = static_cast<uint8_t>(*o.Quality);
  item.Suffix = o.Suffix;
  item.Name = o.Name;
  if (o.WithoutScaling)
    item.UnitCode = kWithoutScalingCode;
  else
    item.UnitCode = o.Unit ? UnitCode(*o.Unit) : unitWhenNone;
  // The pixels-per-inch box may hold a fraction; it is rounded by format::Round to the whole
  // number the template stores.
  item.Dpi = static_cast<int32_t>(format::Round(*o.Dpi));
  return item;
}

std::vector<std::string> TemplateBoxEntries(const TTemplateList& list) {
  // "Custom" is entry 0, so template i of the list is entry i+1.
  std::vector<std::string> entries{"Custom"};
  entries.reserve(list.size() + 1);
  for (const TMyItem& item : list) entries.push_back(TemplateEntryText(item));
  return entries;
}

}  // namespace framix::templates
