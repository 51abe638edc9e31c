#include "templates/template_options.h"

#include <vector>

#include "format/number_format.h"
#include "templates/template_text.h"

namespace framix::templates {

void ApplyTemplate(const TMyItem& item, const TemplateOptions& c) {
  // The lock first: a frame the sizes fit on their way is then fitted only when the
  // template keeps proportions.
  c.chbSaveProporsion.SetChecked(item.KeepProportions);
  c.neWidth.SetValue(item.Width);
  c.neHeight.SetValue(item.Height);
  c.seCompressionQuality.SetValue(item.Quality);
  c.eSufix.SetText(item.Suffix);
  c.Edit1.SetText(item.Name);
  if (item.UnitCode == "au") {
    c.chbWithoutScaling.SetChecked(true);
    c.rbPixels.SetChecked(true);
  } else {
    c.chbWithoutScaling.SetChecked(false);
    if (item.UnitCode == "px")
      c.rbPixels.SetChecked(true);
    else if (item.UnitCode == "inch")
      c.rbInchs.SetChecked(true);
    else if (item.UnitCode == "cm")
      c.rbCentimetre.SetChecked(true);
  }
  c.neDPI.SetValue(item.Dpi);
}

std::optional<TMyItem> ReadTemplate(const TemplateOptions& c, const std::string& unitWhenNone) {
  const auto width = c.neWidth.Value();
  const auto height = c.neHeight.Value();
  const auto dpi = c.neDPI.Value();
  const auto quality = c.seCompressionQuality.Number();
  if (!width || !height || !dpi || !quality) return std::nullopt;
  TMyItem item;
  item.Width = *width;
  item.Height = *height;
  item.KeepProportions = c.chbSaveProporsion.Checked();
  item.Quality = static_cast<uint8_t>(*quality);
  item.Suffix = c.eSufix.Text();
  item.Name = c.Edit1.Text();
  if (c.chbWithoutScaling.Checked())
    item.UnitCode = "au";
  else if (c.rbPixels.Checked())
    item.UnitCode = "px";
  else if (c.rbInchs.Checked())
    item.UnitCode = "inch";
  else if (c.rbCentimetre.Checked())
    item.UnitCode = "cm";
  else
    item.UnitCode = unitWhenNone;
  item.Dpi = static_cast<int32_t>(format::Round(*dpi));
  return item;
}

void FillTemplateBox(ui::ComboBox& box, const TTemplateList& list, int index) {
  std::vector<std::string> entries{"Custom"};
  entries.reserve(list.size() + 1);
  for (const TMyItem& item : list) entries.push_back(TemplateEntryText(item));
  box.SetItems(std::move(entries));
  box.SetItemIndex(index);
}

}  // namespace framix::templates
