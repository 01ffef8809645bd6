#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace OrvaneData {

// One "key = value" line of a section, with its line number. It binds as [key, value].
struct WorldTextField {
  std::string key;
  std::string value;
  int line = 0;

  template <size_t I>
  const std::string& get() const {
    return I == 0 ? key : value;
  }
};

// One record of a sample world's readable text: a "[kind name]" line and the "key = value" lines under
// it. Lines starting with '#' are comments; "\n" in a value is a line break.
struct WorldTextSection {
  std::string kind;
  std::string name;
  int line = 0;
  std::vector<WorldTextField> fields;

  // The value of a key, or null when the section has none.
  const std::string* Find(const std::string& key) const;
  // The first field of a key, or null.
  const WorldTextField* FindField(const std::string& key) const;
  // The value of a key; a missing one is an error naming the file and line.
  const std::string& Get(const std::string& key) const;
  // A whole number of the key within [low, high]; anything else is an error naming its field.
  int GetNumber(const std::string& key, int low, int high) const;
  // A number in `text`, the field's value or one of its words, within [low, high]; anything else is an
  // error naming the field.
  long FieldNumber(const WorldTextField& field, const std::string& text, long low, long high,
                   int base = 10) const;
  // An error naming the file and the section's line.
  [[noreturn]] void Fail(const std::string& what) const;
  // An error naming the file, the field's line, the section and the field's key.
  [[noreturn]] void FailField(const WorldTextField& field, const std::string& what) const;
  // As above for the first field of the key; without one, at the section's line.
  [[noreturn]] void FailField(const std::string& key, const std::string& what) const;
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

template <>
struct std::tuple_size<OrvaneData::WorldTextField> : std::integral_constant<size_t, 2> {};
template <size_t I>
struct std::tuple_element<I, OrvaneData::WorldTextField> {
  using type = const std::string;
};
