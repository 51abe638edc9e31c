/*
 * Turns FramixBatch's arguments into one batch of crops, runs it and prints a line per photo and a
 * summary. Parse reads the options and checks how they combine, throwing BadArguments for anything
 * that does not make a batch. RunBatchCommand then merges in a template from the settings file if
 * one is named, and expands folders into their photos. It runs batch::BatchRun with a callback
 * that counts and prints each result. Every BadArguments from parsing or from the template lookup
 * ends in the usage text on err and exit code 2.
 */
#include "app/batch_command.h"

#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "app/batch_texts.h"
#include "app/file_path.h"
#include "app/photo_series.h"
#include "batch/batch_run.h"
#include "format/number_format.h"
#include "output/output_path.h"
#include "platform/folder.h"
#include "settings/settings_file.h"
#include "settings/template_list.h"
#include "templates/ready_templates.h"
#include "templates/template_save.h"
#include "templates/template_text.h"

namespace framix {
namespace {

// The exit codes the usage text promises: 0 when every photo was saved or skipped, 1 when any
// failed, 2 when the arguments were refused before anything ran.
constexpr int kAllSaved = 0, kSomeFailed = 1, kBadArguments = 2;

// Arguments that do not make a batch: why, for the usage error.
struct BadArguments {
  // Printed after "FramixBatch: " and before the usage text; it may span several lines, as
  // FindTemplate's list of same-named templates does.
  std::string why;
};

// Numbers as a script writes them, with a point, whatever the machine's separator.
double Number(std::string_view text, std::string_view option) {
  const std::optional<double> n = format::ParseNumber(text, '.');
  // Written as !(n > 0) so that zero, negatives and anything that compares false, such as a NaN,
  // are all refused.
  if (!n || !(*n > 0)) throw BadArguments{std::string(option) + " takes a positive number"};
  return *n;
}

// "AxB" (or "A,B"): two positive numbers.
std::pair<double, double> Pair(std::string_view text, std::string_view option) {
  // The cut is at the first 'x' or ',', so decimals must use a point: "13.5x18" gives 13.5 and 18.
  const size_t cut = text.find_first_of("x,");
  if (cut == std::string_view::npos)
    throw BadArguments{std::string(option) + " takes two numbers, as 1920x1080"};
  return {Number(text.substr(0, cut), option), Number(text.substr(cut + 1), option)};
}

struct Command {
  std::vector<std::string> inputs;
  batch::BatchOptions options;
  std::optional<std::string> templateName, settingsPath;
  // Given beside a template, these win over its own.
  bool qualityGiven = false, suffixGiven = false;
  // Set by --help, which makes Parse return before its checks on how options combine, so help
  // prints even without a size. An unknown option or a missing value still throws during the loop.
  bool helped = false;
  std::string language = "en";
};

Command Parse(const std::vector<std::string>& args) {
  Command c;
  output::SaveOptions& save = c.options.save;
  // The defaults the usage text names, quality 85 and 300 DPI; a template later replaces both
  // unless --quality is given.
  save.quality = 85;
  save.size.Dpi = 300;
  std::optional<geometry::PixelRect> frame;
  std::optional<geometry::PixelSize> frameOn;
  // Record which size options were given, so that after the loop a template can be refused beside
  // them.
  bool explicitSize = false, unit = false, dpi = false;
  bool withoutScaling = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Empty arguments, a lone "-", anything not starting with '-' and everything after "--" are
    // inputs. This is how a photo whose name starts with '-' can be named.
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      c.inputs.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a == "--help" || a == "-h" || a == "/?") {
      c.helped = true;
      continue;
    }
    // Consumes the next argument as this option's value, advancing i so the loop does not read it
    // again; throws when the option is the last argument.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw BadArguments{a + " needs a value"};
      return args[++i];
    };
    if (a == "--template") {
      c.templateName = value();
    } else if (a == "--settings") {
      c.settingsPath = value();
    } else if (a == "--size") {
      const auto [w, h] = Pair(value(), a);
      save.size.Width = w;
      save.size.Height = h;
      explicitSize = true;
    } else if (a == "--unit") {
      const std::string& u = value();
      if (u == "px")
        save.size.Unit = SizeUnit::Pixels;
      else if (u == "in")
        save.size.Unit = SizeUnit::Inches;
      else if (u == "cm")
        save.size.Unit = SizeUnit::Centimetres;
      else
        throw BadArguments{"--unit is px, in or cm"};
      unit = true;
    } else if (a == "--dpi") {
      save.size.Dpi = Number(value(), a);
      dpi = true;
    } else if (a == "--quality") {
      const std::string& q = value();
      const std::optional<double> n = format::ParseNumber(q, '.');
      if (!n || *n != static_cast<int>(*n) || *n < 1 || *n > 100)
        throw BadArguments{"--quality is a whole number from 1 to 100"};
      save.quality = static_cast<int>(*n);
      c.qualityGiven = true;
    } else if (a == "--without-scaling") {
      withoutScaling = true;
    } else if (a == "--free") {
      save.size.KeepProportions = false;
    } else if (a == "--lossless") {
      c.options.lossless = true;
    } else if (a == "--metadata") {
      const std::string& m = value();
      if (m == "all")
        c.options.metadata = output::MetadataKept::All;
      else if (m == "no-place")
        c.options.metadata = output::MetadataKept::AllButPlaceAndSerials;
      else if (m == "minimal")
        c.options.metadata = output::MetadataKept::ProfileOrientationResolution;
      else
        throw BadArguments{"--metadata is all, no-place or minimal"};
    } else if (a == "--placement") {
      const std::string& p = value();
      // Only the centred placement is accepted, and it sets nothing: the default placement stays
      // unless --frame gives Relative.
      if (p != "centre" && p != "center")
        throw BadArguments{"--placement is centre (or use --frame)"};
    } else if (a == "--frame") {
      const std::string& f = value();
      int64_t n[4];
      size_t at = 0;
      // Four comma-separated parts: the first three end at a comma, the last runs to the end. A
      // missing comma gives npos and the part is refused. X and Y may be 0, width and height must
      // be at least 1, and all must be whole.
      for (int k = 0; k < 4; ++k) {
        const size_t end = k < 3 ? f.find(',', at) : f.size();
        const auto v = end == std::string::npos ? std::nullopt
                                                : format::ParseNumber(f.substr(at, end - at), '.');
        if (!v || *v < 0 || *v != static_cast<int64_t>(*v) || (k >= 2 && *v < 1))
          throw BadArguments{"--frame takes X,Y,WIDTH,HEIGHT in whole pixels"};
        n[k] = static_cast<int64_t>(*v);
        at = end + 1;
      }
      // The rect's Right and Bottom are inclusive: "10,20,100,50" gives Left 10, Top 20, Right
      // 109, Bottom 69.
      frame = geometry::PixelRect{n[0], n[1], n[0] + n[2] - 1, n[1] + n[3] - 1};
    } else if (a == "--frame-on") {
      const auto [w, h] = Pair(value(), a);
      if (w != static_cast<int>(w) || h != static_cast<int>(h) || w > 65500 || h > 65500)
        throw BadArguments{"--frame-on takes a photo's width and height in whole pixels"};
      frameOn = geometry::PixelSize{static_cast<int>(w), static_cast<int>(h)};
    } else if (a == "--suffix") {
      save.suffix = value();
      c.suffixGiven = true;
    } else if (a == "--output") {
      save.folder = WithSeparator(value());
    } else if (a == "--existing") {
      const std::string& e = value();
      if (e == "numbered")
        c.options.existing = batch::ExistingFile::NumberedCopy;
      else if (e == "replace")
        c.options.existing = batch::ExistingFile::Replace;
      else if (e == "skip")
        c.options.existing = batch::ExistingFile::Skip;
      else
        throw BadArguments{"--existing is numbered, replace or skip"};
    } else if (a == "--language") {
      c.language = value();
      if (c.language != "en" && c.language != "ru") throw BadArguments{"--language is en or ru"};
    } else {
      throw BadArguments{"unknown option " + a};
    }
  }
  if (c.helped) return c;
  // A template carries its own size, unit, DPI and scaling choice, so giving these too would be
  // ambiguous.
  if (c.templateName && (explicitSize || unit || dpi || withoutScaling))
    throw BadArguments{
        "--template gives the size: --size, --unit, --dpi and --without-scaling go without it"};
  if (!c.templateName && !explicitSize) throw BadArguments{"say the size: --size or --template"};
  if (frame.has_value() != frameOn.has_value())
    throw BadArguments{"--frame and --frame-on go together"};
  if (frame) {
    // With inclusive edges, a frame at X 150 of width 50 on a 200-wide photo has Right 199 and
    // passes; width 51 gives Right 200 and is refused.
    if (frame->Right >= frameOn->Width || frame->Bottom >= frameOn->Height)
      throw BadArguments{"--frame lies outside the photo --frame-on gives"};
    c.options.placement = batch::Placement::Relative;
    c.options.frame = *frame;
    c.options.framePhoto = *frameOn;
  }
  save.size.WithoutScaling = withoutScaling;
  // With a template this check waits until the template is read, in RunBatchCommand, since it
  // decides whether scaling is off.
  if (c.options.lossless && !withoutScaling && !c.templateName)
    throw BadArguments{"--lossless goes with --without-scaling"};
  if (c.inputs.empty()) throw BadArguments{"name the photos or folders to crop"};
  return c;
}

