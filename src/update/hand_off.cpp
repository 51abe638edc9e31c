/*
 * Builds and checks the command lines that pass between the running program, the copy a download
 * unpacks into a fresh temporary update folder, and the installed program that copy starts.
 * CreateUpdateFolder makes the folder. FormatHandOffArguments writes the new program's arguments,
 * which ParseHandOffArguments (or ParseEarlierHandOff for older updaters) reads back.
 * FormatUpdateFolderRemoval and ReadUpdateFolderRemoval carry the folder to the installed program,
 * which clears it with RemoveUpdateFolder. Every path read from a command line must sit exactly
 * where an update folder goes, below the temporary folder.
 */
#include "update/hand_off.h"

#include <random>

#include "format/ascii_case.h"

namespace framix::update {
namespace {

constexpr std::string_view kProcessOption = "--hand-off-from=";
constexpr std::string_view kNameOption = "--installed-name=";
constexpr std::string_view kLanguageOption = "--lang=";
// Far more than a user's temporary folder ever holds of ours.
constexpr int kFolderNameAttempts = 100;
constexpr std::string_view kAfterProcessOption = "--after-process=";
// The hand-off that starts the installed program ends within moments, or once the user has
// read its message.
constexpr int kRemoveAttempts = 40;
constexpr uint32_t kRemoveRetryDelayMs = 500;
// 24 × 60 × 60 × 1000 = 86,400,000 ms, one day, well within uint32_t.
constexpr uint32_t kHandOffEndTimeoutMs = 24 * 60 * 60 * 1000;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Drops `prefix` from the front of `text` when it is there, compared as paths are.
bool SkipPathPrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i];
    const char b = prefix[i];
    if (IsSeparator(a) && IsSeparator(b)) continue;
    if (format::AsciiLower(a) != format::AsciiLower(b)) return false;
  }
  text.remove_prefix(prefix.size());
  return true;
}

bool SkipSeparator(std::string_view& text) {
  if (text.empty() || !IsSeparator(text.front())) return false;
  text.remove_prefix(1);
  return true;
}

std::optional<uint32_t> ParseProcessId(std::string_view digits) {
  // UINT32_MAX (4294967295) has 10 digits, so 10 digits can never overflow uint64_t. "4294967296"
  // and "0" are rejected, as are signs and spaces.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value == 0 || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

std::string CreateUpdateFolder(platform::Files& files, const std::string& tempFolder) {
  if (tempFolder.empty() || !IsSeparator(tempFolder.back())) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  for (int attempt = 0; attempt < kFolderNameAttempts; ++attempt) {
    std::string path = tempFolder + std::string(kUpdateFolderPrefix);
    // Eight hex digits from one random value, lowest nibble first: 0x12AB34CD gives "dc43ba21".
    // When CreateFolder fails, the next attempt tries a new name.
    for (uint32_t bits = random(), n = 0; n < 8; ++n, bits >>= 4) path += kHex[bits & 0xF];
    if (files.CreateFolder(path)) return path + tempFolder.back();
  }
  return {};
}

bool IsInUpdateFolder(std::string_view executablePath, std::string_view tempFolder) {
  std::string_view rest = executablePath;
  if (tempFolder.empty() || !SkipPathPrefix(rest, tempFolder) ||
      !SkipPathPrefix(rest, kUpdateFolderPrefix)) {
    return false;
  }
  // The update folder's name must be non-empty and end at a separator. The program folder must
  // then be followed by a single file name with no separator or drive colon.
  const size_t nameEnd = rest.find_first_of("\\/");
  if (nameEnd == 0 || nameEnd == std::string_view::npos) return false;
  rest.remove_prefix(nameEnd);
  if (!SkipSeparator(rest) || !SkipPathPrefix(rest, kProgramFolderName) || !SkipSeparator(rest)) {
    return false;
  }
  return !rest.empty() && rest.find_first_of("\\/:") == std::string_view::npos;
}

std::string FormatHandOffArguments(const HandOffRequest& request) {
  // Only the two languages there are texts for: the setting it comes from is the user's
  // text, and a quote in it would split the command line elsewhere.
  const std::string_view language = request.uiLanguage == "ru" ? "ru" : "en";
  // Gives e.g. "C:\Apps\Framix\" --hand-off-from=1234 "--installed-name=Framix.exe" --lang=en.
  std::string arguments = "\"" + request.installFolder + "\" ";
  arguments += std::string(kProcessOption) + std::to_string(request.oldProcessId) + " ";
  arguments += "\"" + std::string(kNameOption) + request.installedName + "\" ";
  arguments += std::string(kLanguageOption) + std::string(language);
  return arguments;
}

std::optional<HandOffRequest> ParseHandOffArguments(const std::vector<std::string>& args) {
  // The first argument must be the folder, not an option. Any later bare argument, a repeated
  // option or a bad value rejects the whole line.
  if (args.size() < 2 || args[0].starts_with("--")) return std::nullopt;
  HandOffRequest request;
  request.installFolder = args[0];
  bool hasProcess = false;
  bool hasName = false;
  bool hasLanguage = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.starts_with(kProcessOption)) {
      const auto id = ParseProcessId(arg.substr(kProcessOption.size()));
      if (!id || hasProcess) return std::nullopt;
      request.oldProcessId = *id;
      hasProcess = true;
    } else if (arg.starts_with(kNameOption)) {
      const std::string_view name = arg.substr(kNameOption.size());
      // Forbidding ".", ".." and separators keeps the name a plain file inside the installation
      // folder.
      if (name.empty() || name == "." || name == ".." ||
          name.find_first_of("\\/:") != std::string_view::npos || hasName) {
        return std::nullopt;
      }
      request.installedName = name;
      hasName = true;
    } else if (arg.starts_with(kLanguageOption)) {
      if (hasLanguage) return std::nullopt;
      request.uiLanguage = arg.substr(kLanguageOption.size());
      hasLanguage = true;
    } else if (!arg.starts_with("--")) {
      return std::nullopt;
    }
  }
  if (!hasProcess || !hasName || !hasLanguage) return std::nullopt;
  return request;
}

