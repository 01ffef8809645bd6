/*
 * Turns raw source text into cleaned text, numbers and numbered rows of words, and words the
 * errors that point back to a line. ReadSourceText passes a file's bytes through CleanSourceText,
 * while ParseSourceRows takes its text as given. UniqueNames keeps the only state that lasts
 * between calls.
 */
#include "common/SourceText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace OrvaneTools {

std::string CleanSourceText(std::string text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::string clean;
  clean.reserve(text.size());
  // Only a return right before a newline goes: "a\r\r\nb" becomes "a\r\nb", and a lone one stays.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') clean += text[i];
  return clean;
}

std::string ReadSourceText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return CleanSourceText(text.str());
}

std::optional<long> WholeNumber(const std::string& text, int base) {
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used, base);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stol stops quietly at the first character it cannot use, so "12x" leaves used at 2 of 3 and
  // gives none.
  if (used == 0 || used != text.size()) return std::nullopt;
  return value;
}

std::string AtLine(const std::string& file, int line, const std::string& what) {
  return file + " line " + std::to_string(line) + ": " + what;
}

std::vector<SourceRow> ParseSourceRows(const std::string& text) {
  std::vector<SourceRow> rows;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before empty rows are dropped, so a row keeps its line in the text.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    SourceRow row{number, {}};
    for (std::string word; fields >> word;) row.words.push_back(word);
    if (!row.words.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

void UniqueNames::Add(const std::string& name, int line) {
  // emplace leaves an existing entry alone, so first->second still holds the earlier line.
  const auto [first, added] = lines_.emplace(name, line);
  if (!added)
    throw std::runtime_error(AtLine(file_, line,
                                    "the " + kind_ + " \"" + name + "\" is given twice, first at line " +
                                        std::to_string(first->second) + ": the game finds only that one"));
}

}  // namespace OrvaneTools
