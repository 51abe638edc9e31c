#include "app/main_window.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "app/batch_window.h"
#include "app/open_messages.h"
#include "format/ascii_case.h"
#include "format/fill_text.h"
#include "format/number_format.h"
#include "format/utf16_length.h"
#include "i18n/interface_texts.h"
#include "output/output_path.h"
#include "settings/settings_keys.h"
#include "settings/template_line.h"
#include "settings/template_list.h"
#include "templates/ready_templates.h"
#include "templates/template_options.h"
#include "templates/template_text.h"
#include "templates/unit_code.h"
#include "ui/application.h"

// The settings file, the crop templates and the interface language of the main window.

namespace framix {

namespace keys = settings::keys;
namespace {

constexpr std::string_view kSizeKey = "Size";

// N of a key "Size<N>" as the list's keys are written (any letter case, no leading zero).
std::optional<int32_t> TemplateKeyNumber(std::string_view key) {
  if (key.size() <= kSizeKey.size() ||
      !format::SameTextAscii(key.substr(0, kSizeKey.size()), kSizeKey))
    return std::nullopt;
  const std::string_view digits = key.substr(kSizeKey.size());
  if (digits.front() == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return format::ParseInteger(digits);
}

// What a crop keeps of the photo's metadata when the file says nothing usable.
constexpr int32_t kDefaultMetadataChoice = 1;

// The interface languages of the language box, in its order.
constexpr const char* kLanguages[] = {"ru", "en"};

}  // namespace

void TfmQvFramix::LoadSettings() {
  InfoSettings.Croped = Settings.ReadInteger(keys::kInfo, keys::kCroped, 0);
  InfoSettings.ShowUpdateDialog = Settings.ReadBool(keys::kInfo, keys::kShowUpdateDialog, true);
  InfoSettings.SSID = Settings.ReadString(keys::kInfo, keys::kSsid, "");
  UiLanguage = Settings.ReadString(keys::kInfo, keys::kLang, "ru");
  FrameTravels = Settings.ReadBool(keys::kInfo, keys::kFrameTravels, true);
  // What a crop keeps of the photo's metadata: 0 all, 1 all but the place and the serial
  // numbers, 2 the colour profile, orientation and resolution alone; any other value, 1.
  const int32_t kept = Settings.ReadInteger(keys::kInfo, keys::kMetadata, kDefaultMetadataChoice);
  metadataChoice_ = kept >= 0 && kept <= 2 ? kept : kDefaultMetadataChoice;

  // A file without a template count has never had a list: the first start's is the
  // ready one, written only when the user changes it.
  if (Settings.ReadString(keys::kSizes, keys::kSizesCount, "").empty()) {
    TemplateList = ReadyTemplates();
    readyTemplates_ = true;
    unreadTemplateLines_.clear();
    FillTemplateBox(0);
    return;
  }
  readyTemplates_ = false;
  const int32_t count = Settings.ReadInteger(keys::kSizes, keys::kSizesCount, 0);
  const int32_t read = std::min(count, static_cast<int32_t>(kMaxTemplates));
  TemplateList = settings::ReadTemplateLines(Settings, read);
  // The lines beyond come from one reading of the section, so that a count edited to
  // billions costs no more than the lines that are there.
  unreadTemplateLines_.clear();
  if (count > read) {
    std::map<int32_t, std::string> beyond;
    for (auto& [key, value] : Settings.ReadSection(keys::kSizes)) {
      const std::optional<int32_t> n = TemplateKeyNumber(key);
      // The first line of a number counts, as for the profile functions' reading.
      if (n && *n > read && *n <= count && !value.empty()) beyond.emplace(*n, std::move(value));
    }
    for (auto& [n, line] : beyond) unreadTemplateLines_.push_back(std::move(line));
  }
  FillTemplateBox(0);
}

void TfmQvFramix::SaveSettings() {
  // The whole section is built first and replaced in one write, so a refused write
  // leaves the old templates in the file.
  platform::Profile::Lines lines;
  const size_t count = TemplateList.size() + unreadTemplateLines_.size();
  lines.reserve(count + 1);
  lines.emplace_back(keys::kSizesCount, std::to_string(count));
  for (const TMyItem& item : TemplateList) {
    lines.emplace_back(keys::TemplateKey(lines.size()), settings::FormatTemplateLine(item));
  }
  for (const std::string& line : unreadTemplateLines_) {
    lines.emplace_back(keys::TemplateKey(lines.size()), line);
  }
  readyTemplates_ = false;  // the list is the user's now, whether or not the file takes it
  Settings.WriteSection(keys::kSizes, lines);
  Settings.WriteString(keys::kInfo, keys::kLang, UiLanguage);
  if (!unreadTemplateLines_.empty() && !unreadTemplatesTold_) {
    unreadTemplatesTold_ = true;
    App().ShowMessageBox(LangTexts.TemplatesKeptText, App().Title,
                         ui::mb::Ok | ui::mb::IconInformation);
  }
}

void TfmQvFramix::ApplyLanguage() {
  using T = i18n::InterfaceTexts;
  const T& t = i18n::TextsFor(UiLanguage);
  App().Title = t.ApplicationTitle;
  LangTexts.ErrorSavingText = t.ErrorSaving;
  LangTexts.OpenWithVerbText = t.OpenWithVerb;
  LangTexts.SavedWithNameText = t.SavedWithName;

  // A control's caption and hint in the language; a hint the language lacks is not shown.
  struct ControlText {
    ui::Control* control;
    const char* T::*text;
    const char* T::*hint = nullptr;
  };
  // clang-format off
  const ControlText texts[] = {
    // control              text                       hint
    {&btnOpen,              &T::btnOpen},
    {&gbOptions,            &T::gbOptions},
    {&chbSaveProporsion,    &T::chbSaveProporsion},
    {&chbWithoutScaling,    &T::chbWithoutScaling},
    {&chbLossless,          &T::chbLossless},
    {&lMetadata,            &T::lMetadata},
    {&lbWidth,              &T::lbWidth},
    {&lbHeight,             &T::lbHeight},
    {&rbPixels,             &T::rbPixels},
    {&rbInchs,              &T::rbInchs},
    {&rbCentimetre,         &T::rbCentimetre},
    {&lDPI,                 &T::lDPI},
    {&lbTemplateName,       &T::lbTemplateName},
    {&Edit1,                &T::Edit1},
    {&gbTemplates,          &T::gbTemplates},
    {&SpeedButton2,         nullptr,                   &T::SpeedButton2Hint},
    {&SpeedButton1,         nullptr,                   &T::SpeedButton1Hint},
    {&SpeedButton3,         nullptr,                   &T::SpeedButton3Hint},
    {&lbCompressionQuality, &T::lbCompressionQuality},
    {&lSuffix,              &T::lSuffix,               &T::lSuffixHint},
    {&btnSave,              &T::btnSave,               &T::btnSaveHint},
    {&btnBatch,             &T::btnBatch,              &T::btnBatchHint},
    {&sbPrev,               nullptr,                   &T::sbPrevHint},
    {&sbNext,               nullptr,                   &T::sbNextHint},
    {&sbSwap,               nullptr,                   &T::sbSwapHint},
    {&cbLanguage,           nullptr,                   &T::cbLanguageHint},
    {&gbAbout,              &T::gbAbout},
    {&lAboutNameL,          &T::lAboutNameL},
    {&lAboutNameR,          &T::lAboutNameR},
    {&lAboutVerL,           &T::lAboutVerL},
    {&lAboutDevL,           &T::lAboutDevL},
    {&lAboutLink,           &T::lAboutLink},
    {&btnFeedback,          &T::btnFeedback},
    {&lNewVer,              &T::lNewVer},
    {&lUpdatesOff,          &T::lUpdatesOff},
  };
  // clang-format on
  for (const ControlText& c : texts) {
    if (c.text) c.control->SetText(t.*c.text);
    if (c.hint) {
      // A switch to a language without the hint takes the other language's away.
      c.control->SetShowHint(t.*c.hint != nullptr);
      c.control->SetHint(t.*c.hint ? t.*c.hint : "");
    }
  }
  // The metadata box's choices in the language, the choice kept; its hint says it in full.
  cbMetadata.SetItems({t.MetadataAll, t.MetadataNoPlace, t.MetadataMinimal});
  cbMetadata.SetItemIndex(metadataChoice_);
  LangTexts.MetadataHints[0] = t.MetadataAllHint;
  LangTexts.MetadataHints[1] = t.MetadataNoPlaceHint;
  LangTexts.MetadataHints[2] = t.MetadataMinimalHint;
  cbMetadata.SetHint(LangTexts.MetadataHints[metadataChoice_]);
  lMetadata.SetShowHint(true);
  lMetadata.SetHint(LangTexts.MetadataHints[metadataChoice_]);
  LangTexts.ReadoutLosslessText = t.ReadoutLossless;
  LangTexts.LosslessRefusedText = t.LosslessRefused;
  LangTexts.PhotoFileChangedText = t.PhotoFileChanged;
  LangTexts.DeleteTemplateText = t.DeleteTemplateQuestion;
  LangTexts.GuideMenuText = t.MenuGuides;
  LangTexts.TypedFrameMenuText = t.MenuTypedFrame;
  LangTexts.TurnLeftMenuText = t.MenuTurnLeft;
  LangTexts.TurnRightMenuText = t.MenuTurnRight;
  LangTexts.FlipHorizontalMenuText = t.MenuFlipHorizontal;
  LangTexts.FlipVerticalMenuText = t.MenuFlipVertical;
  LangTexts.TurnNoMemoryText = t.TurnNoMemory;
  LangTexts.StraightenMenuText = t.MenuStraighten;
  LangTexts.StraightenedText = t.ReadoutStraightened;
  const char* const guides[] = {t.GuideNone, t.GuideThirds, t.GuideGolden, t.GuideDiagonals,
                                t.GuideCentre};
  std::copy(std::begin(guides), std::end(guides), std::begin(LangTexts.GuideNames));
  cbLanguage.SetItemIndex(UiLanguage == kLanguages[0] ? 0 : 1);
  lAboutLink.SetVisible(!t.HideAboutLink);
  if (t.HideFeedback) btnFeedback.SetVisible(false);

  LangTexts.NoFrameText = t.NoFrame;
  LangTexts.SizeTooLargeText = t.SizeTooLarge;
  LangTexts.CounterNotKeptText = t.CounterNotKept;
  LangTexts.FieldNeedsNumberText = t.FieldNeedsNumber;
  LangTexts.SuffixNotAllowedText = t.SuffixNotAllowed;
  LangTexts.TemplateTextTooLongText = t.TemplateTextTooLong;
  LangTexts.TooManyTemplatesText = t.TooManyTemplates;
  LangTexts.TemplatesKeptText = t.TemplatesBeyondListKept;
  LangTexts.Readout = {t.ReadoutFrame, t.ReadoutOutput, t.ReadoutPpi, t.ReadoutEnlarged};
  LangTexts.Open = OpenTextsFor(t);
  LangTexts.Series = {t.SeriesPlace,      t.SeriesCropped,  t.SeriesNoPrevious, t.SeriesNoNext,
                      t.MenuPrevious,     t.MenuNext,       t.MenuFirst,        t.MenuLast,
                      t.MenuSaveAndNext,  t.MenuSaveAs,     t.MenuUndo,         t.MenuRedo,
                      t.MenuFrameTravels, t.ReplaceQuestion};
  LangTexts.SaveFailure = SaveFailureTextsFor(t);
}

void TfmQvFramix::cbLanguageChange() {
  const int index = cbLanguage.ItemIndex();
  if (index < 0 || index > 1 || UiLanguage == kLanguages[index]) return;
  // A template name the user typed stays; the language's own placeholder is replaced.
  const bool ownName = Edit1.Text() != i18n::TextsFor(UiLanguage).Edit1;
  const std::string name = Edit1.Text();
  UiLanguage = kLanguages[index];
  ApplyLanguage();
  if (ownName) Edit1.SetText(name);
  if (readyTemplates_) {
    TemplateList = ReadyTemplates();
    FillTemplateBox(ComboBox1.ItemIndex());
  }
  ShowFrameReadout();
  ShowSeriesPlace();
  // The batch window speaks the new language from its next opening, its photos kept; one
  // that runs a batch keeps its language until then.
  if (batchWindow_ && !batchWindow_->Running()) {
    const std::vector<std::string> photos = batchWindow_->Photos();
    const bool shown = batchWindow_->Visible();
    batchWindow_.reset();
    if (shown)
      OpenBatch(photos);
    else
      BatchWindowMade().AddPhotos(photos);
  }
  // The choice holds from now on; a refused write goes to the error box.
  Settings.WriteString(keys::kInfo, keys::kLang, UiLanguage);
}

TTemplateList TfmQvFramix::ReadyTemplates() const {
  return templates::ReadyTemplates(i18n::TextsFor(UiLanguage));
}

void TfmQvFramix::LoadLastOptions() {
  const std::optional<TMyItem> last =
      settings::ParseTemplateLine(Settings.ReadString(keys::kOptions, keys::kLastOptions, ""));
  if (last) {
    settingOptions_ = true;
    ShowOptions(templates::OptionsOf(*last));
    // Without scaling the line's unit says only that: the unit buttons are kept apart.
    const std::string unit = Settings.ReadString(keys::kOptions, keys::kUnit, "");
    if (const auto u = templates::UnitOfCode(unit)) UnitButton(*u).SetChecked(true);
    settingOptions_ = false;
    unitShown_ = CheckedUnit();
    converted_.reset();
    // The template chosen at the close is shown chosen; its values are not applied again
    // over the boxes the user may have changed since.
    const int32_t chosen = Settings.ReadInteger(keys::kOptions, keys::kTemplate, 0);
    if (chosen > 0 && chosen <= static_cast<int32_t>(TemplateList.size()))
      ComboBox1.SetItemIndex(chosen);
  }
  const int32_t guides = Settings.ReadInteger(keys::kOptions, keys::kGuides, 0);
  if (guides >= 0 && guides <= static_cast<int32_t>(view::Guide::Centre))
    Guides = static_cast<view::Guide>(guides);
}

void TfmQvFramix::SaveLastOptions() {
  // Boxes without a number keep the options of the close before.
  std::string line = Settings.ReadString(keys::kOptions, keys::kLastOptions, "");
  if (output::FirstEmptyBox(CurrentSaveOptions(), output::NumbersFor::Template) ==
      output::EmptyBox::None) {
    if (const auto item = templates::TemplateOf(ReadOptions(), "px"))
      line = settings::FormatTemplateLine(*item);
  }
  platform::Profile::Lines lines;
  if (!line.empty()) lines.emplace_back(keys::kLastOptions, line);
  lines.emplace_back(keys::kUnit, templates::UnitCode(CheckedUnit()));
  lines.emplace_back(keys::kTemplate, std::to_string(std::max(0, ComboBox1.ItemIndex())));
  lines.emplace_back(keys::kGuides, std::to_string(static_cast<int>(Guides)));
  Settings.WriteSection(keys::kOptions, lines);
}

void TfmQvFramix::cbMetadataChange() {
  metadataChoice_ = std::clamp(cbMetadata.ItemIndex(), 0, 2);
  cbMetadata.SetHint(LangTexts.MetadataHints[metadataChoice_]);
  lMetadata.SetHint(LangTexts.MetadataHints[metadataChoice_]);
  Settings.WriteInteger(keys::kInfo, keys::kMetadata, metadataChoice_);
}

void TfmQvFramix::FillTemplateBox(int index) {
  ComboBox1.SetItems(templates::TemplateBoxEntries(TemplateList));
  ComboBox1.SetItemIndex(index);
  if (batchWindow_) batchWindow_->MainTemplatesChanged();
}

templates::TemplateOptions TfmQvFramix::ReadOptions() const {
  templates::TemplateOptions o;
  o.Width = neWidth.Value();
  o.Height = neHeight.Value();
  o.Dpi = neDPI.Value();
  o.Quality = seCompressionQuality.Number();
  o.KeepProportions = chbSaveProporsion.Checked();
  o.WithoutScaling = chbWithoutScaling.Checked();
  if (rbPixels.Checked())
    o.Unit = SizeUnit::Pixels;
  else if (rbInchs.Checked())
    o.Unit = SizeUnit::Inches;
  else if (rbCentimetre.Checked())
    o.Unit = SizeUnit::Centimetres;
  o.Suffix = eSufix.Text();
  o.Name = Edit1.Text();
  return o;
}

void TfmQvFramix::ShowOptions(const templates::TemplateOptions& o) {
  chbSaveProporsion.SetChecked(o.KeepProportions);
  neWidth.SetValue(o.Width);
  neHeight.SetValue(o.Height);
  if (o.Quality) seCompressionQuality.SetValue(*o.Quality);
  eSufix.SetText(o.Suffix);
  Edit1.SetText(o.Name);
  chbWithoutScaling.SetChecked(o.WithoutScaling);
  if (o.Unit) UnitButton(*o.Unit).SetChecked(true);
  neDPI.SetValue(o.Dpi);
}

std::optional<TMyItem> TfmQvFramix::TemplateFromOptions(const std::string& unitWhenNone) {
  if (const ui::Label* field =
          BoxLabel(output::FirstEmptyBox(CurrentSaveOptions(), output::NumbersFor::Template))) {
    TellFieldNeedsNumber(*field);
    return std::nullopt;
  }
  auto item = templates::TemplateOf(ReadOptions(), unitWhenNone);
  if (!item) return std::nullopt;
  const std::string* refusal = nullptr;
  if (!output::SuffixFitsFileName(item->Suffix)) {
    // It could never be saved under, and a "|" would move text into the name at the next start.
    refusal = &LangTexts.SuffixNotAllowedText;
  } else if (format::Utf16Length(item->Name) > kMaxTemplateNameLength ||
             format::Utf16Length(item->Suffix) > kMaxSuffixLength) {
    refusal = &LangTexts.TemplateTextTooLongText;
  }
  if (!refusal) return item;
  App().ShowMessageBox(*refusal, App().Title, ui::mb::Ok | ui::mb::IconWarning);
  return std::nullopt;
}

void TfmQvFramix::ComboBox1Change() {
  const int k = ComboBox1.ItemIndex();
  if (k <= 0 || k > static_cast<int>(TemplateList.size())) return;  // "Custom" keeps the controls
  // A copy: a click handler the apply runs must not see the list entry change under it.
  const TMyItem item = TemplateList[static_cast<size_t>(k - 1)];
  // The template's numbers are in its own unit: nothing converts.
  settingOptions_ = true;
  ShowOptions(templates::OptionsOf(item));
  settingOptions_ = false;
  unitShown_ = CheckedUnit();
  converted_.reset();
}

void TfmQvFramix::SpeedButton2Click() {
  if (TemplateList.size() >= kMaxTemplates) {
    // The next start would read no more than this many.
    App().ShowMessageBox(LangTexts.TooManyTemplatesText, App().Title,
                         ui::mb::Ok | ui::mb::IconWarning);
    return;
  }
  auto item = TemplateFromOptions("");
  if (!item) return;
  TemplateList.push_back(std::move(*item));
  FillTemplateBox(static_cast<int>(TemplateList.size()));
  SaveSettings();
}

void TfmQvFramix::SpeedButton1Click() {
  const int k = ComboBox1.ItemIndex();
  if (k <= 0 || k > static_cast<int>(TemplateList.size())) return;
  const std::string question = format::FillText(
      LangTexts.DeleteTemplateText, {{"name", TemplateList[static_cast<size_t>(k - 1)].Name}});
  if (App().ShowMessageBox(question, App().Title, ui::mb::YesNo | ui::mb::IconQuestion) !=
      ui::mrYes)
    return;
  TemplateList.erase(TemplateList.begin() + (k - 1));
  FillTemplateBox(0);
  SaveSettings();
}

void TfmQvFramix::SpeedButton3Click() {
  const int k = ComboBox1.ItemIndex();
  if (k <= 0 || k > static_cast<int>(TemplateList.size())) return;
  TMyItem& item = TemplateList[static_cast<size_t>(k - 1)];
  auto updated = TemplateFromOptions(item.UnitCode);
  if (!updated) return;
  item = std::move(*updated);
  ComboBox1.SetItem(k, templates::TemplateEntryText(item));
  if (batchWindow_) batchWindow_->MainTemplatesChanged();
  SaveSettings();
}

}  // namespace framix
