#include "Script/SScriptGlobals.h"

#include "Core/SArchive.h"

void SScriptGlobals::SaveValues(SArchive& archive) {
  archive.SerializeTag(kSaveTag);
  uint16_t count = SerializeCount(archive, records.Size(), 0);
  for (uint16_t i = 0; i < count; ++i) {
    SScriptGlobal* global = records[i];
    archive.SerializeCString(global->name.name);
    global->SerializeValue(archive);
  }
}

void SScriptGlobals::LoadValues(SArchive& archive, std::vector<std::string>* unknown) {
  archive.SerializeTag(kSaveTag);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // A name's NUL, the kind byte and the shortest value.
  if (!archive.CheckCount(count, 3)) return;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    std::string name;
    archive.SerializeString(name);
    SScriptGlobal read;
    read.SerializeValue(archive, true);
    if (archive.HasFailed()) return;
    SScriptGlobal* global = Find(name);
    if (global == nullptr) {
      if (unknown != nullptr) unknown->push_back(name);
      continue;
    }
    global->value.Assign(read.value);
  }
}
