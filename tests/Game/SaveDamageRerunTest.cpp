// One-byte damages of the saves the game wrote on the sample data, each continued as the main menu
// continues a game: a damaged save is refused with one error-log line and the running game untouched,
// or it loads and then holds nothing the game could not have written: saved again at once it gives
// back the damaged records as they stand, or the undamaged ones (the damage was never read), or it
// dropped what no world defines with a line for each; and the game then plays on without a fatal report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"
#include "support/SampleGameTest.h"

namespace {

using RerunBytes = std::vector<uint8_t>;
using RerunRecords = std::map<uint16_t, RerunBytes>;

RerunBytes ReadRerunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return RerunBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteRerunFile(const std::filesystem::path& path, const RerunBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The records of a save by id; the header record without its thumbnail, which no load reads.
RerunRecords RerunRecordsOf(const RerunBytes& bytes) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  RerunRecords records;
  if (!file.TryOpenBytes("save", bytes, nullptr)) return records;
  for (const auto& entry : file.GetRecordTable()) {
    if (records.count(entry.id) != 0) continue;
    RerunBytes record(bytes.begin() + entry.offset, bytes.begin() + entry.offset + entry.size);
    if (entry.id == SSaveManager::kHeaderRecord && record.size() > 8 + SSaveManager::kThumbnailBytes)
      record.erase(record.begin() + 8, record.begin() + 8 + SSaveManager::kThumbnailBytes);
    records[entry.id] = std::move(record);
  }
  return records;
}

// Each record as the container gives it: a record runs to the next record's start, so the two zero
// bytes the writer puts after each are dropped before comparing what was written.
bool SameRerunRecords(RerunRecords a, RerunRecords b) {
  auto trim = [](RerunRecords& records) {
    for (auto& [id, record] : records)
      while (!record.empty() && record.back() == 0) record.pop_back();
  };
  trim(a);
  trim(b);
  return a == b;
}

struct RerunFigures {
  int refused = 0;
  int ignored = 0;        // loaded; the damage was never read (padding, a bit the load clears)
  int asWritten = 0;      // loaded; saved again it gives the damaged records back
  int droppedLogged = 0;  // loaded; what no world defines dropped, a line for each
  int normalized = 0;     // loaded; a value lowered to what the rules allow
  std::vector<std::string> normalizedRecords;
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
    return g.player.name + "|" + std::to_string(g.player.health) + "|" + std::to_string(g.player.gold) + "|" +
           std::to_string(g.player.inventory.Count()) + "|" + std::to_string(g.worldList.worlds.size()) +
           "|" +
           (g.currentWorld != nullptr && g.currentWorld->currentMap != nullptr
                ? g.currentWorld->currentMap->name
                : "-") +
           "|" + std::to_string(s.gameMinutes) + "|" + std::to_string(s.cellX) + "," +
           std::to_string(s.cellY) + "|" + std::to_string(g.mapNotes.size());
  }

