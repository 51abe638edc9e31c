#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace framix::platform {

// In-memory stand-ins for the operating system, for tests: they record what the program
// asked for and answer from what the test put in.

class FakeRegistry final : public Registry {
 public:
  struct Value {
    std::optional<uint32_t> dword;
    std::optional<std::string> text;
  };
  using KeyId = std::pair<RegistryRoot, std::string>;

  // ClassesRoot reads see UserClasses too, as the merged view does.
  bool KeyExists(RegistryRoot root, const std::string& path) override;
  bool CreateKey(RegistryRoot root, const std::string& path) override;
  std::optional<uint32_t> ReadDword(RegistryRoot root, const std::string& path,
                                    const std::string& name) override;
  std::optional<std::string> ReadString(RegistryRoot root, const std::string& path,
                                        const std::string& name) override;
  bool WriteString(RegistryRoot root, const std::string& path, const std::string& name,
                   const std::string& value) override;

  void SetDword(RegistryRoot root, const std::string& path, const std::string& name, uint32_t v);

  std::set<KeyId> keys;
  std::map<std::tuple<RegistryRoot, std::string, std::string>, Value> values;
  int writes = 0;
  bool failCreate = false;
};

class FakeFiles final : public Files {
 public:
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  bool CreateFolder(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  std::optional<std::string> ReadFile(const std::string& path, uint64_t maxBytes) override;
  bool WriteFile(const std::string& path, std::string_view bytes) override;
  std::string TempFolder() override { return tempFolder; }

  std::string tempFolder = "C:\\users\\me\\Temp\\";
  std::set<std::string> files;  // files that exist, with or without contents below
  std::map<std::string, std::string> contents;
  std::set<std::string> directories;  // compared without a trailing backslash
  // Refuses the writes it answers true for, as for a read-only file or a full disk.
  std::function<bool(const std::string& path)> writeRefused;
  std::vector<std::string> writes;  // every write asked for, in order
  int writeFailuresLeft = 0;        // the next N writes fail, as while the target is held open
  int removeFailuresLeft = 0;       // the next N removals fail, as while a program runs
  bool refuseFolders = false;       // no folder can be made, as on a full or locked disk
};

class FakeProcess final : public Process {
 public:
  std::string ExecutablePath() override { return executablePath; }
  std::string CommandLine() override { return commandLine; }
  uint32_t Id() override { return id; }
  void Sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
  bool PostQuitToWindowOf(uint32_t processId, const std::string& className) override;
  bool WaitForEnd(uint32_t processId, uint32_t timeoutMs) override;
  std::optional<uint32_t> FindWindowOfProgram(const std::string& className,
                                              const std::string& program) override;

