#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace framix::platform {

// A settings file's text as the profile functions read it: its sections in order (the
// lines before the first header in one without a name), each with its "key=value" lines,
// names and values stripped of the blanks around them. Lines without "=" or without a
// name are left out: the profile functions keep or drop them by rules of their own.
struct ProfileSection {
  std::string name;
  Profile::Lines lines;
  bool operator==(const ProfileSection&) const = default;
};
using ProfileText = std::vector<ProfileSection>;

ProfileText ReadProfileText(std::string_view utf8);

// What the profile functions make of a file's text by these edits: a key takes its new
// value in the first section of that name, or is added at its end, or in a new section at
// the end of the file; a section loses its lines wherever it occurs and takes the new ones
// in its first place. Names compare without regard to ASCII case.
void ApplyProfileEdits(ProfileText& text, const std::vector<Profile::Edit>& edits);

// Whether `after`, the text the profile functions wrote for the edits to `before`, is whole:
// the profile functions rewrite the whole file and report success even when the disk took
// only part of it, and what was cut off is missing here.
bool ProfileWriteIsWhole(std::string_view before, std::string_view after,
                         const std::vector<Profile::Edit>& edits);

}  // namespace framix::platform
