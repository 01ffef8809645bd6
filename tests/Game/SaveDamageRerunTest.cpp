// Damages of the saves the game wrote on the sample data (a byte changed or zeroed, the file cut
// short, its record table changed, a byte put into or taken out of a record, a name's end damaged),
// each continued as the main menu continues a game. A damaged save is either refused, with one
// error-log line that names the save, names the record when the damage lies in one and holds no raw
// byte, and the running game untouched; or it loads, and then every value it holds is one the game's
// own writer can produce (positions on the world's surface, times not after the clock, conditions
// within their type's maximum, known spells once each in their school's list, monsters' hit points
// within what the world gives them), and saved again it gives back the good save (the damage was never
// read), the damaged one (kept as written), or else holds every thing the good save holds unless a log
// line says what was dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbHeader.h"
#include "Core/SFileStore.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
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
#include "support/FatalHook.h"
#include "support/SampleGameTest.h"
#include "support/SaveContents.h"

namespace {

using RerunBytes = std::vector<uint8_t>;
using RerunRecords = OrvaneTest::SaveRecords;

RerunBytes ReadRerunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return RerunBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteRerunFile(const std::filesystem::path& path, const RerunBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

using RerunRecordPlace = OrvaneTest::SaveRecordPlace;

// The big-endian offset of record-table entry i, as the container stores it.
void SetRerunOffset(RerunBytes& bytes, size_t i, uint32_t offset) {
  uint8_t* at = bytes.data() + PdbHeader::kSize + 8 * i;
  at[0] = uint8_t(offset >> 24);
  at[1] = uint8_t(offset >> 16);
  at[2] = uint8_t(offset >> 8);
  at[3] = uint8_t(offset);
}

// A byte put in (or taken out) at `at`, inside a record: every later record moves with it, so the
// container stays whole and only that record's content shifts.
RerunBytes ShiftedRecord(const RerunBytes& good, uint32_t at, bool insert) {
  RerunBytes bytes = good;
  const std::vector<RerunRecordPlace> table = OrvaneTest::SaveRecordTable(good);
  if (insert)
    bytes.insert(bytes.begin() + at, 0);
  else
    bytes.erase(bytes.begin() + at);
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].offset > at) SetRerunOffset(bytes, i, insert ? table[i].offset + 1 : table[i].offset - 1);
  return bytes;
}

struct RerunFigures {
  int refused = 0;
  int ignored = 0;        // loaded; the damage was never read (padding, a bit the load clears)
  int asWritten = 0;      // loaded; saved again it gives the damaged records back
  int droppedLogged = 0;  // loaded; what no world defines dropped, a line for each
  int lowered = 0;        // loaded; a value lowered to what the rules allow or read anew, nothing lost
  std::vector<std::string> loweredRecords;
  std::vector<std::string> failures;
};

// The first record id whose bytes differ, 0 when none does.
uint16_t FirstDifferentRecord(const RerunRecords& a, const RerunRecords& b) {
  for (const auto& [id, record] : a) {
    auto other = b.find(id);
    if (other == b.end() || other->second != record) return id;
  }
  return 0;
}

class SaveDamageRerun : public OrvaneTest::SampleGameTest {
 protected:
  std::string Fingerprint() {
    SGame& g = game();
    const SStateGame& s = *g.stateGame;
    std::string print =
        std::to_string(g.worldList.worlds.size()) + "|" +
        (g.currentWorld != nullptr && g.currentWorld->currentMap != nullptr ? g.currentWorld->currentMap->name
                                                                            : "-") +
        "|" + std::to_string(s.gameMinutes) + "|" + std::to_string(s.cellX) + "," + std::to_string(s.cellY) +
        "|" + std::to_string(g.mapNotes.size()) + "|" + std::to_string(g.player.health) + "|" +
        std::to_string(g.player.gold);
    for (const std::string& held : OrvaneTest::SaveHoldings(g)) print += "|" + held;
    return print;
  }

