/*
 * Turns readable world text into sections of key and value fields, and gives checked access to
 * them. ParseWorldText stores the file name and line numbers in what it builds, so that the
 * getters can still name the place of a bad value long after parsing. Failures are thrown as
 * std::runtime_error. Get and GetNumber rest on FindField, so they share its choice among repeated
 * keys.
 */
#include "WorldText.h"

#include <sstream>
#include <stdexcept>

#include "common/SourceText.h"

namespace OrvaneData {

namespace {

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Replaces just the two escapes \n and \r. A backslash before another character, or at the very
// end, is kept as written.
std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 'r')) {
      out += value[i + 1] == 'n' ? '\n' : '\r';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

// Searches in file order, so the first of repeated keys wins; the parser keeps the later ones in
// fields. The pointer is good only while fields is left unchanged.
const WorldTextField* WorldTextSection::FindField(const std::string& key) const {
  for (const WorldTextField& field : fields)
    if (field.key == key) return &field;
  return nullptr;
}

const std::string* WorldTextSection::Find(const std::string& key) const {
  const WorldTextField* field = FindField(key);
  return field != nullptr ? &field->value : nullptr;
}

const std::string& WorldTextSection::Get(const std::string& key) const {
  const std::string* value = Find(key);
  if (value == nullptr)
    throw std::runtime_error(file + " line " + std::to_string(line) + ": [" + kind + " " + name + "] lacks " +
                             key);
  return *value;
}

int WorldTextSection::GetNumber(const std::string& key, int low, int high) const {
  const std::string& value = Get(key);
  // Get has already thrown if the key is missing, so FindField cannot return null here. The result
  // fits an int because both bounds are ints.
  return int(FieldNumber(*FindField(key), value, low, high));
}

long WorldTextSection::FieldNumber(const WorldTextField& field, const std::string& text, long low, long high,
                                   int base) const {
  const std::optional<long> number = OrvaneTools::WholeNumber(text, base);
  // The empty result is tested first, as the range tests read the number.
  if (!number || *number < low || *number > high)
    FailField(field,
              "\"" + text + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high));
  return *number;
}

std::vector<WorldTextSection> ParseWorldText(const std::string& source, const std::string& fileName) {
  std::vector<WorldTextSection> sections;
  std::istringstream lines(OrvaneTools::CleanSourceText(source));
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    // Counted before blank lines and comments are skipped, so that reported line numbers include
    // them.
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = fileName + " line " + std::to_string(number);
    if (line.front() == '[') {
      // A lone "[" fails here too, so the line has at least two characters when the brackets are
      // cut off below.
      if (line.back() != ']') throw std::runtime_error(where + ": a section ends with ']'");
      std::istringstream parts(line.substr(1, line.size() - 2));
      WorldTextSection section;
      parts >> section.kind >> section.name;
      std::string extra;
      // "[]" has no kind and "[a b c]" has a word too many; both are refused. A kind alone passes,
      // with an empty name.
      if (section.kind.empty() || (parts >> extra))
        throw std::runtime_error(where + ": expected [KIND NAME]");
      section.line = number;
      section.file = fileName;
      sections.push_back(std::move(section));
      continue;
    }
    // Only the first '=' splits the line: "rule = a=b" gives the key "rule" and the value "a=b".
    size_t equals = line.find('=');
    if (equals == std::string::npos || sections.empty())
      throw std::runtime_error(where + ": expected KEY = VALUE under a [KIND NAME] line");
    // Trimmed before unescaping; the other way round, a \r escape at the end of a value would be
    // cut off as white space.
    sections.back().fields.push_back(
        {Trim(line.substr(0, equals)), Unescape(Trim(line.substr(equals + 1))), number});
  }
  return sections;
}

std::vector<WorldTextSection> ReadWorldTextFile(const std::filesystem::path& file) {
  // Named by its path: every world has files of the same names.
  return ParseWorldText(OrvaneTools::ReadSourceText(file), file.string());
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void WorldTextSection::Fail(const std::string& what) const {
  throw std::runtime_error(file + " line " + std::to_string(line) + ": " + what);
}

void WorldTextSection::FailField(const WorldTextField& field, const std::string& what) const {
  throw std::runtime_error(
      OrvaneTools::AtLine(file, field.line, "[" + kind + " " + name + "] " + field.key + ": " + what));
}

void WorldTextSection::FailField(const std::string& key, const std::string& what) const {
  // This overload does not return, so the line below is reached only when the key is missing.
  if (const WorldTextField* field = FindField(key)) FailField(*field, what);
  Fail("[" + kind + " " + name + "] " + key + ": " + what);
}

void WorldTextSection::ExpectKind(const char* expected) const {
  if (kind != expected) Fail("expected [" + std::string(expected) + " NAME]");
}

}  // namespace OrvaneData
