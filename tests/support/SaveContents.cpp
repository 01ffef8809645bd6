/*
 * Takes save images apart and describes loaded games, so that tests can compare saves and report
 * differences in words. The first half works on raw bytes: the record table is the base for
 * removing, listing and normalising records, and a list of records can be laid out again as an
 * image. The second half works on a loaded game, giving its holdings as sorted text lines, which
 * HoldingsDifference compares, and a list of values that break the rules of a sound save. The game
 * is only read.
 */
#include "support/SaveContents.h"

#include <algorithm>
#include <iterator>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/PdbWriter.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMarkSlot.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "Game/SPlayerJournalEntry.h"
#include "Game/SSaveManager.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSpell.h"
#include "Script/SScriptGlobals.h"
#include "States/SStateGame.h"

namespace OrvaneTest {

// Places are listed in table order. Bytes that do not open as a database give an empty table,
// which the functions below treat as a save without records.
std::vector<SaveRecordPlace> SaveRecordTable(const SaveBytes& bytes) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  std::vector<SaveRecordPlace> places;
  if (!file.TryOpenBytes("save", bytes, nullptr)) return places;
  for (const auto& entry : file.GetRecordTable()) places.push_back({entry.id, entry.offset, entry.size});
  return places;
}

SaveBytes WithoutRecord(const SaveBytes& bytes, uint16_t id) {
  const std::vector<SaveRecordPlace> table = SaveRecordTable(bytes);
  const auto gone =
      std::find_if(table.begin(), table.end(), [&](const auto& place) { return place.id == id; });
  // Without such a record the save comes back unchanged; this also covers bytes that could not be
  // opened.
  if (gone == table.end()) return bytes;
  SaveBytes out(bytes.begin(), bytes.begin() + PdbHeader::kSize);
  const uint16_t count = uint16_t(table.size() - 1);
  // The record count is stored high byte first: 258 becomes 1 and 2.
  out[76] = uint8_t(count >> 8);
  out[77] = uint8_t(count);
  // Every record moves up by the entry taken out of the table, and those after it by its bytes too.
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].id == id) continue;
    // With a record of 50 bytes at offset 200 taken out, one at 120 moves to 112 for the missing
    // table entry alone, and one at 300 moves to 242 for the entry and the 50 bytes.
    const uint32_t offset = table[i].offset - 8 - (table[i].offset > gone->offset ? gone->size : 0);
    // The entry is eight bytes long: the offset is rewritten, and the last four are carried over
    // as they were.
    const uint8_t* entry = bytes.data() + PdbHeader::kSize + 8 * i;
    out.insert(out.end(), {uint8_t(offset >> 24), uint8_t(offset >> 16), uint8_t(offset >> 8),
                           uint8_t(offset), entry[4], entry[5], entry[6], entry[7]});
  }
  const size_t tableEnd = PdbHeader::kSize + 8 * table.size();
  // Starting at the end of the old table keeps whatever lies between it and the first record, so
  // the offsets worked out above stay right.
  out.insert(out.end(), bytes.begin() + std::ptrdiff_t(tableEnd), bytes.begin() + gone->offset);
  out.insert(out.end(), bytes.begin() + gone->offset + gone->size, bytes.end());
  return out;
}

SaveRecordList SaveRecordsInOrder(const SaveBytes& bytes) {
  SaveRecordList records;
  for (const SaveRecordPlace& place : SaveRecordTable(bytes)) {
    // The last two bytes are left out, so a place of 10 bytes gives a record of 8. A place of
    // fewer than two bytes is taken whole.
    const uint32_t size = place.size >= 2 ? place.size - 2 : place.size;
    records.emplace_back(place.id,
                         SaveBytes(bytes.begin() + place.offset, bytes.begin() + place.offset + size));
  }
  return records;
}