  std::filesystem::path UserFile(const std::string& name) { return game().fileStore->GetPath(name); }
  std::filesystem::path LogFile() { return driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt"; }
  std::vector<std::string> LogLines() {
    std::ifstream in(LogFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Continues the damaged save over the running game of the good one. `inRecord` says whether the
  // damage lies in a record or the record table, which a refusal then names.
  void Continue(const RerunBytes& good, const std::vector<std::string>& goodHoldings,
                const RerunBytes& damaged, const std::string& what, bool inRecord, RerunFigures& figures) {
    SGame& g = game();
    std::filesystem::remove(UserFile(SSaveManager::kQuickSaveName));
    WriteRerunFile(UserFile("Save0.save"), good);
    ASSERT_TRUE(g.saveManager.LoadSave("Save0.save")) << what;
    // The game runs the loaded save, as a load hands it to the exploration state.
    g.SwitchState(SGame::kStateGame);
    const std::string before = Fingerprint();
    WriteRerunFile(UserFile("Save0.save"), damaged);
    std::filesystem::remove(LogFile());
    bool loaded = false;
    try {
      loaded = g.saveManager.LoadSave(g.saveManager.ChooseContinueSave());
    } catch (const OrvaneTest::FatalErrorException& fatal) {
      figures.failures.push_back(what + ": the load ended in " + fatal.message() + " [" + fatal.detail() +
                                 "]");
      return;
    }
    const std::vector<std::string> log = LogLines();
    for (const std::string& line : log)
      if (std::any_of(line.begin(), line.end(),
                      [](char c) { return uint8_t(c) < 0x20 || uint8_t(c) >= 0x7F; }))
        figures.failures.push_back(what + ": a raw byte in the log: " + line);
    if (!loaded) {
      ++figures.refused;
      if (log.size() != 1) {
        figures.failures.push_back(what + ": refused with " + std::to_string(log.size()) + " log lines");
      } else if (inRecord && g.saveManager.lastRefusal == SSaveManager::LoadRefusal::kDamaged &&
                 log[0].find("record 3") == std::string::npos && log[0].find("(id 3") == std::string::npos &&
                 log[0].find("the table of") == std::string::npos &&
                 log[0].find("its record table holds record ") == std::string::npos) {
        figures.failures.push_back(what + ": refused without naming the record: " + log[0]);
      }
      if (Fingerprint() != before)
        figures.failures.push_back(what + ": refused, but the running game changed");
      return;
    }
    for (const std::string& impossible : OrvaneTest::ImpossibleSaveValues(g))
      figures.failures.push_back(what + ": loaded, and " + impossible);
    const std::vector<std::string> holdings = OrvaneTest::SaveHoldings(g);
    ASSERT_TRUE(g.saveManager.WriteSave("again.save"));
    const RerunRecords again = OrvaneTest::SaveRecordsOf(ReadRerunFile(UserFile("again.save")));
    if (again == OrvaneTest::SaveRecordsOf(good) && log.empty()) {
      ++figures.ignored;
    } else if (again == OrvaneTest::SaveRecordsOf(damaged)) {
      ++figures.asWritten;
    } else if (!log.empty()) {
      ++figures.droppedLogged;
    } else if (holdings != goodHoldings) {
      figures.failures.push_back(what + ": loaded without a log line, and" +
                                 OrvaneTest::HoldingsDifference(goodHoldings, holdings));
    } else {
      // Nothing lost: a value lowered to what the rules allow, or read from a form the writer does not
      // give it (a mask bit for a field of 0), saves again as it loads.
      ASSERT_TRUE(g.saveManager.LoadSave("again.save")) << what;
      ASSERT_TRUE(g.saveManager.WriteSave("twice.save"));
      if (OrvaneTest::SaveRecordsOf(ReadRerunFile(UserFile("twice.save"))) == again) {
        ++figures.lowered;
        figures.loweredRecords.push_back(
            what + ", record " +
            std::to_string(FirstDifferentRecord(again, OrvaneTest::SaveRecordsOf(damaged))));
      } else {
        figures.failures.push_back(what + ": loaded and saved again differs, with nothing logged");
      }
    }
    // The exploration state takes the game as the menu's continue hands it over.
    try {
      g.SwitchState(SGame::kStateGame);
      driver->RunFramesUnseen(3);
    } catch (const OrvaneTest::FatalErrorException& fatal) {
      figures.failures.push_back(what + ": after loading, " + fatal.message() + " [" + fatal.detail() + "]");
      StartGame();
    }
  }
};

TEST_F(SaveDamageRerun, DamagesOfTheSampleSaves) {
  StartGame();
  SGame& g = game();
  g.preferences.autosaveIsEnabled = false;
  std::mt19937 random(90);
  auto pick = [&](uint32_t from, uint32_t to) {
    return std::uniform_int_distribution<uint32_t>(from, to)(random);
  };
  RerunFigures figures;
  int runs = 0;
  std::vector<std::pair<std::string, RerunBytes>> seeds;
  for (const char* name : {"visited.save", "newgame.save", "quicksave.save"})
    seeds.emplace_back(
        name, ReadRerunFile(std::filesystem::path(ORVANE_SOURCE_DIR) / "fuzz/corpus/fuzz_save" / name));
  {
    // A new character who studied healing, protection and mind magic, with one known spell in each of
    // three lists, saved below the village after a visit to the scarecrow, whose entry runs a program.
    SCharacterCreationHost* creation = g.CharacterCreation();
    ASSERT_NE(creation, nullptr);
    *creation = SCharacterCreationHost();
    creation->characterName = "Mira";
    const int32_t skills[] = {8, 9, 11, 1, 2, 5};
    std::copy(std::begin(skills), std::end(skills), creation->skills);
    ASSERT_TRUE(g.saveManager.StartNewGame());
    g.stateGame->Enter(1, 0, 0, 0);
    Settle(*g.stateGame);
    GoTo("base_yewyard", 2, 3, 0);
    GoTo("base_d1", 19, 8, 0);
    ASSERT_TRUE(g.saveManager.WriteSave("Save0.save"));
    seeds.emplace_back("mage.save", ReadRerunFile(UserFile("Save0.save")));
  }
  for (const auto& named : seeds) {
    const std::string& name = named.first;
    const RerunBytes& seed = named.second;
    // The seed as the game saves it again on the sample world as it is now: the good save that every
    // damage starts from.
    ASSERT_FALSE(seed.empty()) << name;
    WriteRerunFile(UserFile("Save0.save"), seed);
    ASSERT_TRUE(g.saveManager.LoadSave("Save0.save")) << name;
    ASSERT_TRUE(g.saveManager.WriteSave("Save0.save"));
    const RerunBytes good = ReadRerunFile(UserFile("Save0.save"));
    ASSERT_TRUE(g.saveManager.LoadSave("Save0.save"));
    ASSERT_TRUE(OrvaneTest::ImpossibleSaveValues(g).empty())
        << name << ": " << OrvaneTest::ImpossibleSaveValues(g).front();
    const std::vector<std::string> goodHoldings = OrvaneTest::SaveHoldings(g);
    ASSERT_TRUE(g.saveManager.WriteSave("again.save"));
    ASSERT_TRUE(OrvaneTest::SaveRecordsOf(ReadRerunFile(UserFile("again.save"))) ==
                OrvaneTest::SaveRecordsOf(good))
        << name << " saved again as it loads, first different record "
        << FirstDifferentRecord(OrvaneTest::SaveRecordsOf(ReadRerunFile(UserFile("again.save"))),
                                OrvaneTest::SaveRecordsOf(good));

    const std::vector<RerunRecordPlace> table = OrvaneTest::SaveRecordTable(good);
    ASSERT_FALSE(table.empty());
    const uint32_t tableStart = PdbHeader::kSize;
    const uint32_t recordsStart = table.front().offset;
    // Offsets anywhere but in the thumbnail, which no load reads.
    uint32_t thumbnailStart = 0;
    for (const RerunRecordPlace& place : table)
      if (place.id == SSaveManager::kHeaderRecord) thumbnailStart = place.offset + 8;
    const uint32_t thumbnailEnd = thumbnailStart + SSaveManager::kThumbnailBytes;
    auto anyOffset = [&] {
      uint32_t offset = 0;
      do offset = pick(0, uint32_t(good.size() - 1));
      while (offset >= thumbnailStart && offset < thumbnailEnd);
      return offset;
    };
    auto recordOffset = [&] {
      uint32_t offset = 0;
      do offset = pick(recordsStart, uint32_t(good.size() - 1));
      while (offset >= thumbnailStart && offset < thumbnailEnd);
      return offset;
    };
    auto run = [&](const RerunBytes& damaged, const std::string& what, bool inRecord) {
      Continue(good, goodHoldings, damaged, name + " " + what, inRecord, figures);
      ++runs;
    };
    // The good save with one value of the running game changed where the writer puts it.
    WriteRerunFile(UserFile("good.save"), good);
    auto changed = [&](const std::function<void(SGame&)>& change) {
      EXPECT_TRUE(g.saveManager.LoadSave("good.save"));
      change(g);
      EXPECT_TRUE(g.saveManager.WriteSave("damaged.save"));
      return ReadRerunFile(UserFile("damaged.save"));
    };

    // One byte changed, a third of them to zero: an index of 0 or a name cut short.
    for (int i = 0; i < 70; ++i) {
      const uint32_t offset = anyOffset();
      RerunBytes damaged = good;
      const uint8_t was = damaged[offset];
      damaged[offset] = i % 3 == 0 ? uint8_t(pick(0, 3) == 0 ? 0xFF : 0) : uint8_t(pick(0, 255));
      if (damaged[offset] == was) damaged[offset] = uint8_t(was + 1);
      char what[64];
      std::snprintf(what, sizeof(what), "offset %u %02X->%02X", offset, was, damaged[offset]);
      run(damaged, what, offset >= tableStart);
    }
    // The separator after every name of the dictionaries and script globals damaged: the names after
    // it slide by one.
    for (const RerunRecordPlace& place : table) {
      if (place.id != SSaveManager::kDictionaryRecord && place.id != SSaveManager::kGlobalsRecord) continue;
      for (uint32_t at = place.offset + 4; at + 4 < place.offset + place.size; ++at) {
        if (good[at] != 0 || good[at - 1] < 'a' || good[at - 1] > 'z') continue;
        if (pick(0, 2) != 0) continue;
        RerunBytes damaged = good;
        damaged[at] = 'x';
        run(damaged, "record " + std::to_string(place.id) + " separator at " + std::to_string(at), true);
        // The name's last letter zeroed: the name cut short.
        damaged = good;
        damaged[at - 1] = 0;
        run(damaged, "record " + std::to_string(place.id) + " name cut at " + std::to_string(at - 1), true);
      }
    }
    // A small number at an even place of a record zeroed: a dictionary index of 0, among others.
    std::vector<uint32_t> small;
    for (const RerunRecordPlace& place : table) {
      if (place.id == SSaveManager::kHeaderRecord) continue;
      for (uint32_t at = place.offset; at + 1 < place.offset + place.size; at += 2)
        if (good[at] != 0 && good[at] < 64 && good[at + 1] == 0) small.push_back(at);
    }
    for (int i = 0; i < 12 && !small.empty(); ++i) {
      const uint32_t at = small[pick(0, uint32_t(small.size() - 1))];
      RerunBytes damaged = good;
      damaged[at] = 0;
      run(damaged, "small number at " + std::to_string(at) + " zeroed", true);
    }
    // The file cut short.
    for (int i = 0; i < 8; ++i) {
      const uint32_t length = i % 4 == 0 ? pick(tableStart, recordsStart) : recordOffset();
      run(RerunBytes(good.begin(), good.begin() + length), "cut to " + std::to_string(length), true);
    }
    // A record's place in the table moved, or two records' ids swapped.
    for (int i = 0; i < 4; ++i) {
      RerunBytes damaged = good;
      const size_t entry = pick(1, uint32_t(table.size() - 1));
      const int32_t by = i % 2 == 0 ? -int32_t(pick(1, 8)) : int32_t(pick(1, 8));
      SetRerunOffset(damaged, entry, uint32_t(int64_t(table[entry].offset) + by));
      run(damaged, "record " + std::to_string(table[entry].id) + " moved by " + std::to_string(by), true);
    }
    for (int i = 0; i < 4; ++i) {
      RerunBytes damaged = good;
      const size_t a = pick(0, uint32_t(table.size() - 1)), b = pick(0, uint32_t(table.size() - 1));
      if (table[a].id == table[b].id) continue;
      std::swap(damaged[PdbHeader::kSize + 8 * a + 6], damaged[PdbHeader::kSize + 8 * b + 6]);
      std::swap(damaged[PdbHeader::kSize + 8 * a + 7], damaged[PdbHeader::kSize + 8 * b + 7]);
      run(damaged,
          "records " + std::to_string(table[a].id) + " and " + std::to_string(table[b].id) + " swapped",
          true);
    }
    // A zero byte put into a record, or one of its bytes taken out.
    for (int i = 0; i < 8; ++i) {
      const uint32_t at = recordOffset();
      run(ShiftedRecord(good, at, i % 2 == 0),
          std::string(i % 2 == 0 ? "zero put in" : "byte taken out") + " at " + std::to_string(at), true);
    }
    // Each known spell saved as another one the character knows, and each monster's hit points below 0
    // and above its type's maximum.
    ASSERT_TRUE(g.saveManager.LoadSave("good.save"));
    std::vector<std::pair<int, size_t>> places;
    for (int school = 0; school < SPlayer::kSpellSchoolLists; ++school)
      for (size_t i = 0; i < g.player.spellsBySchool[school].size(); ++i) places.emplace_back(school, i);
    for (const auto& from : places) {
      for (const auto& to : places) {
        if (from == to) continue;
        run(changed([&](SGame& at) {
              at.player.spellsBySchool[from.first][from.second] =
                  at.player.spellsBySchool[to.first][to.second];
            }),
            "spell " + std::to_string(from.second) + " of school " + std::to_string(from.first) +
                " saved as spell " + std::to_string(to.second) + " of school " + std::to_string(to.first),
            true);
      }
    }
    // What play keeps once or in one place given twice: the first ability, a weapon of the first set in
    // the same hand of the second, and the jail flag of a free character (no jail map).
    run(changed([](SGame& at) { at.player.abilities.push_back(at.player.abilities.front()); }),
        "the first ability twice", true);
    for (const int slot : {SPlayer::kMainHandSlot, SPlayer::kOffHandSlot}) {
      if (g.player.equipment[slot] == nullptr) continue;
      run(changed([&](SGame& at) { at.player.equipmentSetB[slot] = at.player.equipment[slot]; }),
          "the entry of slot " + std::to_string(slot) + " worn in the second set too", true);
    }
    run(changed([](SGame& at) {
          at.stateGame->jailFlag = 1;
          at.stateGame->jailMapName.clear();
        }),
        "the jail flag without a jail map", true);
    std::vector<std::pair<std::string, uint8_t>> monsters;
    for (const auto& world : g.worldList.worlds)
      for (const auto& map : world->maps)
        for (const auto& monster : map->monsters)
          if (map->lastVisit != 0 && monster->type != nullptr) monsters.emplace_back(map->name, monster->id);
    for (const auto& held : monsters) {
      for (const bool below : {true, false}) {
        run(changed([&](SGame& at) {
              SMonster* monster = at.worldList.FindMap(held.first.c_str())->FindMonsterById(held.second);
              monster->hitPoints = int16_t(below ? -5 : monster->MaxHitPoints() + 1);
            }),
            "monster " + std::to_string(held.second) + " of " + held.first +
                (below ? " below 0" : " above its maximum"),
            true);
      }
    }
  }
  std::printf(
      "%d damaged saves: %d refused, %d loaded with the damage unread, %d loaded as written, %d loaded "
      "dropping what no world defines (logged), %d loaded with a value lowered or read anew, %zu failed\n",
      runs, figures.refused, figures.ignored, figures.asWritten, figures.droppedLogged, figures.lowered,
      figures.failures.size());
  for (const std::string& lowered : figures.loweredRecords) std::printf("  lowered: %s\n", lowered.c_str());
  for (const std::string& failure : figures.failures) ADD_FAILURE() << failure;
}

}  // namespace
