// What Windows adds to replacing a file: a target that is read-only or held open by another
// program is not replaced and stays as it was, hidden and system stay on the new file, and
// a path may be longer than MAX_PATH.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/replacing_file.h"
#include "platform/scratch_folder.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

using testing::ScratchFolder;

const std::vector<uint8_t> kEarlier{'o', 'l', 'd'};

void Replace(const std::string& target, const std::vector<uint8_t>& bytes) {
  ReplacingFile file(target);
  ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
  file.Commit();
}

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(LongPathForm(path).c_str());
}

bool SetAttributes(const std::string& path, DWORD attributes) {
  return SetFileAttributesW(LongPathForm(path).c_str(), attributes) != 0;
}

uint64_t SizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// The names in a folder given with its trailing separator, in the system's order.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(LongPathForm(folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Narrow(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

TEST(ReplacingFileWin32, AReadOnlyOrOpenTargetStaysAsItWas) {
  ScratchFolder dir("framix-replace");
  const std::string target = dir / "снимок_croped.jpg";
  const std::vector<uint8_t> bytes(3000, 0x5A);

  for (const DWORD locked :
       {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
    ScratchFolder::Write(target, kEarlier);
    ASSERT_TRUE(SetAttributes(target, locked));
    EXPECT_THROW(Replace(target, bytes), FileError) << locked;
    EXPECT_EQ(ScratchFolder::Read(target), kEarlier) << locked;
    EXPECT_EQ(AttributesOf(target) & ~DWORD{FILE_ATTRIBUTE_ARCHIVE}, locked);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"снимок_croped.jpg"}) << locked;
    SetAttributes(target, FILE_ATTRIBUTE_NORMAL);
  }

  // Another program reads it and lets no one delete it meanwhile.
  const HANDLE held = CreateFileW(Widen(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(Replace(target, bytes), FileError);
  CloseHandle(held);
  EXPECT_EQ(ScratchFolder::Read(target), kEarlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"снимок_croped.jpg"});

  Replace(target, bytes);  // and once it is free, it is replaced
  EXPECT_EQ(ScratchFolder::Read(target), bytes);
}

TEST(ReplacingFileWin32, TheNewFileKeepsHiddenAndSystemAndIsMarkedForArchiving) {
  const DWORD kHidden = FILE_ATTRIBUTE_HIDDEN, kSystem = FILE_ATTRIBUTE_SYSTEM,
              kArchive = FILE_ATTRIBUTE_ARCHIVE, kAll = kHidden | kSystem | kArchive;
  const DWORD cases[] = {FILE_ATTRIBUTE_NORMAL, kArchive, kHidden, kSystem,
                         kHidden | kSystem,     kAll};
  for (const DWORD before : cases) {
    ScratchFolder dir("framix-replace");
    const std::string target = dir / "kept.ini";
    ScratchFolder::Write(target, kEarlier);
    ASSERT_TRUE(SetAttributes(target, before));
    const std::vector<uint8_t> bytes(100, 0x5A);
    Replace(target, bytes);
    EXPECT_EQ(ScratchFolder::Read(target), bytes) << before;
    EXPECT_EQ(AttributesOf(target), (before & (kHidden | kSystem)) | kArchive) << before;
    SetAttributes(target, FILE_ATTRIBUTE_NORMAL);
  }
}

// A full path with the long-path prefix: folders stop at MAX_PATH - 12 without it.
std::wstring Prefixed(const std::string& fullPath) {
  return L"\\\\?\\" + Widen(fullPath);
}

TEST(ReplacingFileWin32, PathsAroundAndBeyondMaxPathAreWrittenAndRead) {
  for (const size_t length : {size_t{MAX_PATH - 1}, size_t{MAX_PATH}, size_t{300}, size_t{1000}}) {
    ScratchFolder dir("framix-replace");
    // Folders of 200 characters, deep enough that a name of at most 255 makes the length.
    std::vector<std::string> folders{dir / ""};
    while (folders.back().size() + 255 < length) {
      folders.push_back(folders.back() + std::string(200, 'f') + "\\");
      ASSERT_TRUE(CreateDirectoryW(Prefixed(folders.back()).c_str(), nullptr)) << length;
    }
    const std::string folder = folders.back();
    ASSERT_LT(folder.size(), length);
    const std::string target = folder + std::string(length - folder.size(), 'n');

    for (size_t round = 0; round < 2; ++round) {  // a new file, then one replaced
      Replace(target, std::vector<uint8_t>(1000 + round, 0x5A));
      EXPECT_EQ(SizeOf(target), 1000 + round) << length;
    }
    std::vector<uint8_t> read;  // and read back, as a photo there is opened
    EXPECT_EQ(ReadWholeFile(target, read), ReadFileResult::Ok) << length;
    EXPECT_EQ(read, std::vector<uint8_t>(1001, 0x5A)) << length;
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{target.substr(folder.size())}) << length;

    // The C runtime's calls behind std::filesystem stop at MAX_PATH: these go first.
    EXPECT_TRUE(DeleteFileW(LongPathForm(target).c_str())) << length;
    while (folders.size() > 1) {
      EXPECT_TRUE(RemoveDirectoryW(Prefixed(folders.back()).c_str())) << length;
      folders.pop_back();
    }
  }
}

TEST(LongPathForm, OnlyPathsOfMaxPathOrMoreGetThePrefix) {
  const std::string x(300, 'x');
  const std::string under = "C:\\" + std::string(MAX_PATH - 4, 'u');  // MAX_PATH - 1
  struct Case {
    std::string path;
    std::string form;
  };
  const Case cases[] = {
      {"C:\\short\\a.jpg", "C:\\short\\a.jpg"},
      {under, under},
      {under + "v", "\\\\?\\" + under + "v"},
      {"C:\\" + x, "\\\\?\\C:\\" + x},
      {"C:/dir/./sub/../" + x, "\\\\?\\C:\\dir\\" + x},
      {"\\\\server\\share\\" + x, "\\\\?\\UNC\\server\\share\\" + x},
      {"\\\\?\\C:\\" + x, "\\\\?\\C:\\" + x},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(LongPathForm(c.path)), c.form) << c.path.substr(0, 20);
  }
}

}  // namespace
}  // namespace framix::platform
