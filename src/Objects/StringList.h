#pragma once

#include <cstddef>
#include <vector>

class SArchive;

// A list of C texts that either owns heap copies of them or points at texts someone else keeps
// alive (a loaded world record or a literal). An entry may be null.
class StringList {
 public:
  explicit StringList(bool ownsStrings = false) : owns(ownsStrings) {}
  ~StringList() { Destroy(); }
  StringList(const StringList&) = delete;
  StringList& operator=(const StringList&) = delete;

  // Appends the text: a heap copy when the list owns its texts (null stays null), else the pointer.
  void Add(const char* text);
  // Index of the first entry equal to the text byte for byte; null entries and a null text never
  // match. -1 when none does.
  int IndexOf(const char* text) const;
  // Frees owned texts and empties the list; the storage stays.
  void Clear();
  // Frees owned texts and the storage.
  void Destroy();
  // Both directions: a u16 count, then the texts (an empty text stands for a null entry). Reading
  // appends; a borrowing list then points into the archive's record.
  void Serialize(SArchive& archive);
  // Ascending by unsigned bytes, a text before any longer text it begins; nulls last.
  void Sort();
  static bool Less(const char* first, const char* second);

  int Size() const { return static_cast<int>(strings.size()); }
  const char* At(int index) const { return strings[static_cast<size_t>(index)]; }

  bool owns;
  std::vector<const char*> strings;
};
