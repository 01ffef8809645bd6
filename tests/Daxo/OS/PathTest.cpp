/*
 * Checks Path as plain text handling, without touching the disk. Backslashes become '/' on the way
 * in, and a path is then taken apart, joined or walked by component. The tables fix the edge
 * cases: drive letters, the root, closing and doubled slashes, and empty text. The same rules
 * serve the resource id helpers at the end, which split and join '/'-separated names.
 */
#include "Daxo/OS/Path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FatalHook.h"

namespace {

using Daxo::Path;

// The name begins after the last '/' or after a drive's colon. A closing '/' gives the name ".",
// so "a/b/" has the parent "a/b", while a root '/' is a name of its own: "C:/" splits into "C:"
// and "/". The extension starts at the last dot of the name, so ".x" has an empty stem.
TEST(Path, Decomposition) {
  struct Case {
    const char* path;
    const char* parent;
    const char* fileName;
    const char* stem;
    const char* extension;
  } cases[] = {
      {"a/b", "a", "b", "b", ""},
      {"a/b/", "a/b", ".", ".", ""},
      {"/a", "/", "a", "a", ""},
      {"C:/a", "C:/", "a", "a", ""},
      {"a", "", "a", "a", ""},
      {"a/b.png", "a", "b.png", "b", ".png"},
      {"a/", "a", ".", ".", ""},
      {"C:/", "C:", "/", "/", ""},
      {"/", "", "/", "/", ""},
      {"a/b.tar.png", "a", "b.tar.png", "b.tar", ".png"},
      {"a/.x", "a", ".x", "", ".x"},
      {"ui.hd/x", "ui.hd", "x", "x", ""},
      {"C:x.y", "C:", "x.y", "x", ".y"},
      {"a//b", "a/", "b", "b", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Path path(c.path);
    EXPECT_EQ(path.GetParentPath().Text(), c.parent);
    EXPECT_EQ(path.GetFileName().Text(), c.fileName);
    EXPECT_EQ(path.GetStem().Text(), c.stem);
    EXPECT_EQ(path.GetExtension().Text(), c.extension);
    // RemoveFileName changes the path itself, so it works on a copy and must leave the same text
    // as GetParentPath returns.
    Path cut = path;
    EXPECT_EQ(cut.RemoveFileName().Text(), c.parent);
  }
}

// The dot in "ui.hd/x" belongs to the folder and stays. A closing '/' is removed even though there
// is no extension.
TEST(Path, RemoveExtensionTouchesOnlyTheLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"fonts/main.ttf", "fonts/main"},
      {"fonts/main", "fonts/main"},
      {"dir/", "dir"},
      {"ui.hd/x", "ui.hd/x"},
      {"ui.hd/x.dds", "ui.hd/x"},
      {"a.b.c", "a.b"},
      {"C:x.y", "C:x"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(Path(path).RemoveExtension().Text(), expected) << path;
}

// A '/' goes between the parts unless the path is empty or ends in '/' or ':', or the component is
// empty or brings its own. Where both sides have one they merge: "a/" and "/x" give "a/x".
TEST(Path, Append) {
  struct Case {
    const char* path;
    const char* component;
    const char* expected;
  } cases[] = {
      {"C:", "x", "C:x"}, {"a/", "/x", "a/x"}, {"a", "\\x\\y", "a/x/y"}, {"a", "", "a"},
      {"a", "b", "a/b"},  {"a/", "b", "a/b"},  {"a", "/b", "a/b"},       {"", "\\x", "/x"},
      {"", "", ""},       {"/", "x", "/x"},    {"a", "b/", "a/b/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " + " + c.component);
    Path appended(c.path);
    EXPECT_EQ(appended.Append(c.component).Text(), c.expected);
    Path bytes(c.path);
    EXPECT_EQ(bytes.AppendBytes(c.component, std::string(c.component).size()).Text(), c.expected);
    // The two Join forms return a new path and leave this one alone, unlike the Append forms
    // above.
    const Path original(c.path);
    EXPECT_EQ(original.JoinString(c.component).Text(), c.expected);
    EXPECT_EQ(original.Join(Path(c.component)).Text(), c.expected);
    EXPECT_EQ(original.Text(), c.path);
  }
}

TEST(Path, AppendBytesTakesOnlyTheCount) {
  Path path("a");
  // Two of the five bytes are taken, so the piece need not end in a zero.
  EXPECT_EQ(path.AppendBytes("bcdef", 2).Text(), "a/bc");
}

TEST(Path, BackslashesBecomeSlashesAndNativeTurnsThemBack) {
  EXPECT_EQ(Path("a\\b\\c").Text(), "a/b/c");
  EXPECT_EQ(Path(std::string("C:\\x")).Text(), "C:/x");
  // The count is in bytes of the input: three of them are 'a', the backslash and 'b'.
  EXPECT_EQ(Path("a\\bcd", 3).Text(), "a/b");
  EXPECT_EQ(Path("C:/a/b").ToNative(), "C:\\a\\b");
}

std::vector<std::string> Components(const Path& path) {
  std::vector<std::string> components;
  // Relies on Begin equalling End for an empty path, since a step past the end is fatal.
  for (Path::Iterator it = path.Begin(); !(it == path.End()); ++it) components.push_back(*it);
  return components;
}

TEST(Path, IteratorWalksTheComponents) {
  using List = std::vector<std::string>;
  // A root is a component of its own and a drive comes apart from it, so "C:/a/b" has four. A
  // closing '/' yields a last ".", and a doubled one yields an empty component between its
  // neighbours.
  const std::pair<const char*, List> cases[] = {
      {"a/b/c", {"a", "b", "c"}},
      {"/a/b", {"/", "a", "b"}},
      {"C:/a/b", {"C:", "/", "a", "b"}},
      {"C:a", {"C:", "a"}},
      {"C:/", {"C:", "/"}},
      {"/", {"/"}},
      {"a/b/", {"a", "b", "."}},
      {"a//b", {"a", "", "b"}},
      {"a", {"a"}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Components(Path(text)), expected) << text;
}

TEST(Path, MovingPastTheEndIsFatal) {
  const Path path("a/b");
  Path::Iterator end = path.End();
  // Increment and ++ must end in the same report, so the place and number are the same in both
  // checks.
  EXPECT_FATAL_AT(end.Increment(), "Daxo/OS/Path", 237);
  const Path empty;
  // With no components the iterator starts at the end, and its first step is already one too many.
  Path::Iterator begin = empty.Begin();
  EXPECT_TRUE(begin == empty.End());
  EXPECT_FATAL_AT(++begin, "Daxo/OS/Path", 237);
}

TEST(Path, ResourceIds) {
  EXPECT_EQ(Daxo::IdFileName("controls/inventory/equip"), "equip");
  EXPECT_EQ(Daxo::IdFileName("equip"), "equip");
  EXPECT_EQ(Daxo::IdFolder("controls/inventory/equip"), "controls/inventory");
  // An id without '/' has an empty folder and is all name.
  EXPECT_EQ(Daxo::IdFolder("equip"), "");

  EXPECT_EQ(Daxo::JoinId("fonts", "main"), "fonts/main");
  // An empty folder adds no '/', so JoinId puts back together what IdFolder and IdFileName took
  // apart, also for "equip".
  EXPECT_EQ(Daxo::JoinId("", "main"), "main");
  EXPECT_EQ(Daxo::JoinId("fonts", "/main"), "fonts/main");
  EXPECT_EQ(Daxo::JoinId("fonts", ""), "fonts");
  EXPECT_EQ(Daxo::JoinId(std::string("fonts"), std::string("main")), "fonts/main");
}

TEST(Path, StrEqual) {
  EXPECT_TRUE(Daxo::StrEqual("abc", "abc"));
  EXPECT_FALSE(Daxo::StrEqual("abc", "ABC"));
  EXPECT_FALSE(Daxo::StrEqual("abc", "abcd"));
  EXPECT_TRUE(Daxo::StrEqual("", ""));
  // Null and empty text are different, while two nulls are equal; null is a valid argument on
  // either side.
  EXPECT_FALSE(Daxo::StrEqual("", nullptr));
  EXPECT_TRUE(Daxo::StrEqual(nullptr, nullptr));
}

}  // namespace
