#include "Script/SScriptGlobals.h"

#include <unordered_map>
#include <vector>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

void SScriptGlobals::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  const int first = records.Size();
  STypeTableOf::LoadFromWorld(database, cursor, archive, version);
  for (int i = first; i < records.Size(); ++i) {
    const char* name = records[i]->name.name;
    if (name == nullptr || name[0] == 0)
      FATAL_ERROR_DETAIL("Script/SScriptGlobals", 40, "A script global in %s has an empty name",
                         archive.GetRecordName().c_str());
  }
}

void SScriptGlobals::SaveValues(SArchive& archive) {
  archive.SerializeTag(kSaveTag);
  uint16_t count = SerializeCount(archive, records.Size(), 0);
  for (uint16_t i = 0; i < count; ++i) {
    SScriptGlobal* global = records[i];
    archive.SerializeCString(global->name.name);
    global->SerializeValue(archive);
  }
}

void SScriptGlobals::ReadValues(SArchive& archive, std::vector<SavedValue>& values) {
  values.clear();
  archive.SerializeTag(kSaveTag);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // A name's NUL, the kind byte and the shortest value.
  if (!archive.CheckCount(count, 3)) return;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    SavedValue value;
    archive.SerializeString(value.name);
    SScriptGlobal read;
    read.SerializeValue(archive, true);
    if (archive.HasFailed()) return;
    value.value = read.value;
    values.push_back(std::move(value));
  }
  // The writer ends the record after the last value.
  if (const uint32_t left = archive.BytesPastEnd()) {
    archive.Reject(std::to_string(left) + " bytes follow the last global's value");
    return;
  }
}

void SScriptGlobals::LoadValues(SArchive& archive, std::vector<std::string>* unknown,
                                std::vector<std::string>* surplus) {
  std::vector<SavedValue> values;
  ReadValues(archive, values);
  if (archive.HasFailed()) return;
  // Scripts reach only the first global of a name; the others keep the 0 they started with. Handing
  // the saved values back in their order keeps the one scripts set where scripts read it.
  std::unordered_map<std::string, std::vector<SScriptGlobal*>> declared;
  for (SScriptGlobal* global : records)
    if (global->name.name != nullptr) declared[global->name.name].push_back(global);
  std::unordered_map<std::string, size_t> taken;
  for (const SavedValue& value : values) {
    const size_t nth = taken[value.name]++;
    const auto found = declared.find(value.name);
    if (found != declared.end() && nth < found->second.size()) {
      found->second[nth]->value.Assign(value.value);
    } else if (nth == 0) {
      if (unknown != nullptr) unknown->push_back(value.name);
    } else if (surplus != nullptr) {
      surplus->push_back(value.name);
    }
  }
}
