#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace OrvaneData {

// One record of a sample world's readable text: a "[kind name]" line and the "key = value" lines under
// it. Lines starting with '#' are comments; "\n" in a value is a line break.
struct WorldTextSection {
  std::string kind;
  std::string name;
  int line = 0;
  std::vector<std::pair<std::string, std::string>> fields;

  // The value of a key, or null when the section has none.
  const std::string* Find(const std::string& key) const;
  // The value of a key; a missing one is an error naming the file and line.
  const std::string& Get(const std::string& key) const;
  // A whole number of the key within [low, high].
  int GetNumber(const std::string& key, int low, int high) const;
  // An error naming the file and line.
  [[noreturn]] void Fail(const std::string& what) const;
  // An error unless the section is of this kind.
  void ExpectKind(const char* expected) const;

  std::string file;
};

// The sections of a text; a line that is neither a section, a field nor a comment is an error.
std::vector<WorldTextSection> ParseWorldText(const std::string& text, const std::string& fileName);
// The sections of a file, their errors naming it by its path; an unreadable file is an error naming it.
std::vector<WorldTextSection> ReadWorldTextFile(const std::filesystem::path& file);
// The blank-separated words of a value.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace OrvaneData
