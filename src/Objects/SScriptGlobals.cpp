/*
 * Stores the current values of the script globals in a save and puts them back by name. Loading
 * adds no globals, so the worlds that declare them must be loaded first; a global the save lacks
 * keeps its value.
 */
#include "Objects/SScriptGlobals.h"

#include "Core/SArchive.h"

// The pointer leads into the vector, so it holds only until globals grows or is cleared.
SScriptGlobals::Global* SScriptGlobals::Find(const std::string& name) {
  for (Global& global : globals) {
    if (global.name == name) return &global;
  }
  return nullptr;
}

void SScriptGlobals::SaveValues(SArchive& archive) {
  archive.SerializeTag(kSaveTag);
  // The count has 16 bits: without the cap, 65537 globals would be written as 1.
  uint16_t count = static_cast<uint16_t>(globals.size() > 0xFFFF ? 0xFFFF : globals.size());
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) {
    Global& global = globals[i];
    archive.SerializeString(global.name);
    uint8_t isText = global.isText ? 1 : 0;
    archive.SerializeByte(isText);
    if (isText)
      archive.SerializeString(global.text);
    else
      archive.SerializeInt(global.value);
  }
}

void SScriptGlobals::LoadValues(SArchive& archive) {
  archive.SerializeTag(kSaveTag);
  uint16_t count = 0;
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    Global read;
    archive.SerializeString(read.name);
    uint8_t isText = 0;
    archive.SerializeByte(isText);
    read.isText = isText != 0;
    if (read.isText)
      archive.SerializeString(read.text);
    else
      archive.SerializeInt(read.value);
    // A value cut short must not reach the table; globals set before it keep their new values.
    if (archive.HasFailed()) return;
    Global* global = Find(read.name);
    // The unknown global's value has been read by now, so the archive stands at the next entry.
    if (global == nullptr) continue;
    global->isText = read.isText;
    global->text = read.isText ? read.text : std::string();
    global->value = read.isText ? 0 : read.value;
  }
}
