/*
 * Keeps C texts by pointer and, when the list owns them, pairs each copy made in Add with a
 * delete[] in Clear, so `owns` must not change while entries are present. Reading from an archive
 * goes through Add and follows the same ownership.
 */
#include "Objects/StringList.h"

#include <algorithm>
#include <cstring>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

void StringList::Add(const char* text) {
  if (!owns || text == nullptr) {
    strings.push_back(text);
    return;
  }
  char* copy = nullptr;
  String::ReplaceCopy(copy, text);
  strings.push_back(copy);
}

int StringList::IndexOf(const char* text) const {
  if (text == nullptr) return -1;
  for (size_t i = 0; i < strings.size(); ++i) {
    if (strings[i] != nullptr && std::strcmp(strings[i], text) == 0) return static_cast<int>(i);
  }
  return -1;
}

void StringList::Clear() {
  if (owns) {
    for (const char* text : strings) delete[] text;
  }
  strings.clear();
}

void StringList::Destroy() {
  Clear();
  // clear() keeps the vector's capacity; the swap hands the storage to an empty temporary, which
  // frees it at the end of the statement.
  std::vector<const char*>().swap(strings);
}

void StringList::Serialize(SArchive& archive) {
  if (archive.IsWriting()) {
    // The cast below would cut 70000 entries to a count of 4464.
    if (strings.size() > 0xFFFF) FATAL_ERROR("Objects/StringList", 57);
    uint16_t count = static_cast<uint16_t>(strings.size());
    archive.SerializeShort(count);
    for (const char* text : strings) archive.SerializeCString(text);
    return;
  }
  uint16_t count = 0;
  archive.SerializeShort(count);
  // Every text takes at least its NUL.
  if (!archive.CheckCount(count, 1)) return;
  for (uint16_t i = 0; i < count; ++i) {
    const char* text = nullptr;
    archive.SerializeCString(text);
    Add(text);
  }
}

bool StringList::Less(const char* first, const char* second) {
  // Two nulls compare false both ways, as the strict ordering that stable_sort requires.
  if (first == nullptr) return false;
  if (second == nullptr) return true;
  // strcmp compares as unsigned char, and a prefix sorts first.
  return std::strcmp(first, second) < 0;
}

void StringList::Sort() {
  std::stable_sort(strings.begin(), strings.end(), &StringList::Less);
}
