#pragma once

#include <cstdint>
#include <string>

#include "Core/PointerArray.h"
#include "Core/SArchive.h"
#include "Core/SName.h"
#include "Objects/StringList.h"

class SGame;

// Base of the world records that own pictures: a name that points into the loaded world record
// and the names of the record's media variants (alternative pictures kept by the media store).
class SNamedRecord {
 public:
  // Worlds before this version have no media-variant block after their record lists.
  static constexpr int kFirstMediaVariantVersion = 42;

  SNamedRecord() = default;
  virtual ~SNamedRecord() = default;
  SNamedRecord(const SNamedRecord&) = delete;
  SNamedRecord& operator=(const SNamedRecord&) = delete;

  const char* GetName() const { return name.name; }

  // Both directions: a u16 count and that many variant names (reading appends to the list).
  void ReadMediaVariantNames(SArchive& archive);
  // The block after a list of named records (both directions; none before version 42): a u16
  // count of records with variants, then per record its name and its variant names. Names are
  // looked up among the records from `first` on, the ones just read; an unknown name is fatal. On
  // reading, each of those records learns its source.
  template <class Record>
  static void ReadMediaVariantLists(SArchive& archive, const PointerArray<Record>& records, int first,
                                    int version);

  // Loads each listed variant the media store knows and has not loaded yet, and shows it in its
  // published slot; unknown names are skipped.
  void LoadMediaVariants(SGame* game);
  // Frees each listed variant's loaded record; its slot goes back to the base picture's own colours.
  void UnloadMediaVariants(SGame* game);

  // " in <source>", or nothing for a record made otherwise.
  std::string InSource() const { return source.empty() ? std::string() : " in " + source; }

  SName name;
  StringList mediaVariants{false};
  // The world record it was read from: its pictures are looked up once every world is open, and a
  // missing one is reported naming it.
  std::string source;

 private:
  [[noreturn]] static void UnknownRecord(const SArchive& archive, const char* recordName);
};

template <class Record>
void SNamedRecord::ReadMediaVariantLists(SArchive& archive, const PointerArray<Record>& records, int first,
                                         int version) {
  if (!archive.IsWriting())
    for (int i = first; i < records.Size(); ++i) records[i]->source = archive.GetRecordName();
  if (version < kFirstMediaVariantVersion) return;
  if (archive.IsWriting()) {
    int listed = 0;
    for (int i = first; i < records.Size(); ++i) listed += records[i]->mediaVariants.Size() > 0 ? 1 : 0;
    uint16_t count = static_cast<uint16_t>(listed);
    archive.SerializeShort(count);
    for (int i = first; i < records.Size(); ++i) {
      Record* record = records[i];
      if (record->mediaVariants.Size() == 0) continue;
      const char* recordName = record->GetName();
      archive.SerializeCString(recordName);
      record->ReadMediaVariantNames(archive);
    }
    return;
  }
  uint16_t count = 0;
  archive.SerializeShort(count);
  // A name's NUL and a u16 count at the least.
  if (!archive.CheckCount(count, 3)) return;
  for (uint16_t i = 0; i < count; ++i) {
    const char* recordName = nullptr;
    archive.SerializeCString(recordName);
    int index = records.FindByName(recordName, first, records.Size());
    if (index >= records.Size()) UnknownRecord(archive, recordName);
    records[index]->ReadMediaVariantNames(archive);
  }
}