SaveBytes SaveLaidOut(const SaveBytes& like, const SaveRecordList& records) {
  PdbWriter writer(nullptr, nullptr);
  // The header is copied from the model save, which must therefore hold at least a full header.
  // Records are added in list order, and repeated ids are passed on as they come.
  writer.header.Decode(like.data());
  for (const auto& [id, record] : records) writer.AddRecord(id, record.data(), uint32_t(record.size()));
  SaveBytes bytes;
  writer.BuildImage(bytes);
  return bytes;
}

// Gives records by id in a form for comparing: the picture is cut from the header record and zeros
// at the end are dropped, so saves that differ only there compare equal.
SaveRecords SaveRecordsOf(const SaveBytes& bytes) {
  SaveRecords records;
  for (const SaveRecordPlace& place : SaveRecordTable(bytes)) {
    // The first record of a repeated id wins.
    if (records.count(place.id) != 0) continue;
    SaveBytes record(bytes.begin() + place.offset, bytes.begin() + place.offset + place.size);
    // The picture follows the first eight bytes. The size test keeps the erase inside the record;
    // a record that would end exactly with the picture is left whole.
    if (place.id == SSaveManager::kHeaderRecord && record.size() > 8 + SSaveManager::kThumbnailBytes)
      record.erase(record.begin() + 8, record.begin() + 8 + SSaveManager::kThumbnailBytes);
    while (!record.empty() && record.back() == 0) record.pop_back();
    records[place.id] = std::move(record);
  }
  return records;
}

// Each thing held gives one line, so two equal items give two equal lines and losing one of them
// still shows as a difference.
std::vector<std::string> SaveHoldings(SGame& g) {
  std::vector<std::string> held;
  auto itemName = [](const SItemEntry* entry) {
    return std::string(entry->type != nullptr && entry->type->name.name != nullptr ? entry->type->name.name
                                                                                   : "(none)");
  };
  for (const auto& world : g.worldList.worlds) {
    for (const auto& map : world->maps) {
      const std::string where = "map " + map->name + " ";
      held.push_back(where + "visited at " + std::to_string(map->lastVisit));
      // This counts bytes that are not zero, not single cells or bits: explored bytes 0, 3 and 255
      // give 2. A change within a byte that stays above zero goes unnoticed.
      const size_t explored =
          std::count_if(map->explored.begin(), map->explored.end(), [](uint8_t b) { return b != 0; });
      held.push_back(where + "explored bytes " + std::to_string(explored));
      for (const auto& monster : map->monsters)
        held.push_back(where + "monster " + std::to_string(monster->id) + " " +
                       (monster->type != nullptr ? monster->type->name.name : "(none)"));
      for (const auto& pile : map->itemPiles)
        for (const SItemEntry* entry : pile->entries)
          held.push_back(where + "pile " + std::to_string(pile->id) + " " + itemName(entry));
    }
  }
  const SPlayer& p = g.player;
  for (const SItemEntry* entry : p.inventory.entries) held.push_back("carried " + itemName(entry));
  // Equipment slots run from 1 to the constant inclusive, whereas the effect categories further
  // down start at 1 and stop before theirs.
  for (int slot = 1; slot <= SPlayer::kEquipmentSlots; ++slot) {
    if (p.equipment[slot] != nullptr)
      held.push_back("worn " + std::to_string(slot) + " " + itemName(p.equipment[slot]));
    if (p.equipmentSetB[slot] != nullptr)
      held.push_back("worn B " + std::to_string(slot) + " " + itemName(p.equipmentSetB[slot]));
  }
  for (int school = 0; school < SPlayer::kSpellSchoolLists; ++school)
    for (const SSpell* spell : p.spellsBySchool[school])
      held.push_back("spell " + std::to_string(school) + " " + spell->name.name);
  for (const auto& quest : p.quests) held.push_back(std::string("quest ") + quest->key.name);
  for (const SAbility* ability : p.abilities) held.push_back(std::string("ability ") + ability->name.name);
  for (const SDiseaseType* disease : p.diseases) held.push_back(std::string("disease ") + disease->name.name);
  for (const std::string& read : p.readItems) held.push_back("read " + read);
  for (const auto& mark : p.marks) held.push_back("mark " + mark->worldId + " " + mark->mapName);
  for (int category = 1; category < SPlayer::kEffectCategories; ++category) {
    for (const auto& effect : p.effects[category]) {
      std::string source = "-";
      // The source pointer has no type of its own; the kind says what it points to, so each cast
      // is made only under its kind. Other kinds, and null sources, keep "-".
      if (effect->sourceKind == SPlayer::kSourceUsed && effect->source != nullptr)
        source = static_cast<const SItemType*>(effect->source)->name.name;
      if (effect->sourceKind == SPlayer::kSourceSpell && effect->source != nullptr)
        source = static_cast<const SSpell*>(effect->source)->name.name;
      held.push_back("effect " + std::to_string(effect->sourceKind) + " " + std::to_string(category) + " " +
                     source);
    }
  }
  // Text is put in quotes so that the text 5 and the number 5 give different lines.
  for (SScriptGlobal* global : g.scriptGlobals.records)
    held.push_back(
        std::string("global ") + global->name.name + " = " +
        (global->value.IsText() ? "\"" + global->value.text + "\"" : std::to_string(global->value.number)));
  // HoldingsDifference relies on sorted lists.
  std::sort(held.begin(), held.end());
  return held;
}

