/*
 * Checks, over a table of cases, that OutputPathFor puts the suffix that SuffixOrDefault yields
 * just before the extension of the last path component, with either separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "output/output_path.h"

namespace framix::output {
namespace {

TEST(OutputPath, SuffixGoesBeforeTheExtensionOfTheLastComponent) {
  struct Case {
    const char* photo;
    const char* suffixField;
    const char* expected;
  };
  // An empty field falls back to "_croped", but blanks count as a suffix; a dot in a folder or a
  // name without an extension leaves the suffix at the end, and only the last dot of the name
  // counts.
  const Case cases[] = {
      {"D:\\Pics\\IMG_0001.JPG", "_croped", "D:\\Pics\\IMG_0001_croped.JPG"},
      {"D:\\Pics\\IMG_0001.JPG", "", "D:\\Pics\\IMG_0001_croped.JPG"},
      {"D:\\Pics\\IMG_0001.JPG", "-small", "D:\\Pics\\IMG_0001-small.JPG"},
      {"D:\\Pics\\IMG_0001.JPG", "  ", "D:\\Pics\\IMG_0001  .JPG"},
      {"D:\\Pics\\photo", "", "D:\\Pics\\photo_croped"},
      {"D:\\my.pics\\photo", "", "D:\\my.pics\\photo_croped"},
      {"D:\\Pics\\a.b.jpeg", "_x", "D:\\Pics\\a.b_x.jpeg"},
      {"D:\\Pics\\.jpg", "_x", "D:\\Pics\\_x.jpg"},
      {"/home/я/фото.jpg", "", "/home/я/фото_croped.jpg"},
      {"C:/my.pics/photo", "", "C:/my.pics/photo_croped"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputPathFor(c.photo, SuffixOrDefault(c.suffixField)), c.expected)
        << c.photo << " + \"" << c.suffixField << "\"";
  }
}

}  // namespace
}  // namespace framix::output
