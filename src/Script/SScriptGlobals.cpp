#include "Script/SScriptGlobals.h"

#include <set>
#include <unordered_map>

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

void SScriptGlobals::ReadValues(SArchive& archive, std::vector<SavedValue>& values) const {
  values.clear();
  archive.SerializeTag(kSaveTag);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // A name's NUL, the kind byte and the shortest value.
  if (!archive.CheckCount(count, 3)) return;
  std::unordered_map<std::string, int> saved;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    SavedValue value;
    archive.SerializeString(value.name);
    SScriptGlobal read;
    read.SerializeValue(archive, true);
    if (archive.HasFailed()) return;
    value.value = read.value;
    ++saved[value.name];
    values.push_back(std::move(value));
  }
  // The writer ends the record after the last value.
  if (const uint32_t left = archive.BytesPastEnd()) {
    archive.Reject(std::to_string(left) + " bytes follow the last global's value");
    return;
  }
  // The writer saves each declared global once, under its whole name.
  std::unordered_map<std::string, int> declared;
  for (const SScriptGlobal* global : records)
    if (global->name.name != nullptr) ++declared[global->name.name];
  std::set<std::string> unsaved;
  for (const auto& [name, times] : declared) {
    if (saved.count(name) == 0) unsaved.insert(name);
    if (saved.count(name) != 0 && saved[name] > times) {
      archive.Reject("the script global \"" + name + "\" is saved " + std::to_string(saved[name]) +
                     " times; the worlds declare it " +
                     (times == 1 ? "once" : std::to_string(times) + " times"));
      return;
    }
  }
  for (const SavedValue& value : values) {
    if (declared.count(value.name) != 0) continue;
    // A zero byte in a name ends it early: what is left is the start of a global the save lacks.
    const auto longer = unsaved.lower_bound(value.name);
    if (longer != unsaved.end() && longer->compare(0, value.name.size(), value.name) == 0) {
      archive.Reject("the script global \"" + value.name + "\" is \"" + *longer + "\" cut short");
      return;
    }
  }
}

void SScriptGlobals::LoadValues(SArchive& archive, std::vector<std::string>* unknown) {
  std::vector<SavedValue> values;
  ReadValues(archive, values);
  if (archive.HasFailed()) return;
  for (const SavedValue& value : values) {
    SScriptGlobal* global = Find(value.name);
    if (global == nullptr) {
      if (unknown != nullptr) unknown->push_back(value.name);
      continue;
    }
    global->value.Assign(value.value);
  }
}