std::optional<HandOffRequest> ParseEarlierHandOff(std::string_view executablePath,
                                                  std::string_view tempFolder,
                                                  const std::vector<std::string>& args) {
  std::string_view rest = executablePath;
  // The whole path must be exactly tempFolder + "Framix" + separator + "Framix.exe"; the final
  // empty check rejects anything after it.
  if (tempFolder.empty() || !SkipPathPrefix(rest, tempFolder) ||
      !SkipPathPrefix(rest, kProgramFolderName) || !SkipSeparator(rest) ||
      !SkipPathPrefix(rest, kProgramFileName) || !rest.empty()) {
    return std::nullopt;
  }
  if (args.size() != 1 || args[0].empty() || args[0].starts_with("--")) return std::nullopt;
  // Fields in declaration order: folder, installed name, no process id, no language.
  return HandOffRequest{args[0], std::string(kProgramFileName), 0, ""};
}

std::string UpdateFolderOf(std::string_view executablePath, std::string_view tempFolder) {
  if (!IsInUpdateFolder(executablePath, tempFolder)) return {};
  // Drop "\Framix\<file>": the program's own folder and name.
  const size_t programFolder = executablePath.find_last_of("\\/");
  const size_t updateFolder = executablePath.find_last_of("\\/", programFolder - 1);
  return std::string(executablePath.substr(0, updateFolder));
}

std::string FormatUpdateFolderRemoval(std::string_view option, const UpdateFolderRemoval& removal) {
  // The option and folder are quoted together as one argument; a process id of 0 is left out.
  std::string arguments = "\"" + std::string(option) + removal.folder + "\"";
  if (removal.afterProcess != 0) {
    arguments += " " + std::string(kAfterProcessOption) + std::to_string(removal.afterProcess);
  }
  return arguments;
}

std::optional<UpdateFolderRemoval> ReadUpdateFolderRemoval(const std::vector<std::string>& args,
                                                           std::string_view option,
                                                           std::string_view tempFolder) {
  if (args.empty() || !args[0].starts_with(option)) return std::nullopt;
  std::string_view folder = std::string_view(args[0]).substr(option.size());
  std::string_view rest = folder;
  // Only a folder directly below tempFolder whose name starts with the prefix is accepted. A
  // trailing separator, deeper paths, "." and ".." are all refused.
  if (tempFolder.empty() || !SkipPathPrefix(rest, tempFolder) ||
      !SkipPathPrefix(rest, kUpdateFolderPrefix) || rest.empty() ||
      rest.find_first_of("\\/:") != std::string_view::npos || rest == "." || rest == "..") {
    return std::nullopt;
  }
  UpdateFolderRemoval removal{std::string(folder), 0};
  if (args.size() > 1 && args[1].starts_with(kAfterProcessOption)) {
    // An unreadable id becomes 0, meaning no wait, rather than refusing the removal.
    removal.afterProcess =
        ParseProcessId(std::string_view(args[1]).substr(kAfterProcessOption.size())).value_or(0);
  }
  return removal;
}

void RemoveUpdateFolder(platform::Services& os, const UpdateFolderRemoval& removal) {
  const std::string& folder = removal.folder;
  // The separator is taken from the folder itself, so a path written with "/" stays consistent.
  const char separator = folder.find('/') != std::string::npos ? '/' : '\\';
  const std::string programFolder = folder + separator + std::string(kProgramFolderName);
  const std::string program = programFolder + separator + std::string(kProgramFileName);
  // Innermost first, since each folder can only go once what it contains is gone. && stops at the
  // first failure, and the next attempt starts again from the file.
  auto remove = [&] {
    return os.files.RemoveFile(program) && os.files.RemoveFolder(programFolder) &&
           os.files.RemoveFolder(folder);
  };
  // The program cannot be removed while the hand-off that runs it has not ended; that may
  // show a message first, which waits for the user.
  if (remove()) return;
  if (removal.afterProcess != 0) os.process.WaitForEnd(removal.afterProcess, kHandOffEndTimeoutMs);
  // After the first immediate try and the wait, 40 more tries with 39 pauses of 500 ms between
  // them: about 19.5 seconds.
  for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
    if (attempt > 0) os.process.Sleep(kRemoveRetryDelayMs);
    if (remove()) return;
  }
}

void RemoveUpdateFolderLater(platform::Services& os, const UpdateFolderRemoval& removal) {
  // removal is copied into the worker, but os is captured by reference and must outlive it.
  os.threads.StartLowered([&os, removal] { RemoveUpdateFolder(os, removal); });
}

}  // namespace framix::update