  std::string executablePath = "C:\\Program Files\\Framix\\Framix.exe";
  std::string commandLine = "\"C:\\Program Files\\Framix\\Framix.exe\"";
  uint32_t id = 4242;
  // Top-level windows of other processes: process number, class.
  std::multiset<std::pair<uint32_t, std::string>> windows;
  std::map<uint32_t, std::string> programs;  // the executable each of those processes runs
  std::vector<std::pair<uint32_t, std::string>> quitPostedTo;
  std::set<uint32_t> endless;                        // processes that never end
  std::vector<std::pair<uint32_t, uint32_t>> waits;  // process, timeout
  std::vector<uint32_t> sleeps;
};

class FakeShell final : public Shell {
 public:
  void Open(const std::string& target) override { opened.push_back(target); }
  bool Start(const std::string& program, const std::string& parameters) override {
    started.emplace_back(program, parameters);
    return startSucceeds;
  }
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> started;  // program, parameters
  bool startSucceeds = true;
};

// Workers wait in a queue until the test runs them, on its own thread, which then also
// plays the GUI thread: Synchronize runs the call at once. Posted calls, which may come
// from real threads, wait in a queue of their own until the test pumps it.
class FakeThreads final : public Threads {
 public:
  bool StartLowered(std::function<void()> body) override {
    if (refuseThreads) return false;
    pending.push_back(std::move(body));
    return true;
  }
  void Synchronize(const std::function<void()>& fn) override {
    ++synchronized;
    fn();
  }
  void Post(std::function<void()> fn) override;
  // Runs the queued workers, and those they start, as the real threads would end them.
  void RunPending();
  // Runs the calls posted so far, and those they post, on the calling thread; how many.
  int RunPosted();
  // Waits until a call is posted (or the timeout passes) and runs the posted calls;
  // whether any ran.
  bool WaitAndRunPosted(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  std::vector<std::function<void()>> pending;
  int started = 0;
  int synchronized = 0;
  bool refuseThreads = false;  // no thread can be made, as when the system is out of them

 private:
  std::mutex postedMutex_;
  std::condition_variable postedChanged_;
  std::deque<std::function<void()>> posted_;
};

class FakeFileDialogs final : public FileDialogs {
 public:
  std::optional<std::string> RunOpenDialog(const std::string& filter,
                                           const std::string& initialFileName) override {
    filters.push_back(filter);
    initialNames.push_back(initialFileName);
    return answer;
  }
  std::optional<std::string> RunSaveDialog(const std::string& filter,
                                           const std::string& initialFileName) override {
    filters.push_back(filter);
    saveInitialNames.push_back(initialFileName);
    return saveAnswer;
  }
  std::optional<std::vector<std::string>> RunOpenManyDialog(const std::string& filter) override {
    filters.push_back(filter);
    return manyAnswer;
  }
  std::optional<std::string> RunFolderDialog(const std::string& title) override {
    folderTitles.push_back(title);
    return folderAnswer;
  }
  std::optional<std::string> answer;                   // nothing: the user cancels
  std::optional<std::string> saveAnswer;               // the save dialog's, likewise
  std::optional<std::vector<std::string>> manyAnswer;  // the multi-select open's
  std::optional<std::string> folderAnswer;             // the folder chooser's
  std::vector<std::string> folderTitles;
  std::vector<std::string> saveInitialNames;
  std::vector<std::string> filters;
  std::vector<std::string> initialNames;
};

// An in-memory INI store: one entry per path, sections and keys in the order written,
// names compared without regard to ASCII case. Safe from several threads, as the real
// profile functions are.
class FakeProfile final : public Profile {
 public:
  std::string ReadString(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
  Lines ReadSection(const std::string& path, const std::string& section) override;
  // All edits or, when one is refused (a read-only file, a section over the limit), none.
  bool Write(const std::string& path, const std::vector<Edit>& edits) override;

  // For tests: put a value in as a person editing the file would, and look at the file.
  void Set(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value);
  std::optional<std::string> Get(const std::string& path, const std::string& section,
                                 const std::string& key) const;
  Lines Section(const std::string& path, const std::string& section) const;
  bool FileExists(const std::string& path) const;
  // Writes to these paths are refused, as in a read-only folder.
  void SetReadOnly(const std::string& path, bool readOnly);
  int writes = 0;  // calls of Write, refused ones included

 private:
  struct IniSection {
    std::string name;
    Lines lines;
  };
  using IniFile = std::vector<IniSection>;
  IniSection* Find(IniFile& file, const std::string& section);
  void Put(IniFile& file, const std::string& section, const std::string& key,
           const std::string& value);

  mutable std::mutex mutex_;
  std::map<std::string, IniFile> files_;
  std::set<std::string> readOnly_;
};

struct FakeServices {
  FakeRegistry registry;
  FakeFiles files;
  FakeProcess process;
  FakeShell shell;
  FakeFileDialogs dialogs;
  FakeProfile profile;
  FakeThreads threads;
  Services services{registry, files, process, shell, dialogs, profile, threads};
};

}  // namespace framix::platform
