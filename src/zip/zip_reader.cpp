/*
 * Implements ZipReader's range-checked reads; FromMemory's source copies straight from the
 * caller's buffer and relies on Read having checked the range first.
 */
#include "zip/zip_reader.h"

#include <cstring>

namespace framix {

ZipReader ZipReader::FromMemory(const uint8_t* data, size_t size) {
  return ZipReader(size, [data](uint64_t offset, uint8_t* out, size_t length) {
    if (length > 0) std::memcpy(out, data + offset, length);
    return true;
  });
}

bool ZipReader::Read(uint64_t offset, size_t length, uint8_t* out) const {
  if (!Contains(offset, length)) return false;
  if (length == 0) return true;
  return source_ && source_(offset, out, length);
}

bool ZipReader::ReadString(uint64_t offset, size_t length, std::string& out) const {
  if (!Contains(offset, length)) return false;
  // If the source fails, `out` keeps `length` zero bytes.
  out.assign(length, '\0');
  return Read(offset, length, reinterpret_cast<uint8_t*>(out.data()));
}

}  // namespace framix
