#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace framix::platform {

enum class RegistryRoot {
  ClassesRoot,  // the merged view of the machine's and the user's file classes
  UserClasses,  // the current user's own classes (writable by a standard user)
  CurrentUser,
};

// The few registry operations the program needs. Paths use "\" between keys, without a
// leading one. Every call opens and closes its key; failures are reported as results,
// never thrown, because no registry failure is ever shown to the user.
class Registry {
 public:
  virtual ~Registry() = default;
  virtual bool KeyExists(RegistryRoot root, const std::string& path) = 0;
  // Opens the key, creating it and missing parents when needed.
  virtual bool CreateKey(RegistryRoot root, const std::string& path) = 0;
  // An empty name is the key's default value. A value of another type reads as absent.
  virtual std::optional<uint32_t> ReadDword(RegistryRoot root, const std::string& path,
                                            const std::string& name) = 0;
  virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& path,
                                                const std::string& name) = 0;
  virtual bool WriteString(RegistryRoot root, const std::string& path, const std::string& name,
                           const std::string& value) = 0;
};

}  // namespace framix::platform
