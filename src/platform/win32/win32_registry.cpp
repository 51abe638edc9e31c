/*
 * Each call opens or creates a Key for just that call, and the Key closes the handle when it goes
 * out of scope. Reads of the classes root look under the per-user classes subtree when the key is
 * absent. Strings are read in two passes, first for the size and then into a buffer.
 */
#include <windows.h>

#include "platform/registry.h"
#include "platform/win32/wide.h"

namespace framix::platform {
namespace {

// HKCR is the merged view: reads see the user's and the machine's classes, but writes
// land in the machine's part, which a standard user may not change. Writes for the user
// therefore go to HKCU\Software\Classes. Wine's HKCR does not show that part, so reads
// of the classes root look there as well when HKCR has nothing.
struct RootKey {
  HKEY key;
  std::wstring prefix;
};

// An enum value outside the switch falls through to the current user's root with no prefix.
RootKey Resolve(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return {HKEY_CLASSES_ROOT, L""};
    case RegistryRoot::UserClasses: return {HKEY_CURRENT_USER, L"Software\\Classes\\"};
    case RegistryRoot::CurrentUser: return {HKEY_CURRENT_USER, L""};
  }
  return {HKEY_CURRENT_USER, L""};
}

class Key {
 public:
  // On any failure key_ stays null and the status is dropped, so callers test the object through
  // its bool conversion.
  Key(RegistryRoot root, const std::string& path, REGSAM access, bool create) {
    const RootKey r = Resolve(root);
    const std::wstring full = r.prefix + Widen(path);
    const LSTATUS status =
        create ? RegCreateKeyExW(r.key, full.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
               : RegOpenKeyExW(r.key, full.c_str(), 0, access, &key_);
    if (status != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

class RegistryImpl final : public Registry {
 public:
  bool KeyExists(RegistryRoot root, const std::string& path) override {
    if (Key(root, path, KEY_READ, false)) return true;
    // Only ClassesRoot falls back, and only once, because the retry with UserClasses does not
    // recurse.
    return root == RegistryRoot::ClassesRoot && KeyExists(RegistryRoot::UserClasses, path);
  }

  bool CreateKey(RegistryRoot root, const std::string& path) override {
    return static_cast<bool>(Key(root, path, KEY_ALL_ACCESS, true));
  }

  std::optional<uint32_t> ReadDword(RegistryRoot root, const std::string& path,
                                    const std::string& name) override {
    Key key(root, path, KEY_READ, false);
    if (!key) return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof(value);
    // A value that exists but is not a REG_DWORD, or whose size is not four bytes, counts as
    // absent.
    if (RegQueryValueExW(key.get(), Widen(name).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
      return std::nullopt;
    }
    return value;
  }

  std::optional<std::string> ReadString(RegistryRoot root, const std::string& path,
                                        const std::string& name) override {
    Key key(root, path, KEY_READ, false);
    if (!key) {
      // The fallback runs only when the key cannot be opened; a key that opens but lacks the value
      // returns nothing.
      if (root == RegistryRoot::ClassesRoot) return ReadString(RegistryRoot::UserClasses, path, name);
      return std::nullopt;
    }
    const std::wstring wname = Widen(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
      return std::nullopt;
    }
    // One character beyond the reported size leaves room for a terminator even if the stored data
    // has none; a reported 10 bytes gives a 6-character, 12-byte buffer.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), wname.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    // The second query reports the bytes actually written, and wcsnlen cuts at the first NUL among
    // them, dropping the stored terminator.
    value.resize(wcsnlen(value.c_str(), size / sizeof(wchar_t)));
    return Narrow(value);
  }

  bool WriteString(RegistryRoot root, const std::string& path, const std::string& name,
                   const std::string& value) override {
    Key key(root, path, KEY_ALL_ACCESS, true);
    if (!key) return false;
    const std::wstring wvalue = Widen(value);
    // An empty name writes the key's default value through a null name; the byte count includes
    // the terminating NUL.
    return RegSetValueExW(key.get(), name.empty() ? nullptr : Widen(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(wvalue.c_str()),
                          static_cast<DWORD>((wvalue.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
};

}  // namespace

Registry& Win32Registry() {
  static RegistryImpl registry;
  return registry;
}

}  // namespace framix::platform