// The template of the settings file's list (or the ready list of a first start) named so:
// by its name when one alone has it, else by its text in the list ("Print 13 × 18 cm").
TMyItem FindTemplate(const std::string& name, const settings::SettingsFile& file,
                     const std::string& language) {
  // The settings file's list, or the ready templates in the chosen language when ReadTemplateList
  // yields none.
  const TTemplateList list = settings::ReadTemplateList(file).value_or(
      templates::ReadyTemplates(i18n::TextsFor(language)));
  std::vector<const TMyItem*> named, listed;
  for (const TMyItem& item : list) {
    if (item.Name == name) named.push_back(&item);
    if (templates::TemplateEntryText(item) == name) listed.push_back(&item);
  }
  // A name held by exactly one template wins. Otherwise the first template whose list text equals
  // the name is used. If several share the name and no text matches, the error lists their texts
  // so the user can name one.
  if (named.size() == 1) return *named.front();
  if (listed.size() >= 1) return *listed.front();
  std::string why = named.empty() ? "no template is named \"" + name + "\" in " + file.Path()
                                  : "several templates are named \"" + name +
                                        "\": name one by its text in the list:";
  for (const TMyItem* item : named) why += "\n  " + templates::TemplateEntryText(*item);
  throw BadArguments{why};
}

