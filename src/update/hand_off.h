#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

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

// The copy that the updater of an earlier release started: "<tempFolder>Framix\Framix.exe"
// with the installation folder as its one argument. That updater checked nothing; but what
// it unpacked runs already, so handing over adds nothing to what it did, and it is the one
// way for those installations to reach the signed updates. The request names neither the
// old process (it is found by its window and program, FindWindowOfProgram) nor the language
// (the installation's settings file has it); the installed name is "Framix.exe", the one
// that updater replaced.
std::optional<HandOffRequest> ParseEarlierHandOff(std::string_view executablePath,
                                                  std::string_view tempFolder,
                                                  const std::vector<std::string>& args);

// A hand-off ends by asking the installed program it starts to clear away the update folder
// it ran from, once the hand-off's own process (which holds the program there) has ended:
//
//   "--after-update=<update folder>" --after-process=<id>    a normal start that clears it
//   "--remove-update=<update folder>" --after-process=<id>   clears it and ends, no window
//
// the second where no window should come (the earlier program still runs, or another
// instance of it does). The folder is "<tempFolder>FramixUpdate-<name>", no trailing
// separator; the process may be left out.
inline constexpr std::string_view kAfterUpdateOption = "--after-update=";
inline constexpr std::string_view kRemoveUpdateOption = "--remove-update=";
struct UpdateFolderRemoval {
  std::string folder;
  uint32_t afterProcess = 0;  // 0: none named
};
std::string FormatUpdateFolderRemoval(std::string_view option, const UpdateFolderRemoval& removal);
// The removal the first argument asks for by `option`, when it names a folder directly below
// tempFolder that an update makes; nothing for any other start. The command line is anyone's
// to write, so nothing else is ever removed.
std::optional<UpdateFolderRemoval> ReadUpdateFolderRemoval(const std::vector<std::string>& args,
                                                           std::string_view option,
                                                           std::string_view tempFolder);
// "<tempFolder>FramixUpdate-<name>" (no trailing separator) for a program that runs in
// that folder's program folder (IsInUpdateFolder); empty otherwise.
std::string UpdateFolderOf(std::string_view executablePath, std::string_view tempFolder);
// Removes the program a download left in an update folder, and the folder: once the named
// process has ended, and again for a while after, as a program is held a moment longer.
void RemoveUpdateFolder(platform::Services& os, const UpdateFolderRemoval& removal);
// The same on a lowered worker, for a program that goes on meanwhile.
void RemoveUpdateFolderLater(platform::Services& os, const UpdateFolderRemoval& removal);

}  // namespace framix::update
