// orvane-data save FILE: a save game's summary and its records.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/FileHandle.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "Verb.h"

namespace {

// Texts from the file as printable characters; anything else shows as '?'.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

int Unreadable(const std::string& file, const char* what) {
  std::fprintf(stderr, "orvane-data save: \"%s\": %s\n", Printable(file).c_str(), what);
  return 1;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: orvane-data save FILE\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  // Only a regular file: a FIFO would wait for a writer, a folder is no save.
  if (!Daxo::FileHandle::ReadWholeFile(args[0], bytes)) return Unreadable(args[0], "cannot open");

  SFileStore store(nullptr, ".");
  PdbFile file(nullptr, &store);
  if (!file.TryOpenBytes(args[0], std::move(bytes), "OrvS") ||
      std::memcmp(file.GetHeader().type, "OrvS", 4) != 0)
    return Unreadable(args[0], "not a save");

  SArchive archive(nullptr);
  archive.SetChecking(true);
  std::unique_ptr<PdbRecord> header = file.ReadRecord(SSaveManager::kHeaderRecord);
  SSaveManager::Header read;
  if (!header) return Unreadable(args[0], "no header record");
  archive.AttachRecord(*header);
  if (!SSaveManager::ReadHeader(archive, read)) return Unreadable(args[0], "damaged header record");
  const bool large = read.version >= SSaveManager::kFirstLargeThumbnailVersion;
  std::printf("version: %u\n", read.version);
  std::printf("map: %s\n", Printable(read.mapTitle).c_str());
  std::printf("time: %s\n", Printable(read.timeText).c_str());
  std::printf("thumbnail: %ux%u\n", large ? 256u : 80u, large ? 144u : 50u);

  SSaveManager manager;
  std::unique_ptr<PdbRecord> record = file.ReadRecord(SSaveManager::kPlayerRecord);
  if (record) {
    archive.AttachRecord(*record);
    manager.summaryPlayer.Load(archive, read.version, manager);
  }
  if (record && !archive.HasFailed())
    std::printf("player: %s, %u hit points\n", Printable(manager.summaryPlayer.name).c_str(),
                manager.summaryPlayer.hitPoints);
  else
    std::printf("player: (unreadable)\n");

  record = file.ReadRecord(SSaveManager::kWorldListRecord);
  if (record) {
    archive.AttachRecord(*record);
    uint32_t count = 0;
    std::string currentId, currentMap;
    uint8_t start = 3;
    archive.SerializeUInt(count);
    archive.SerializeString(currentId);
    archive.SerializeString(currentMap);
    if (read.version >= 121) archive.SerializeByte(start);
    std::printf("current: %s / %s, start location %u\n", Printable(currentId).c_str(),
                Printable(currentMap).c_str(), start);
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
      std::string id, title;
      uint32_t number = 0;
      archive.SerializeString(id);
      if (read.version >= 133) archive.SerializeString(title);
      archive.SerializeUInt(number);
      if (!archive.HasFailed())
        std::printf("world: %s \"%s\" from record %u\n", Printable(id).c_str(), Printable(title).c_str(),
                    number);
    }
    if (archive.HasFailed()) std::printf("world list: (damaged)\n");
  }

  record = file.ReadRecord(SSaveManager::kDictionaryRecord);
  if (record) {
    archive.AttachRecord(*record);
    manager.DeserializeDictionaries(archive);
    if (archive.HasFailed())
      std::printf("dictionaries: (damaged)\n");
    else
      std::printf("dictionaries: %u item types, %u monster types, %u spells\n", manager.itemTypes.count,
                  manager.monsterTypes.count, manager.spells.count);
  }

  record = file.ReadRecord(SSaveManager::kMapNotesRecord);
  if (record && read.version >= SSaveManager::kFirstMapNotesVersion) {
    archive.AttachRecord(*record);
    std::unordered_map<std::string, MapNoteTable> notes;
    SGame::ReadMapNotes(archive, notes);
    size_t count = 0;
    for (const auto& entry : notes) count += entry.second.size();
    if (archive.HasFailed())
      std::printf("map notes: (damaged)\n");
    else
      std::printf("map notes: %zu on %zu maps\n", count, notes.size());
  }

  std::printf("records: %d\n", file.GetRecordCount());
  std::printf("id\tsize\n");
  for (const PdbFile::RecordEntry& entry : file.GetRecordTable())
    std::printf("%u\t%u\n", entry.id, entry.size);
  return 0;
}

OrvaneData::RegisterVerb reg({"save", "FILE", "prints a save game's summary and lists its records (id, size)",
                              &Run});

}  // namespace
