/*
 * Builds the ready templates from a fixed table, named by interface texts, in table order, every
 * one keeping proportions.
 */
#include "templates/ready_templates.h"

namespace framix::templates {

TTemplateList ReadyTemplates(const i18n::InterfaceTexts& t) {
  // Per template: cm entries for prints and the passport photo at 600 DPI, px entries for screens,
  // and "au" entries whose width and height are only a proportion.
  struct Ready {
    const char* name;
    double width, height;
    const char* unit;
    int32_t dpi;
    uint8_t quality;
    const char* suffix;
  } const ready[] = {
      {t.ReadyPrint, 10, 15, "cm", 300, 95, "_10x15"},
      {t.ReadyPrint, 13, 18, "cm", 300, 95, "_13x18"},
      {t.ReadyPrint, 15, 21, "cm", 300, 95, "_15x21"},
      {t.ReadyPrint, 20, 30, "cm", 300, 95, "_20x30"},
      {t.ReadyPassport, 3.5, 4.5, "cm", 600, 95, "_35x45"},
      {t.ReadyScreen, 1920, 1080, "px", 300, 90, "_1920x1080"},
      {t.ReadyPortrait, 1080, 1350, "px", 300, 90, "_1080x1350"},
      {t.ReadySquare, 1080, 1080, "px", 300, 90, "_1080x1080"},
      {t.ReadyRatio, 1, 1, "au", 300, 90, "_1x1"},
      {t.ReadyRatio, 4, 5, "au", 300, 90, "_4x5"},
      {t.ReadyRatio, 2, 3, "au", 300, 90, "_2x3"},
      {t.ReadyRatio, 16, 9, "au", 300, 90, "_16x9"},
  };
  TTemplateList list;
  // The table's fields are copied into a TMyItem one for one, with KeepProportions fixed to true.
  for (const Ready& r : ready) {
    list.push_back({.Width = r.width,
                    .Height = r.height,
                    .KeepProportions = true,
                    .Quality = r.quality,
                    .Suffix = r.suffix,
                    .Name = r.name,
                    .UnitCode = r.unit,
                    .Dpi = r.dpi});
  }
  return list;
}

}  // namespace framix::templates
