#include "platform/fake/fake_services.h"

#include "format/ascii_case.h"

namespace framix::platform {
namespace {

std::string WithoutTrailingBackslash(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

bool FakeRegistry::KeyExists(RegistryRoot root, const std::string& path) {
  if (keys.count({root, path})) return true;
  // A key only under UserClasses also counts under ClassesRoot, as the Windows merged view shows
  // it. There is no lookup the other way.
  return root == RegistryRoot::ClassesRoot && keys.count({RegistryRoot::UserClasses, path});
}

bool FakeRegistry::CreateKey(RegistryRoot root, const std::string& path) {
  // With failCreate set, every create fails, and WriteString passes that failure on.
  if (failCreate) return false;
  keys.insert({root, path});
  return true;
}

std::optional<uint32_t> FakeRegistry::ReadDword(RegistryRoot root, const std::string& path,
                                                const std::string& name) {
  auto it = values.find({root, path, name});
  // A value stored as a string has no DWORD, so reading it as one gives none.
  return it == values.end() ? std::nullopt : it->second.dword;
}

std::optional<std::string> FakeRegistry::ReadString(RegistryRoot root, const std::string& path,
                                                    const std::string& name) {
  auto it = values.find({root, path, name});
  if (it == values.end() && root == RegistryRoot::ClassesRoot) {
    it = values.find({RegistryRoot::UserClasses, path, name});
  }
  return it == values.end() ? std::nullopt : it->second.text;
}

bool FakeRegistry::WriteString(RegistryRoot root, const std::string& path, const std::string& name,
                               const std::string& value) {
  if (!CreateKey(root, path)) return false;
  // Writing replaces any DWORD form of the value. writes counts successful string writes only.
  values[{root, path, name}] = Value{std::nullopt, value};
  ++writes;
  return true;
}

void FakeRegistry::SetDword(RegistryRoot root, const std::string& path, const std::string& name,
                            uint32_t v) {
  // Setup for tests: it never fails, creates the key and counts no write.
  keys.insert({root, path});
  values[{root, path, name}] = Value{v, std::nullopt};
}

bool FakeFiles::FileExists(const std::string& path) {
  return files.count(path) != 0 || contents.count(path) != 0;
}

bool FakeFiles::DirectoryExists(const std::string& path) {
  return directories.count(WithoutTrailingBackslash(path)) != 0;
}

bool FakeFiles::CreateFolder(const std::string& path) {
  // A name already held by a file cannot become a folder. Creating an existing folder returns
  // false.
  if (refuseFolders || FileExists(path)) return false;
  return directories.insert(WithoutTrailingBackslash(path)).second;
}

bool FakeFiles::RemoveFolder(const std::string& path) {
  // Always succeeds, even for a folder that is absent. Files under it are kept.
  directories.erase(WithoutTrailingBackslash(path));
  return true;
}

bool FakeFiles::RemoveFile(const std::string& path) {
  // The next removeFailuresLeft calls fail and leave the file in place.
  if (removeFailuresLeft > 0) {
    --removeFailuresLeft;
    return false;
  }
  files.erase(path);
  contents.erase(path);
  return true;
}

std::optional<std::string> FakeFiles::ReadFile(const std::string& path, uint64_t maxBytes) {
  const auto it = contents.find(path);
  // Only files with contents can be read. One larger than maxBytes reads as none, like a missing
  // file.
  if (it == contents.end() || it->second.size() > maxBytes) return std::nullopt;
  return it->second;
}

bool FakeFiles::WriteFile(const std::string& path, std::string_view bytes) {
  // Every attempt is logged before the failure checks, refused ones included. A path refused by
  // writeRefused does not use up writeFailuresLeft.
  writes.push_back(path);
  if (writeRefused && writeRefused(path)) return false;
  if (writeFailuresLeft > 0) {
    --writeFailuresLeft;
    return false;
  }
  contents[path] = std::string(bytes);
  files.insert(path);
  return true;
}

void FakeThreads::RunPending() {
  while (!pending.empty()) {
    // Each body is taken off the front before it runs, so work it queues is run in the same call,
    // after what was already waiting.
    std::function<void()> body = std::move(pending.front());
    pending.erase(pending.begin());
    ++started;
    try {
      body();
    } catch (...) {
      // A worker's failure ends it silently.
    }
  }
}

void FakeThreads::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
  }
  postedChanged_.notify_all();
}

int FakeThreads::RunPosted() {
  int ran = 0;
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(postedMutex_);
      // The lock is released before fn runs, so fn can Post again, and this loop runs that message
      // too.
      if (posted_.empty()) return ran;
      fn = std::move(posted_.front());
      posted_.pop_front();
    }
    ++ran;
    try {
      fn();
    } catch (...) {
      // Lost, as the real message loop loses it.
    }
  }
}

bool FakeThreads::WaitAndRunPosted(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(postedMutex_);
    // Returns false when nothing arrives within the timeout. A message already queued returns at
    // once.
    if (!postedChanged_.wait_for(lock, timeout, [&] { return !posted_.empty(); })) return false;
  }
  return RunPosted() > 0;
}