// Collects a line for each broken rule instead of stopping at the first; an empty list means that
// none of these checks found anything.
std::vector<std::string> ImpossibleSaveValues(SGame& g) {
  std::vector<std::string> found;
  const uint32_t clock = g.stateGame->gameMinutes;
  auto checkItem = [&](const std::string& where, const SItemEntry* entry) {
    if (entry->type == nullptr) {
      found.push_back(where + " holds an item without a type");
      return;
    }
    // A value equal to the maximum is accepted, and types without a condition are not checked.
    if (entry->type->HasCondition() && entry->value > entry->type->maxCondition)
      found.push_back(where + " holds " + entry->type->name.name + " in condition " +
                      std::to_string(entry->value) + "/" + std::to_string(entry->type->maxCondition));
  };
  for (const auto& world : g.worldList.worlds) {
    // Exactly four characters are taken, so the id needs no terminating zero.
    const std::string id(world->id, 4);
    if (id == "bres" || id == "bmus" || id == "bsnd") continue;
    // The party stands on a cell of a surface tile, numbered 00 to 99 each way, or of the border of 21
    // cells the widest map window puts round it: (tile - 1) * 21 + cell.
    const auto placed = [](int32_t at) { return at >= -42 && at < 2100; };
    // Tile 0, cell 0 is -21, and the border of 21 takes the lowest place to -42. Tile 99, cell 20
    // is 98 * 21 + 20 = 2078, and the border takes the highest to 2099.
    if (!placed(world->partyX) || !placed(world->partyY))
      found.push_back("world " + id + " has the party at (" + std::to_string(world->partyX) + ", " +
                      std::to_string(world->partyY) + ")");
    // The sign is tested first, since a negative time cast to unsigned would be reported only by
    // chance of its size.
    if (world->partyTime < 0 || uint32_t(world->partyTime) > clock)
      found.push_back("world " + id + " placed the party at minute " + std::to_string(world->partyTime) +
                      ", after the clock's " + std::to_string(clock));
    for (const auto& map : world->maps) {
      const std::string where = "map " + map->name;
      if (map->lastVisit > clock)
        found.push_back(where + " was visited at minute " + std::to_string(map->lastVisit) +
                        ", after the clock's " + std::to_string(clock));
      for (const auto& monster : map->monsters) {
        if (monster->type == nullptr) {
          found.push_back(where + " holds a monster without a type");
          continue;
        }
        // Below 0 only while a program of its entry, which handles its death, keeps it standing.
        const SMapEntry* entry = monster->entryId != 0 ? map->FindEntryById(monster->entryId) : nullptr;
        // A monster without an entry, or whose entry has no names, ends up with a null program and
        // gets no exception from the rule below.
        const char* program =
            entry != nullptr && entry->names != nullptr ? entry->names->scriptProgram : nullptr;
        // Exactly 0 hit points pass. A monster at -3 is reported unless its entry names a program
        // that is not empty.
        if (monster->hitPoints > monster->MaxHitPoints() ||
            (monster->hitPoints < 0 && (program == nullptr || *program == 0)))
          found.push_back(where + " holds monster " + std::to_string(monster->id) + " at " +
                          std::to_string(monster->hitPoints) + " of its type's " +
                          std::to_string(monster->MaxHitPoints()) + " hit points");
      }
      for (const auto& pile : map->itemPiles)
        for (const SItemEntry* entry : pile->entries)
          checkItem(where + " pile " + std::to_string(pile->id), entry);
    }
  }
  const SPlayer& p = g.player;
  for (const SItemEntry* entry : p.inventory.entries) checkItem("the inventory", entry);
  // Each entry is compared with those before it, so a pair is reported once, while three equal
  // names give three lines.
  auto twice = [&](const auto& list, const char* kind, auto nameOf) {
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (nameOf(list[i]) == nameOf(list[j]))
          found.push_back(std::string("the ") + kind + " " + nameOf(list[i]) + " is listed twice");
  };
  twice(p.abilities, "ability", [](const SAbility* a) { return std::string(a->name.name); });
  twice(p.diseases, "disease", [](const SDiseaseType* d) { return std::string(d->name.name); });
  twice(p.readItems, "read item", [](const std::string& name) { return name; });
  // Both equipment sets are pooled and compared by pointer: one entry in two slots is a fault of
  // the save, while two separate items of the same type are not.
  std::vector<const SItemEntry*> worn;
  for (SItemEntry* const* set : {p.equipment, p.equipmentSetB})
    for (int slot = 1; slot <= SPlayer::kEquipmentSlots; ++slot)
      if (set[slot] != nullptr) worn.push_back(set[slot]);
  // Each slot is checked on its own, so an entry worn in two slots is reported twice.
  for (size_t i = 0; i < worn.size(); ++i)
    if (std::count(worn.begin(), worn.end(), worn[i]) > 1)
      found.push_back(std::string("the entry of ") + worn[i]->type->name.name + " is worn in two slots");
  const SStateGame& s = *g.stateGame;
  // The map name and start time matter only while the flag is set.
  if (s.jailFlag != 0 && (s.jailMapName.empty() || uint32_t(s.jailStart) > clock))
    found.push_back("the jail flag is set with the jail map \"" + s.jailMapName + "\" from minute " +
                    std::to_string(uint32_t(s.jailStart)));
  for (int school = 0; school < SPlayer::kSpellSchoolLists; ++school) {
    for (const SSpell* spell : p.spellsBySchool[school]) {
      // A spell must be listed under the school it names itself, because the list index is the
      // school.
      if (spell->school != school)
        found.push_back(std::string("the spell ") + spell->name.name + " of school " +
                        std::to_string(spell->school) + " is known under school " + std::to_string(school));
      // Like the worn items, a spell listed twice gives two lines.
      if (std::count(p.spellsBySchool[school].begin(), p.spellsBySchool[school].end(), spell) > 1)
        found.push_back(std::string("the spell ") + spell->name.name + " is known twice");
    }
  }
  return found;
}

// Both lists must be sorted. Repeats count: two equal lines before and one after give one loss.
// Equal lists give an empty text.
std::string HoldingsDifference(const std::vector<std::string>& had, const std::vector<std::string>& has) {
  std::vector<std::string> lost, gained;
  std::set_difference(had.begin(), had.end(), has.begin(), has.end(), std::back_inserter(lost));
  std::set_difference(has.begin(), has.end(), had.begin(), had.end(), std::back_inserter(gained));
  std::string text;
  // At most three losses and three gains are named, to keep the message short; further ones are
  // dropped without a sign.
  for (size_t i = 0; i < lost.size() && i < 3; ++i) text += " lost [" + lost[i] + "]";
  for (size_t i = 0; i < gained.size() && i < 3; ++i) text += " gained [" + gained[i] + "]";
  return text;
}

}  // namespace OrvaneTest