// The photos the arguments name, each once: a photo as it is, a folder's photos in
// Explorer's order (less the crops made of them under the batch's suffix).
std::vector<std::string> PhotosOf(const std::vector<std::string>& inputs,
                                  const std::string& suffix) {
  std::vector<std::string> photos;
  std::set<std::string> named;
  auto add = [&](std::string path) {
    // Only the first occurrence of an exact path string is kept, so naming a photo and also its
    // folder, spelled the same way, crops it once.
    if (named.insert(path).second) photos.push_back(std::move(path));
  };
  for (const std::string& input : inputs) {
    if (platform::IsFolder(input)) {
      // The separator is added so that folder + name forms the photo's path.
      const std::string folder = WithSeparator(input);
      for (const std::string& name :
           FolderPhotos(platform::FileNamesIn(folder), suffix, platform::CompareNamesLogically))
        add(folder + name);
    } else {
      add(input);
    }
  }
  return photos;
}

}  // namespace

std::string BatchUsage() {
  return R"(Usage: FramixBatch [options] PHOTO-OR-FOLDER...

Crops every photo to one size, each to a new JPEG, as Framix saves a crop: the same
pixels, metadata and file. A folder stands for its photos (.jpg, .jpeg, .jpe, .jfif).

The size, from a template or given:
  --template NAME     a template of Framix's list, by its name or its text in the list
                      (its size, unit, DPI, quality, suffix and "without scaling")
  --settings FILE     the settings file the templates come from
                      (default: Framix.ini beside this program)
  --size WxH          the output size, as 1920x1080 or 13x18
  --unit px|in|cm     the unit of --size (default px)
  --dpi N             dots per inch, for in and cm, and written in the crop (default 300)
  --quality N         JPEG quality from 1 to 100 (default 85)
  --without-scaling   keep the frame's pixels: --size is then a proportion
  --free              with --without-scaling: no proportion, the whole photo
  --lossless          with --without-scaling: cut the photo's compressed data as it is
  --metadata all|no-place|minimal
                      what a crop keeps of the photo's metadata (default no-place: all but
                      the place and serial numbers; minimal: colour profile, orientation
                      and resolution)