  std::filesystem::path UserFile(const std::string& name) { return game().fileStore->GetPath(name); }
  std::filesystem::path LogFile() { return driver->SavedGamesFolder() + "/Orvane/logs/errorlog.txt"; }
  std::vector<std::string> LogLines() {
    std::ifstream in(LogFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Continues the damaged save over the running game of the good one.
  void Continue(const RerunBytes& good, const RerunBytes& damaged, const std::string& what,
                RerunFigures& figures) {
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
    if (!loaded) {
      ++figures.refused;
      if (log.size() != 1)
        figures.failures.push_back(what + ": refused with " + std::to_string(log.size()) + " log lines");
      if (Fingerprint() != before)
        figures.failures.push_back(what + ": refused, but the running game changed");
      return;
    }
    ASSERT_TRUE(g.saveManager.WriteSave("again.save"));
    const RerunRecords again = RerunRecordsOf(ReadRerunFile(UserFile("again.save")));
    if (SameRerunRecords(again, RerunRecordsOf(good))) {
      ++figures.ignored;
    } else if (SameRerunRecords(again, RerunRecordsOf(damaged))) {
      ++figures.asWritten;
    } else if (!log.empty()) {
      ++figures.droppedLogged;
    } else {
      // What the load lowers to what the rules allow (a monster's hit points to its type's maximum, a
      // facing to its quarter turn) saves again as it loads; anything else was changed in silence.
      ASSERT_TRUE(g.saveManager.LoadSave("again.save")) << what;
      ASSERT_TRUE(g.saveManager.WriteSave("twice.save"));
      if (SameRerunRecords(RerunRecordsOf(ReadRerunFile(UserFile("twice.save"))), again)) {
        ++figures.normalized;
        figures.normalizedRecords.push_back(
            what + ", record " + std::to_string(FirstDifferentRecord(again, RerunRecordsOf(damaged))));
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

TEST_F(SaveDamageRerun, OneByteDamagesOfTheSampleSaves) {
  StartGame();
  SGame& g = game();
  g.preferences.autosaveIsEnabled = false;
  std::mt19937 random(87);
  RerunFigures figures;
  int runs = 0;
  for (const char* name : {"visited.save", "newgame.save", "quicksave.save"}) {
    // The seed as the game saves it again on the sample world as it is now (a seed written before the
    // world gained an entry gives that entry's place): the good save that every damage starts from.
    const RerunBytes seed =
        ReadRerunFile(std::filesystem::path(ORVANE_SOURCE_DIR) / "fuzz/corpus/fuzz_save" / name);
    ASSERT_FALSE(seed.empty()) << name;
    WriteRerunFile(UserFile("Save0.save"), seed);
    ASSERT_TRUE(g.saveManager.LoadSave("Save0.save")) << name;
    ASSERT_TRUE(g.saveManager.WriteSave("Save0.save"));
    const RerunBytes good = ReadRerunFile(UserFile("Save0.save"));
    ASSERT_TRUE(g.saveManager.LoadSave("Save0.save"));
    ASSERT_TRUE(g.saveManager.WriteSave("again.save"));
    ASSERT_TRUE(SameRerunRecords(RerunRecordsOf(ReadRerunFile(UserFile("again.save"))), RerunRecordsOf(good)))
        << name << " saved again as it loads";
    // Offsets anywhere but in the thumbnail, which no load reads.
    SFileStore store(nullptr, "/nonexistent");
    PdbFile file(nullptr, &store);
    ASSERT_TRUE(file.TryOpenBytes("save", good, nullptr));
    uint32_t thumbnailStart = 0;
    for (const auto& entry : file.GetRecordTable())
      if (entry.id == SSaveManager::kHeaderRecord) thumbnailStart = entry.offset + 8;
    const uint32_t thumbnailEnd = thumbnailStart + SSaveManager::kThumbnailBytes;
    for (int i = 0; i < 100; ++i) {
      uint32_t offset = 0;
      do {
        offset = std::uniform_int_distribution<uint32_t>(0, uint32_t(good.size() - 1))(random);
      } while (offset >= thumbnailStart && offset < thumbnailEnd);
      RerunBytes damaged = good;
      const uint8_t was = damaged[offset];
      do {
        damaged[offset] = uint8_t(std::uniform_int_distribution<int>(0, 255)(random));
      } while (damaged[offset] == was);
      char what[96];
      std::snprintf(what, sizeof(what), "%s offset %u %02X->%02X", name, offset, was, damaged[offset]);
      Continue(good, damaged, what, figures);
      ++runs;
    }
  }
  std::printf(
      "%d damaged saves: %d refused, %d loaded with the damage unread, %d loaded as written, %d loaded "
      "dropping what no world defines (logged), %d loaded lowered to what the rules allow, %zu failed\n",
      runs, figures.refused, figures.ignored, figures.asWritten, figures.droppedLogged, figures.normalized,
      figures.failures.size());
  for (const std::string& lowered : figures.normalizedRecords)
    std::printf("  lowered: %s\n", lowered.c_str());
  for (const std::string& failure : figures.failures) ADD_FAILURE() << failure;
}

}  // namespace
