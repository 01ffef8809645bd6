#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneTools {

// An author's source text as its lines read: a UTF-8 byte order mark at its start and the carriage
// return of every CRLF line end are dropped. Editors write both unasked and neither means anything in
// a source, so a file saved on any system reads alike.
std::string CleanSourceText(std::string text);
// The cleaned text of a file; one that cannot be read throws std::runtime_error naming it.
std::string ReadSourceText(const std::filesystem::path& file);

// The whole text as a number in the base (0: decimal, 0x hexadecimal or 0 octal), or none for an
// empty text, a text with anything after the number, or one past a long.
std::optional<long> WholeNumber(const std::string& text, int base = 10);

// "FILE line N: WHAT", the form of every refusal that names a source line.
std::string AtLine(const std::string& file, int line, const std::string& what);

// One row of a table of blank-separated words ('#' starts a comment), with its line.
struct SourceRow {
  int line = 0;
  std::vector<std::string> words;
};
// The rows of a table text that hold a word, in order.
std::vector<SourceRow> ParseSourceRows(const std::string& text);

// The names of one kind of record a file or a map gives, each with the line that first gave it: the
// game finds such a record by its name and takes the first, so a second one of a name would never be
// found.
class UniqueNames {
 public:
  // `kind` names the record in the refusal ("item type", "entry").
  UniqueNames(std::string file, std::string kind) : file_(std::move(file)), kind_(std::move(kind)) {}
  // Throws std::runtime_error naming both lines when the name was given before.
  void Add(const std::string& name, int line);

 private:
  std::string file_;
  std::string kind_;
  std::map<std::string, int> lines_;
};

}  // namespace OrvaneTools