The frame on each photo:
  --placement centre  the largest frame of the proportion, centred (default)
  --frame X,Y,W,H --frame-on W,H
                      the frame at X,Y of W x H pixels on a photo of the --frame-on size,
                      placed at the same relative place and size on each photo

Where:
  --suffix TEXT       added to the photo's name (default _croped)
  --output FOLDER     every crop into FOLDER (default: beside its photo)
  --existing numbered|replace|skip
                      a file of the crop's name that is there: keep it and number the
                      crop (default), replace it, or skip the photo
  --language en|ru    the language of the result lines (default en)

Prints a line per photo (the crop saved, or why not) and a summary. Exit code: 0 when
every photo was saved (or skipped), 1 when some failed, 2 for bad arguments.
)";
}

int RunBatchCommand(const std::vector<std::string>& args, platform::Profile& profile,
                    const std::string& programFolder, std::ostream& out, std::ostream& err) {
  Command c;
  try {
    // Parsing and the template merge sit in one try, so a BadArguments from either prints the
    // usage and returns 2 before any photo is touched.
    c = Parse(args);
    if (c.helped) {
      out << BatchUsage();
      return kAllSaved;
    }
    if (c.templateName) {
      const settings::SettingsFile file(profile,
                                        c.settingsPath.value_or(programFolder + "Framix.ini"));
      const TMyItem item = FindTemplate(*c.templateName, file, c.language);
      // Quality and suffix given on the command line override the template's. The output folder is
      // always the command line's, even when none was given.
      output::SaveOptions fromTemplate = templates::SaveOptionsOf(item);
      if (c.qualityGiven) fromTemplate.quality = c.options.save.quality;
      if (c.suffixGiven) fromTemplate.suffix = c.options.save.suffix;
      fromTemplate.folder = c.options.save.folder;
      c.options.save = fromTemplate;
      // The template's own without-scaling flag decides whether --lossless is allowed.
      if (c.options.lossless && !c.options.save.size.WithoutScaling)
        throw BadArguments{"--lossless goes with a template without scaling"};
    }
  } catch (const BadArguments& bad) {
    err << "FramixBatch: " << bad.why << "\n\n" << BatchUsage();
    return kBadArguments;
  }

  const BatchResultTexts texts = BatchResultTextsFor(i18n::TextsFor(c.language));
  // Folder listings drop files made under the suffix this batch saves with, so crops from an
  // earlier run are not cropped again.
  const std::vector<std::string> photos =
      PhotosOf(c.inputs, output::SuffixOrDefault(c.options.save.suffix));
  BatchCounts counts;
  std::mutex mutex;  // the workers' lines come one at a time
  batch::BatchRun run(photos, c.options);
  // The callback runs on worker threads with the photo's index into photos. The lock keeps the
  // counts and the output lines from interleaving, and endl flushes each line as it comes.
  run.Start([&](size_t index, const batch::PhotoResult& result) {
    std::lock_guard lock(mutex);
    counts.Count(result);
    out << PhotoResultText(texts, photos[index], result) << std::endl;
  });
  // The batch must be waited for before the summary, or the counts would still be growing.
  run.Wait();
  out << BatchSummaryText(texts, counts) << std::endl;
  // A skipped photo is not a failure, so a batch of saves and skips still returns 0.
  return counts.failed == 0 ? kAllSaved : kSomeFailed;
}

}  // namespace framix
