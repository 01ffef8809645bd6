#pragma once

// The texts of a map entry; they point into the map's kept entries record.
class SMapEntryNames {
 public:
  const char* name = nullptr;  // the id scripts address the entry by
  const char* npcKey = nullptr;
  const char* scriptProgram = nullptr;
};
