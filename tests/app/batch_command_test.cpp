#include "app/batch_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/fake/fake_services.h"
#include "platform/scratch_folder.h"
#include "settings/settings_keys.h"
#include "settings/template_line.h"

namespace framix {
namespace {

using platform::testing::ScratchFolder;

struct Ran {
  int code;
  std::vector<std::string> lines;  // standard output's
  std::string err;
};

Ran Batch(const std::vector<std::string>& args, platform::Profile* profile = nullptr) {
  platform::FakeProfile none;
  std::ostringstream out, err;
  const int code = RunBatchCommand(args, profile ? *profile : none, "/program/", out, err);
  Ran run{code, {}, err.str()};
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

// The pixel size of a JPEG file.
std::pair<int, int> SizeOf(const std::string& path) {
  image::JpegDecoder decoder;
  decoder.ReadFile(path);
  decoder.CheckHeader();
  return {decoder.Width(), decoder.Height()};
}

TEST(BatchCommand, BadArgumentsExitWithTwoAndTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.jpg"},                    // no size
      {"--size", "1920", "a.jpg"},  // one number
      {"--size", "0x10", "a.jpg"},  //
      {"--size", "10x10"},          // no photo
      {"--size", "10x10", "--quality", "0", "a.jpg"},
      {"--size", "10x10", "--quality", "92.5", "a.jpg"},
      {"--size", "10x10", "--unit", "mm", "a.jpg"},
      {"--size", "10x10", "--existing", "ask", "a.jpg"},
      {"--size", "10x10", "--lossless", "a.jpg"},          // lossless needs without scaling
      {"--size", "10x10", "--frame", "1,2,3,4", "a.jpg"},  // no --frame-on
      {"--size", "10x10", "--frame", "1,2,30,4", "--frame-on", "20x20", "a.jpg"},
      {"--template", "Screen", "--size", "10x10", "a.jpg"},
      {"--size", "10x10", "--bogus", "a.jpg"},
      {"--size", "10x10", "--quality"},
  };
  for (const auto& args : cases) {
    const Ran run = Batch(args);
    std::string all;
    for (const std::string& a : args) all += a + " ";
    EXPECT_EQ(run.code, 2) << all;
    EXPECT_NE(run.err.find("Usage: FramixBatch"), std::string::npos) << all;
    EXPECT_TRUE(run.lines.empty()) << all;
  }
  const Ran help = Batch({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.lines.front(), "Usage: FramixBatch [options] PHOTO-OR-FOLDER...");
}

// A folder and a photo named on the command line: a line per photo in Explorer's order, the
// summary, and exit code 1 for the one that failed; run again with skip, 0.
TEST(BatchCommand, ALinePerPhotoASummaryAndTheExitCode) {
  ScratchFolder dir("framix-batch-command");
  for (const char* name : {"IMG_10.jpg", "IMG_2.JPG", "IMG_3.jpeg"})
    image::testing::WritePhoto(dir / name, 320, 240);
  image::testing::WriteFile(dir / "IMG_4.jpg", {'n', 'o'});
  image::testing::WritePhoto(dir / "single.jpg", 240, 320);
  const Ran first = Batch(
      {"--size", "160x90", "--quality", "90", "--suffix", "_web", dir / "", dir / "single.jpg"});
  EXPECT_EQ(first.code, 1);
  std::vector<std::string> sorted = first.lines;  // two workers end in either order
  ASSERT_EQ(sorted.size(), 6u);
  EXPECT_EQ(sorted.back(), "Saved: 4. Failed: 1. Skipped: 0.");
  sorted.pop_back();
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted[0], "IMG_10.jpg: saved as \"" + (dir / "IMG_10_web.jpg") + "\"");
  EXPECT_EQ(sorted[3], "IMG_4.jpg: \"IMG_4.jpg\" cannot be opened: it is not a JPEG photo.")
      << sorted[3];
  EXPECT_EQ(SizeOf(dir / "single_web.jpg"), std::make_pair(160, 90));

  const Ran again = Batch({"--size", "160x90", "--suffix", "_web", "--existing", "skip",
                           "--language", "ru", dir / "IMG_2.JPG"});
  EXPECT_EQ(again.code, 0);
  ASSERT_EQ(again.lines.size(), 2u);
  EXPECT_EQ(again.lines[0], "IMG_2.JPG: пропущено, «" + (dir / "IMG_2_web.JPG") + "» уже есть");
}

// A template of the settings file by name, and one of the ready list by its text there.
TEST(BatchCommand, TheSizeFromATemplate) {
  ScratchFolder dir("framix-batch-template");
  image::testing::WritePhoto(dir / "p.jpg", 600, 400);
  platform::FakeProfile profile;
  const std::string ini = "/program/Framix.ini";
  TMyItem item{
      .Width = 30, .Height = 20, .Quality = 70, .Suffix = "_t", .Name = "Small", .UnitCode = "px"};
  profile.Set(ini, settings::keys::kSizes, settings::keys::kSizesCount, "1");
  profile.Set(ini, settings::keys::kSizes, settings::keys::TemplateKey(1),
              settings::FormatTemplateLine(item));
  EXPECT_EQ(Batch({"--template", "Small", dir / "p.jpg"}, &profile).code, 0);
  EXPECT_EQ(SizeOf(dir / "p_t.jpg"), std::make_pair(30, 20));
  const Ran missing = Batch({"--template", "Large", dir / "p.jpg"}, &profile);
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("no template is named \"Large\""), std::string::npos);

  // No list in the file: the ready templates of a first start.
  platform::FakeProfile fresh;
  EXPECT_EQ(
      Batch({"--template", "Social, square", "--output", dir / "out", dir / "p.jpg"}, &fresh).code,
      1);  // the output folder is not there
  EXPECT_EQ(Batch({"--template", "Social, square", dir / "p.jpg"}, &fresh).code, 0);
  EXPECT_EQ(SizeOf(dir / "p_1080x1080.jpg"), std::make_pair(1080, 1080));
}

}  // namespace
}  // namespace framix
