// orvane-data save FILE: a save game's summary and its records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/OS/FileHandle.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SInventoryHost.h"
#include "Game/SSaveManager.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemTypes.h"
#include "Script/SScriptGlobal.h"
#include "Script/SScriptGlobals.h"
#include "Verb.h"

namespace {

// Texts from the file as printable characters; anything else shows as '?'.
std::string Printable(const std::string& text) {
  // The loop covers the string's full length, so a zero byte inside it shows as '?' instead of
  // cutting the text short.
  std::string out;
  for (unsigned char c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

// Returns the exit code, so that a caller can report and leave in a single return statement.
int Unreadable(const std::string& file, const char* what) {
  std::fprintf(stderr, "orvane-data save: \"%s\": %s\n", Printable(file).c_str(), what);
  return 1;
}

// The name a dictionary gives an index; "#N" for an index it lacks.
std::string NameOf(const SSaveManager::Dictionary& dictionary, uint16_t index) {
  // The search compares the stored index, not the position in the list, so gaps and any order are
  // fine. An index of 7 without an entry gives "#7"; an entry with a null name gives an empty
  // text.
  for (const auto& entry : dictionary.entries)
    if (entry->index == index) return Printable(entry->name.name != nullptr ? entry->name.name : "");
  return "#" + std::to_string(index);
}

// Record 3003 field by field, as stored: nothing is resolved against a world.
void PrintPlayer(SArchive& a, int version, const SSaveManager& manager) {
  // Fields are collected here and printed only once the whole record has been read. Damage halfway
  // therefore yields the single "unreadable" line and no half-true list.
  std::vector<std::pair<std::string, std::string>> out;
  auto put = [&](const char* field, const std::string& value) { out.emplace_back(field, value); };
  auto number = [](int64_t v) { return std::to_string(v); };
  // The small readers each take one value and move the archive on. Their variables start at zero,
  // so a read that leaves them untouched still returns a defined value.
  auto u8 = [&]() {
    uint8_t v = 0;
    a.SerializeByte(v);
    return v;
  };
  auto u16 = [&]() {
    uint16_t v = 0;
    a.SerializeShort(v);
    return v;
  };
  auto u32 = [&]() {
    uint32_t v = 0;
    a.SerializeUInt(v);
    return v;
  };
  auto text = [&]() {
    std::string v;
    a.SerializeString(v);
    return Printable(v);
  };
  // Reads n values as shorts when wide, otherwise as bytes, and joins them with spaces: three
  // bytes 4, 0 and 9 give "4 0 9". A failed archive ends the list early.
  auto values = [&](int n, bool wide) {
    std::string list;
    for (int i = 0; i < n && !a.HasFailed(); ++i) list += (i ? " " : "") + number(wide ? u16() : u8());
    return list;
  };
  auto tag = [&](uint8_t t) { a.SerializeTag(t); };

  // From here on the order of the reads is the format. A field left out, added or given another
  // width shifts everything behind it, so each version test has to stay exactly where it stands.
  tag('2');
  tag('Y');
  // Read and dropped: the value is not shown, but it has to be stepped over to reach the next
  // field.
  if (version >= 123) u16();
  // The archive hands out unsigned values; the cast brings back the sign, so 0xFFFFFFFF prints as
  // -1. Fame and race below are treated the same way.
  if (version >= 124) put("experienceTotal", number(int32_t(u32())));
  put("name", text());
  put("portrait", text());
  put("male", number(u8()));
  put("health", number(u16()));
  // Saves before version 87 hold one more short after health and another after mana; both are
  // skipped.
  if (version < 87) u16();
  put("mana", number(u16()));
  if (version < 87) u16();
  put("level", number(u8()));
  put("experience", number(u32()));
  put("peakExperience", number(u32()));
  put("savedExperience", number(u32()));
  put("nextLevelExperience", number(u32()));
  put("gold", number(u32()));
  put("fame", number(int16_t(u16())));
  put("crime", number(u32()));
  put("race", number(int32_t(u32())));
  if (version >= 115) put("permanentPotions", number(u8()));
  tag('Z');
  // From version 116 most of these numbers take two bytes instead of one: the five attributes fill
  // 10 bytes in a newer save and 5 in an older one.
  const bool wide = version >= 116;
  put("attributes", values(5, wide));
  put("attributePoints", values(1, wide));
  put("attributeRaisesLeft", values(6, wide));
  tag('[');
  // The skill order stays in bytes and the practice values stay in shorts whatever the version, so
  // these two do not follow the wide flag.
  put("skillOrder", values(20, false));
  put("skillPoints", values(1, wide));
  put("skillRaisesLeft", values(20, wide));
  put("skills", values(20, wide));
  put("practice", values(20, true));
  tag('\\');
  std::string spells;
  // Each of the seven schools has its own count followed by that many spell indexes. A spell is
  // listed with its school in front, as in "3=Name"; a school with a count of zero adds nothing.
  for (int school = 1; school <= 7 && !a.HasFailed(); ++school) {
    const uint16_t count = u16();
    for (uint16_t i = 0; i < count && !a.HasFailed(); ++i)
      spells += (spells.empty() ? "" : " ") + std::to_string(school) + "=" + NameOf(manager.spells, u16());
  }
  put("spellsBySchool", spells);
  tag(']');
  std::string quests;
  // The count is read once, in the loop's initialiser, before the first test; the other counted
  // lists here do the same.
  for (uint16_t i = 0, count = u16(); i < count && !a.HasFailed(); ++i) {
    // The key is read in a statement of its own, because the operands of one long + expression may
    // be evaluated in another order, and the byte must come after the text.
    const std::string key = text();
    quests += (quests.empty() ? "" : " ") + key + ":" + number(u8());
  }
  put("quests", quests);
  tag('^');
  uint16_t positions[2][13] = {};
  // These are positions in the inventory, which comes later in the record, so they are kept until
  // the item names are known.
  for (uint16_t& position : positions[0]) position = u16();
  // Older saves have no second set. 0xFFFF marks its slots empty: the item count is a short, so
  // the list holds at most 65535 items and 0xFFFF is past its end.
  std::fill(std::begin(positions[1]), std::end(positions[1]), uint16_t{0xFFFF});
  uint8_t activeSet = 0;
  if (version >= 130) {
    for (uint16_t& position : positions[1]) position = u16();
    // Any value but zero counts as the second set, which keeps the printed number to 0 or 1.
    activeSet = u8() != 0 ? 1 : 0;
  }
  if (version >= 124) u32();
  tag('_');
  // The inventory in an item list's save form.
  std::vector<std::string> carried;
  u8();
  // The bits say which parts follow: 1 a byte, 2 a short, 4 the items themselves. With a value of
  // 5, the byte and the items are read and no short is expected.
  const uint8_t presence = u8();
  if (presence & 1) u8();
  if (presence & 2) u16();
  if (presence & 4) {
    for (uint16_t i = 0, count = u16(); i < count && !a.HasFailed(); ++i) {
      // Names are appended in stored order, without leaving any out, because the equipment
      // positions count through this very list.
      carried.push_back(NameOf(manager.itemTypes, u16()));
      const uint8_t flags = u8();
      if (flags & 1) u16();
      // The enchantments are read into a temporary only to move the archive past them; without
      // this the next item would start in the middle of the list.
      if (flags & 4) SEnchantmentList().SerializeSaved(a);
    }
  }
  std::string inventory;
  for (const std::string& item : carried) inventory += (inventory.empty() ? "" : " ") + item;
  put("inventory", inventory);
  for (int set = 0; set < 2; ++set) {
    std::string slots;
    // Slots are numbered from 1 in the output. If position 2 of a set holds 5, the sixth carried
    // item is shown as "3=Name"; a position beyond the list means an empty slot and is left out.
    for (int slot = 0; slot < 13; ++slot)
      if (positions[set][slot] < carried.size())
        slots += (slots.empty() ? "" : " ") + std::to_string(slot + 1) + "=" + carried[positions[set][slot]];
    put(set == 0 ? "equipment" : "equipmentSetB", slots);
  }
  put("activeWeaponSet", number(activeSet));
  // Reads one tagged list of texts; abilities and diseases share this form and follow each other
  // directly.
  auto names = [&](uint8_t t, const char* field) {
    tag(t);
    std::string list;
    for (uint16_t i = 0, count = u16(); i < count && !a.HasFailed(); ++i)
      list += (list.empty() ? "" : " ") + text();
    put(field, list);
  };
  names('`', "abilities");
  names('a', "diseases");
  tag('b');
  std::string read;
  for (uint16_t i = 0, count = u16(); i < count && !a.HasFailed(); ++i)
    read += (read.empty() ? "" : " ") + NameOf(manager.itemTypes, u16());
  put("readItems", read);
  if (version >= 90) {
    tag('f');
    std::string marks;
    for (uint16_t i = 0, count = u16(); i < count && !a.HasFailed(); ++i) {
      std::string mark = text();
      // A mark is four texts and three bytes joined by slashes. Each part is added in its own
      // statement, which fixes the order of the reads.
      for (int t = 0; t < 3; ++t) mark += "/" + text();
      for (int b = 0; b < 3; ++b) mark += "/" + number(u8());
      marks += (marks.empty() ? "" : " ") + mark;
    }
    put("marks", marks);
  }
  std::string effects;
  // Three lists, each behind its own tag, are merged into one line, so the output does not tell
  // which list an effect came from.
  for (uint8_t t : {uint8_t('c'), uint8_t('d'), uint8_t('e')}) {
    tag(t);
    for (uint16_t i = 0, count = u16(); i < count && !a.HasFailed(); ++i) {
      const uint8_t kind = u8();
      const uint8_t category = u8();
      const uint16_t source = u16();
      std::string effect = number(kind) + ":" + number(category) + ":";
      // The kind decides which dictionary the source index belongs to: 2 the item types, 3 the
      // spells. For other kinds the index has been read but prints as "-".
      effect += kind == 2   ? NameOf(manager.itemTypes, source)
                : kind == 3 ? NameOf(manager.spells, source)
                            : "-";
      const std::string effectName = text();
      effect += ":" + (effectName.empty() ? std::string("-") : effectName);
      effect += ":" + number(int16_t(u16()));
      // Only the chosen branch reads: four bytes from version 128, a single byte before it.
      effect += ":" + number(version >= 128 ? u32() : u8());
      effect += ":" + number(u8());
      effects += (effects.empty() ? "" : " ") + effect;
    }
  }
  put("effects", effects);
  // One test here covers all the reads above, since the loops stop by themselves once the archive
  // has failed.
  if (a.HasFailed()) {
    std::printf("player: (unreadable)\n");
    return;
  }
  for (const auto& [field, value] : out) std::printf("player.%s: %s\n", field.c_str(), value.c_str());
}

int RunSave(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: orvane-data save FILE\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  // Only a regular file: a FIFO would wait for a writer, a folder is no save.
  if (!Daxo::FileHandle::ReadWholeFile(args[0], bytes)) return Unreadable(args[0], "cannot open");

  SFileStore store(nullptr, ".");
  PdbFile file(nullptr, &store);
  // The type is compared over exactly four bytes, as the header field is a plain code and not a
  // terminated text.
  if (!file.TryOpenBytes(args[0], std::move(bytes), "OrvS") ||
      std::memcmp(file.GetHeader().type, "OrvS", 4) != 0)
    return Unreadable(args[0], "not a save");

  SArchive archive(nullptr);
  // Checking is switched on before the first record is attached; the code below then learns of
  // damage by asking HasFailed.
  archive.SetChecking(true);
  std::unique_ptr<PdbRecord> header = file.ReadRecord(SSaveManager::kHeaderRecord);
  SSaveManager::Header read;
  if (!header) return Unreadable(args[0], "no header record");
  archive.AttachRecord(*header);
  if (!SSaveManager::ReadHeader(archive, read)) return Unreadable(args[0], "damaged header record");
  // The thumbnail's size is derived from the save's version alone; the picture itself is not
  // opened.
  const bool large = read.version >= SSaveManager::kFirstLargeThumbnailVersion;
  std::printf("version: %u\n", read.version);
  std::printf("map: %s\n", Printable(read.mapTitle).c_str());
  std::printf("time: %s\n", Printable(read.timeText).c_str());
  std::printf("thumbnail: %ux%u\n", large ? 256u : 80u, large ? 144u : 50u);

  // The player names its items and spells by the dictionaries' indexes: they are read first.
  SSaveManager manager;
  std::unique_ptr<PdbRecord> record = file.ReadRecord(SSaveManager::kDictionaryRecord);
  // Stays false when the record is absent as well as when it is damaged; in both cases the player
  // summary is given as unreadable.
  bool dictionariesRead = false;
  if (record) {
    archive.AttachRecord(*record);
    manager.DeserializeDictionaries(archive);
    dictionariesRead = !archive.HasFailed();
  }
  // Assigning to record frees the one read before it, to which the archive was attached. Each new
  // record must therefore be attached before the archive is used again.
  record = file.ReadRecord(SSaveManager::kPlayerRecord);
  if (record && dictionariesRead) {
    archive.AttachRecord(*record);
    manager.summaryPlayer.Load(archive, read.version, manager);
  }
  // The archive is asked last: without a player record or dictionaries, its state would still be
  // that of an earlier record.
  if (record && dictionariesRead && !archive.HasFailed())
    std::printf("player: %s, %u hit points\n", Printable(manager.summaryPlayer.name).c_str(),
                manager.summaryPlayer.health);
  else
    std::printf("player: (unreadable)\n");

  record = file.ReadRecord(SSaveManager::kWorldListRecord);
  if (record) {
    archive.AttachRecord(*record);
    uint32_t count = 0;
    std::string currentId, currentMap;
    // Saves before version 121 do not store a start location, and 3 is printed for them.
    uint8_t start = 3;
    archive.SerializeUInt(count);
    archive.SerializeString(currentId);
    archive.SerializeString(currentMap);
    if (read.version >= 121) archive.SerializeByte(start);
    std::printf("current: %s / %s, start location %u\n", Printable(currentId).c_str(),
                Printable(currentMap).c_str(), start);
    // The count comes from the file and may be far too large; the failure test keeps a damaged one
    // from running the loop to its end.
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
      std::string id, title;
      uint32_t number = 0;
      archive.SerializeString(id);
      if (read.version >= 133) archive.SerializeString(title);
      archive.SerializeUInt(number);
      // A world is printed only when all its fields were read. Those ahead of the damage stay
      // listed, and the "damaged" line follows them.
      if (!archive.HasFailed())
        std::printf("world: %s \"%s\" from record %u\n", Printable(id).c_str(), Printable(title).c_str(),
                    number);
    }
    if (archive.HasFailed()) std::printf("world list: (damaged)\n");
  }

  record = file.ReadRecord(SSaveManager::kDictionaryRecord);
  // The record is fetched again only to learn whether it exists; the counts come from the manager,
  // filled before the player was read.
  if (record) {
    if (!dictionariesRead)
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
    // The table is keyed by map, so the total is the sum over the maps: two maps with 3 and 4
    // notes print as "7 on 2 maps".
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

  // The script globals, one line each, in the order saved.
  record = file.ReadRecord(SSaveManager::kGlobalsRecord);
  if (record) {
    archive.AttachRecord(*record);
    archive.SerializeTag(SScriptGlobals::kSaveTag);
    uint16_t count = 0;
    archive.SerializeShort(count);
    // Lines are gathered first and printed only if the whole record was read, so a damaged one
    // shows no globals at all.
    std::string lines;
    if (archive.CheckCount(count, 3)) {
      for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
        std::string name;
        archive.SerializeString(name);
        SScriptGlobal global;
        global.SerializeValue(archive);
        if (archive.HasFailed()) break;
        // Text values get quotes, which tells the text "5" from the number 5.
        const std::string value = global.value.IsText() ? "\"" + Printable(global.value.GetText()) + "\""
                                                        : std::to_string(global.value.GetInt());
        lines += "global " + Printable(name) + " = " + value + "\n";
      }
    }
    if (archive.HasFailed())
      std::printf("globals: (damaged)\n");
    else
      std::printf("%s", lines.c_str());
  }

  // Then the player record field by field.
  record = file.ReadRecord(SSaveManager::kPlayerRecord);
  if (record) {
    archive.AttachRecord(*record);
    // The same record as in the summary, read anew from its start. This happens even if the
    // dictionaries were damaged; indexes they cannot name then print as "#N".
    PrintPlayer(archive, read.version, manager);
  }

  // The exploration block as the game reads it, one named field a line.
  record = file.ReadRecord(SSaveManager::kExplorationRecord);
  if (record) {
    archive.AttachRecord(*record);
    SExplorationHost::SaveBlock block;
    SExplorationHost::ReadBlock(archive, read.version, block);
    if (archive.HasFailed()) {
      std::printf("exploration: (damaged)\n");
    } else {
      // The values are widened to 64 bits so that fields of different types fit one table and one
      // print format.
      const std::pair<const char*, int64_t> fields[] = {{"facing", block.facing},
                                                        {"cellX", block.cellX},
                                                        {"cellY", block.cellY},
                                                        {"previousCellX", block.previousCellX},
                                                        {"previousCellY", block.previousCellY},
                                                        {"drawDistance", block.drawDistance},
                                                        {"lastStepDirection", block.lastStepDirection},
                                                        {"gameMinutes", block.gameMinutes},
                                                        {"cloudLevel", block.cloudLevel}};
      for (const auto& [field, value] : fields)
        std::printf("exploration.%s: %lld\n", field, static_cast<long long>(value));
      std::printf("exploration.skyName: \"%s\"\n", Printable(block.skyName).c_str());
      const std::pair<const char*, int32_t> weather[] = {
          {"rainStrength", block.rainStrength},   {"rainTarget", block.rainTarget},
          {"rainCountdown", block.rainCountdown}, {"rainDirection", block.rainDirection},
          {"playMode", block.playMode},           {"jailFlag", block.jailFlag},
          {"jailStart", block.jailStart}};
      for (const auto& [field, value] : weather) std::printf("exploration.%s: %d\n", field, value);
      std::printf("exploration.jailMapName: \"%s\"\n", Printable(block.jailMapName).c_str());
    }
  }

  // Last the inventory block, one named field a line.
  record = file.ReadRecord(SSaveManager::kInventoryRecord);
  if (record) {
    archive.AttachRecord(*record);
    SInventoryHost::SaveBlock block;
    SInventoryHost::SerializeBlock(archive, block);
    // As with the exploration block, nothing is printed field by field unless the whole block was
    // read.
    if (archive.HasFailed()) {
      std::printf("inventory: (damaged)\n");
    } else {
      const std::pair<const char*, int32_t> fields[] = {{"mode", block.mode},
                                                        {"previousMode", block.previousMode},
                                                        {"characterSubPage", block.characterSubPage},
                                                        {"equipmentHidden", block.equipmentHidden},
                                                        {"itemFilter", block.itemFilter},
                                                        {"effectFilter", block.effectFilter},
                                                        {"questFilter", block.questFilter},
                                                        {"spellPage", block.spellPage}};
      for (const auto& [field, value] : fields) std::printf("inventory.%s: %d\n", field, value);
    }
  }
  return 0;
}

OrvaneData::RegisterVerb saveVerb({"save", "FILE",
                                   "prints a save game's summary and lists its records (id, size)",
                                   &RunSave});

}  // namespace