bool FakeProcess::PostQuitToWindowOf(uint32_t processId, const std::string& className) {
  if (!windows.count({processId, className})) return false;
  quitPostedTo.emplace_back(processId, className);
  return true;
}

bool FakeProcess::WaitForEnd(uint32_t processId, uint32_t timeoutMs) {
  waits.emplace_back(processId, timeoutMs);
  // A process listed in endless never ends, so waiting for it fails. Every wait is logged either
  // way.
  return !endless.count(processId);
}

std::optional<uint32_t> FakeProcess::FindWindowOfProgram(const std::string& className,
                                                         const std::string& program) {
  // Returns the first window in map order whose class matches exactly and whose process's program
  // name matches ignoring ASCII case.
  for (const auto& [pid, windowClass] : windows) {
    const auto runs = programs.find(pid);
    if (windowClass == className && runs != programs.end() &&
        format::SameTextAscii(runs->second, program)) {
      return pid;
    }
  }
  return std::nullopt;
}

}  // namespace framix::platform

namespace framix::platform {
namespace {

// Folds ASCII case only: bytes outside A to Z, including those of UTF-8 characters, must match
// exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The real functions see at most this many characters (not bytes) of a value.
std::string CutToMaxLength(const std::string& utf8) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // UTF-8 continuation bytes (10xxxxxx) do not start a character. On reaching the lead byte of
    // character number kMaxValueLength + 1, the string is cut just before it, so no multi-byte
    // character is split.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (characters++ == Profile::kMaxValueLength) return utf8.substr(0, i);
  }
  return utf8;
}

}  // namespace

FakeProfile::IniSection* FakeProfile::Find(IniFile& file, const std::string& section) {
  for (auto& s : file) {
    if (SameName(s.name, section)) return &s;
  }
  return nullptr;
}

// Sections and keys match ignoring ASCII case. An existing key keeps its first spelling and place,
// and only its value changes. New sections and keys go at the end.
void FakeProfile::Put(IniFile& file, const std::string& section, const std::string& key,
                      const std::string& value) {
  IniSection* s = Find(file, section);
  if (!s) s = &file.emplace_back(IniSection{section, {}});
  for (auto& [k, v] : s->lines) {
    if (SameName(k, key)) {
      v = value;
      return;
    }
  }
  s->lines.emplace_back(key, value);
}

std::string FakeProfile::ReadString(const std::string& path, const std::string& section,
                                    const std::string& key, const std::string& fallback) {
  const auto value = Get(path, section, key);
  return value ? CutToMaxLength(*value) : fallback;
}

Profile::Lines FakeProfile::ReadSection(const std::string& path, const std::string& section) {
  return Section(path, section);
}

bool FakeProfile::Write(const std::string& path, const std::vector<Edit>& edits) {
  std::lock_guard lock(mutex_);
  ++writes;
  // A refused write still counts in writes and leaves the file as it was.
  if (readOnly_.count(path)) return false;
  const auto earlier = files_.find(path);
  // Edits go to a copy that is stored only at the end, so an oversized section leaves the file
  // unchanged, even for edits made before it.
  IniFile file = earlier != files_.end() ? earlier->second : IniFile{};
  for (const Edit& edit : edits) {
    if (!edit.wholeSection) {
      Put(file, edit.section, edit.key, edit.value);
      continue;
    }
    if (SectionLength(edit.lines) > kMaxSectionLength) return false;
    // A whole-section edit empties an existing section in place, keeping its position and
    // spelling, then adds its lines in order.
    if (IniSection* s = Find(file, edit.section)) {
      s->lines.clear();
    } else {
      file.push_back(IniSection{edit.section, {}});
    }
    for (const auto& [k, v] : edit.lines) Put(file, edit.section, k, v);
  }
  files_[path] = std::move(file);
  return true;
}

void FakeProfile::Set(const std::string& path, const std::string& section, const std::string& key,
                      const std::string& value) {
  std::lock_guard lock(mutex_);
  // Setup for tests: it ignores read-only paths and counts no write.
  Put(files_[path], section, key, value);
}

std::optional<std::string> FakeProfile::Get(const std::string& path, const std::string& section,
                                            const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto file = files_.find(path);
  if (file == files_.end()) return std::nullopt;
  for (const auto& s : file->second) {
    // Every section of that name is searched for the key, not only the first.
    if (!SameName(s.name, section)) continue;
    for (const auto& [k, v] : s.lines) {
      if (SameName(k, key)) return v;
    }
  }
  return std::nullopt;
}

Profile::Lines FakeProfile::Section(const std::string& path, const std::string& section) const {
  std::lock_guard lock(mutex_);
  const auto file = files_.find(path);
  if (file == files_.end()) return {};
  for (const auto& s : file->second) {
    if (SameName(s.name, section)) return s.lines;
  }
  return {};
}

bool FakeProfile::FileExists(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return files_.count(path) != 0;
}

void FakeProfile::SetReadOnly(const std::string& path, bool readOnly) {
  std::lock_guard lock(mutex_);
  if (readOnly)
    readOnly_.insert(path);
  else
    readOnly_.erase(path);
}

}  // namespace framix::platform
