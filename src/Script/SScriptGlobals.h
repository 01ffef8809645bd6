#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Objects/STypeTable.h"
#include "Script/SScriptGlobal.h"

class SArchive;

// The script globals that the loaded worlds declare (chunk 16), with their current values.
class SScriptGlobals : public STypeTableOf<SScriptGlobal, 16> {
 public:
  static constexpr uint8_t kSaveTag = 16;

  // Appends the globals of the world's chunk at the cursor; a global without a name is fatal, naming
  // the record: scripts and saves know a global by its name alone.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);

  // The first global of that name, or null.
  SScriptGlobal* Find(const char* name) const { return records.FindItemByName(name); }
  SScriptGlobal* Find(const std::string& name) const { return Find(name.c_str()); }

  // Record 3002 of a save: every global in table order with its value in its current kind. On
  // reading, a name that several worlds declare was saved once for each of them: its n-th value goes
  // to its n-th global. Names no world declares go to `unknown` when given, and a name saved more
  // often than the worlds declare it now to `surplus` once for each value too many; both are dropped.
  void SaveValues(SArchive& archive);
  // A kind other than integer (0) or text (1) was never written.
  void LoadValues(SArchive& archive, std::vector<std::string>* unknown = nullptr,
                  std::vector<std::string>* surplus = nullptr);

  // One value of record 3002.
  struct SavedValue {
    std::string name;
    SScriptValue value;
  };
  // Reads record 3002 in its order and changes no global. Besides a kind the writer never gives, the
  // record is rejected for bytes after the last value. A name saved more often than the worlds declare
  // it (a world that declared it too was changed since) and one no world declares (renamed since) are
  // what a save of an earlier world holds, and are read.
  static void ReadValues(SArchive& archive, std::vector<SavedValue>& values);
};
