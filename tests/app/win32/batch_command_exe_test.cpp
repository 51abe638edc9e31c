// FramixBatch.exe as a script runs it: from cmd /c, its lines read from its redirected
// output, its exit code the script's.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/win32/exe_test_support.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/scratch_folder.h"
#include "platform/win32/wide.h"

namespace framix {
namespace {

using platform::Widen;
using platform::testing::ScratchFolder;

// The exit code and the text FramixBatch wrote to its redirected output and error.
struct Ran {
  DWORD code = 0;
  std::string out, err;
};

// cmd /c "FramixBatch.exe <arguments> > <outFile> 2> <outFile>.err", waited for.
Ran FromCmd(const std::wstring& arguments, const std::string& outFile) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  // With /s, cmd removes only the outer pair of quotes around the whole command. The quoted
  // program path and the redirection targets keep their own quotes.
  const std::wstring line = L"/s /c \"\"" + exe_testing::TestsFolder() + L"FramixBatch.exe\" " +
                            arguments + L" > \"" + Widen(outFile) + L"\" 2> \"" + Widen(outFile) +
                            L".err\"\"";
  // The group ends cmd, and the FramixBatch it started, when FromCmd returns, even after a
  // timeout.
  exe_testing::ProcessGroup group;
  PROCESS_INFORMATION pi = exe_testing::StartProgram(group, cmd, line);
  EXPECT_NE(pi.hProcess, nullptr);
  Ran ran;
  const auto code = exe_testing::ExitCodeWithin(pi.hProcess, 60000);
  EXPECT_TRUE(code.has_value()) << "FramixBatch did not end";
  // When the run is not over within 60 seconds, the code is set to all bits, a value none of the
  // checks below expects.
  ran.code = code.value_or(~DWORD{0});
  exe_testing::CloseHandles(pi);
  // Both files are read only after the process has ended, so the output is complete.
  const auto bytes = ScratchFolder::Read(outFile);
  ran.out.assign(bytes.begin(), bytes.end());
  const auto err = ScratchFolder::Read(outFile + ".err");
  ran.err.assign(err.begin(), err.end());
  return ran;
}

std::wstring Quoted(const std::string& path) {
  return L"\"" + Widen(path) + L"\"";
}

TEST(BatchCommandExe, CropsAFolderFromCmdWithItsExitCodes) {
  ScratchFolder dir("framix-batch-exe");
  ScratchFolder out("framix-batch-exe-out");
  CreateDirectoryW(Widen(dir / "photos").c_str(), nullptr);
  // The names mix an upper-case extension and a Cyrillic name, all in one folder passed as a
  // single quoted argument.
  for (const char* name : {"IMG_2.jpg", "IMG_10.JPG", "фото.jpeg"})
    image::testing::WritePhoto(dir / (std::string("photos\\") + name), 400, 300);
  const std::string listing = out / "lines.txt";

  const Ran saved = FromCmd(L"--size 200x100 --quality 90 " + Quoted(dir / "photos"), listing);
  EXPECT_EQ(saved.code, 0u) << saved.out;
  EXPECT_NE(saved.out.find("фото.jpeg: saved as"), std::string::npos) << saved.out;
  EXPECT_NE(saved.out.find("Saved: 3. Failed: 0. Skipped: 0."), std::string::npos) << saved.out;
  image::JpegDecoder crop;
  // The crop is written beside its photo with the _croped suffix and has exactly the requested
  // size.
  crop.ReadFile(dir / "photos\\фото_croped.jpeg");
  crop.CheckHeader();
  EXPECT_EQ(crop.Width(), 200);
  EXPECT_EQ(crop.Height(), 100);

  image::testing::WriteFile(dir / "photos\\IMG_3.jpg", {'n', 'o', 't'});
  // With --existing skip, the three photos whose crops already exist are skipped. The broken file
  // fails, and one failure makes the exit code 1.
  const Ran failed = FromCmd(L"--size 200x100 --existing skip " + Quoted(dir / "photos"), listing);
  EXPECT_EQ(failed.code, 1u) << failed.out;
  EXPECT_NE(failed.out.find("Saved: 0. Failed: 1. Skipped: 3."), std::string::npos) << failed.out;

  // A malformed option gives exit code 2 and its message on standard error.
  const Ran bad = FromCmd(L"--size 200 " + Quoted(dir / "photos"), listing);
  EXPECT_EQ(bad.code, 2u);
  EXPECT_NE(bad.err.find("--size takes two numbers"), std::string::npos) << bad.err;
  const Ran help = FromCmd(L"--help", listing);
  EXPECT_EQ(help.code, 0u);
  // rfind from position 0 checks that the usage text begins the output.
  EXPECT_EQ(help.out.rfind("Usage: FramixBatch", 0), 0u) << help.out;
}

}  // namespace
}  // namespace framix
