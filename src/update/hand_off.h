#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace framix::update {

// Where a download puts the new program: a folder of its own below the temporary folder,
// "<temp>FramixUpdate-<8 hex digits>\", made fresh for every download (the archive and its
// signature go there too), and the program in it as "Framix\Framix.exe".
inline constexpr std::string_view kUpdateFolderPrefix = "FramixUpdate-";
inline constexpr std::string_view kProgramFolderName = "Framix";
inline constexpr std::string_view kProgramFileName = "Framix.exe";

// Makes a new update folder below `tempFolder` (which ends with its separator) and returns
// its path with that separator; empty when none could be made. A name that exists already
// is never reused: the folder belongs to this download alone.
std::string CreateUpdateFolder(platform::Files& files, const std::string& tempFolder);

// Whether a program runs as "<tempFolder>FramixUpdate-<name>\Framix\<file>", letters
// compared without regard to case and "/" taken for "\".
bool IsInUpdateFolder(std::string_view executablePath, std::string_view tempFolder);

// What the download tells the new program it starts, on its command line:
//
//   "<installation folder>" --hand-off-from=<process id> "--installed-name=<file>" --lang=<ru|en>
//
// The installation folder comes first and quoted, with its trailing separator; the process
// is the running program that the new one closes, the file name is the installed program's
// own (it is replaced in place whatever its name), the language that of the messages.
struct HandOffRequest {
  std::string installFolder;
  std::string installedName;
  uint32_t oldProcessId = 0;
  std::string uiLanguage;
};

std::string FormatHandOffArguments(const HandOffRequest& request);
// The request these arguments (without the program item) carry, or nothing unless each of
// the named parts is there exactly once and well formed. Options it does not know are
// passed over, so later versions may add some.
std::optional<HandOffRequest> ParseHandOffArguments(const std::vector<std::string>& args);

}  // namespace framix::update
