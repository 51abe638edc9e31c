#include "platform/fake/fake_services.h"

#include <fstream>

namespace framix::platform {
namespace {

std::string WithoutTrailingBackslash(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

bool FakeRegistry::KeyExists(RegistryRoot root, const std::string& path) {
  if (keys.count({root, path})) return true;
  return root == RegistryRoot::ClassesRoot && keys.count({RegistryRoot::UserClasses, path});
}

bool FakeRegistry::CreateKey(RegistryRoot root, const std::string& path) {
  if (failCreate) return false;
  keys.insert({root, path});
  return true;
}

std::optional<uint32_t> FakeRegistry::ReadDword(RegistryRoot root, const std::string& path,
                                                const std::string& name) {
  auto it = values.find({root, path, name});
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
  values[{root, path, name}] = Value{std::nullopt, value};
  ++writes;
  return true;
}

void FakeRegistry::SetDword(RegistryRoot root, const std::string& path, const std::string& name,
                            uint32_t v) {
  keys.insert({root, path});
  values[{root, path, name}] = Value{v, std::nullopt};
}

bool FakeFiles::DirectoryExists(const std::string& path) {
  return directories.count(WithoutTrailingBackslash(path)) != 0;
}

bool FakeFiles::CopyFileOver(const std::string& from, const std::string& to) {
  copies.emplace_back(from, to);
  if (copyFailuresLeft > 0) {
    --copyFailuresLeft;
    return false;
  }
  files.insert(to);
  return true;
}

bool FakeFiles::RemoveFile(const std::string& path) {
  files.erase(path);
  return true;
}

void FakeThreads::RunPending() {
  while (!pending.empty()) {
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

bool FakeDownloads::DownloadToFile(const std::string& url, const std::string& path) {
  requests.emplace_back(url, path);
  const auto it = content.find(url);
  if (it == content.end()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(it->second.data(), static_cast<std::streamsize>(it->second.size()));
  return static_cast<bool>(out);
}

bool FakeProcess::PostQuitToWindowOfClass(const std::string& className) {
  if (!windowClasses.count(className)) return false;
  quitPostedTo.push_back(className);
  return true;
}

}  // namespace framix::platform
