/*
 * Mounts small folder trees through GameSetup and checks which location answers when several hold
 * a resource of the same name. Each test writes .pdb files under a temporary folder, mounts them,
 * then loads the resource back and tells its origin by its size or bytes. The resource system is
 * shared by the whole process, so the fixture empties its paths and cache before and after each
 * test, and a test that mounts twice also does so in between. The workshop test adds a fake Steam
 * client and a stats object through static pointers, which it has to put back itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Main/GameSetup.h"
#include "Platform/Steam/SteamClient.h"
#include "States/StateWorkshopWorlds.h"
#include "Steam/StatsAndAchievements.h"
#include "common/ZipArchive.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class GameSetupTest : public ::testing::Test {
 protected:
  // Starting with no paths matters beyond lookup: some tests compare PathCount with an exact
  // number, which a path left by another test would raise.
  void SetUp() override {
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::RegisterResourceFactories();
  }
  // The mounted paths lie inside temp, which is destroyed after this runs, so they must not stay
  // registered for the next test.
  void TearDown() override {
    Resources().RemovePaths();
    Resources().ClearCache();
  }
  static Daxo::ResourceSystem& Resources() { return Daxo::ResourceSystem::Instance(); }

  // A database resource "pdbs/<name>" whose size tells where it came from.
  void PutDatabase(const std::string& folder, const std::string& name, size_t size) {
    fs::create_directories(temp / (folder + "/pdbs"));
    temp.WriteFile(folder + "/pdbs/" + name + ".pdb", std::string(size, 'x'));
  }
  // A missing resource reads as 0, so PutDatabase is given sizes of at least 1 to keep "found" and
  // "not found" apart.
  size_t DatabaseSize(const std::string& name) {
    auto* blob = Resources().Load<Daxo::Blob>("pdbs/" + name);
    return blob != nullptr ? blob->GetSize() : 0;
  }

  OrvaneTest::TempDir temp;
};

TEST_F(GameSetupTest, LaterLocationsOverrideEarlierOnes) {
  PutDatabase("program/data", "a", 1);
  PutDatabase("program/data", "b", 1);
  PutDatabase("program/data", "c", 1);
  PutDatabase("work/data", "b", 2);
  PutDatabase("docs/Orvane", "c", 3);
  // The program folder is passed twice, first and third. That b must still read 2 shows the third
  // entry does not put the program's data back on top of the working folder's.
  GameSetup::SetUp({temp / "program", temp / "work", temp / "program", temp / "docs"});
  EXPECT_EQ(DatabaseSize("a"), 1u);
  EXPECT_EQ(DatabaseSize("b"), 2u) << "the working folder's data comes after the program's";
  EXPECT_EQ(DatabaseSize("c"), 3u) << "the user's folder comes last";
}

TEST_F(GameSetupTest, ExpansionFoldersMountSubfoldersAndOnlyExactArchiveEndings) {
  OrvaneTools::ZipArchive zip;
  zip.AddStored("pdbs/inzip.pdb", "zz");
  // The same bytes are written under all four names, so only the file name can decide which ones
  // are mounted.
  std::string archive = zip.Bytes();
  fs::create_directories(temp / "program/expansions/sub/pdbs");
  temp.WriteFile("program/expansions/sub/pdbs/insub.pdb", "s");
  for (const char* name : {"a.pak", "b.PAK", "c.zip", "d.orvaneworld"})
    temp.WriteFile(std::string("program/expansions/") + name, archive);
  GameSetup::MountFolder(temp / "program/expansions");
  // The subfolder, a.pak and d.orvaneworld; "b.PAK" and "c.zip" are not taken from a folder scan.
  EXPECT_EQ(Resources().PathCount(), 3u);
  EXPECT_EQ(DatabaseSize("insub"), 1u);
  EXPECT_EQ(DatabaseSize("inzip"), 2u);
  // A folder that does not exist is skipped quietly and adds no path.
  GameSetup::MountFolder(temp / "missing");
  EXPECT_EQ(Resources().PathCount(), 3u);
}

// Checking each pair on its own finds any two entries in the wrong order. For "ac", entry a stores
// the byte "a" and entry c stores "c"; with c mounted later, loading "pdbs/ac" must give "c".
TEST_F(GameSetupTest, ExpansionsMountInNameOrder) {
  // Entry k holds "pdbs/<x><y>" for every pair it belongs to; the one mounted later answers for it.
  const std::string names = "abcdef";
  auto pairId = [](char x, char y) { return std::string(1, x) + y; };
  // Created in reverse, with folders and archives mixed, so that no listing order gives name order.
  fs::create_directories(temp / "expansions");
  for (auto k = names.rbegin(); k != names.rend(); ++k) {
    std::map<std::string, std::string> files;
    for (char other : names) {
      if (other == *k) continue;
      // Sorting the two letters makes both entries write the same name: k = 'c' with other = 'a'
      // gives "ac", just as k = 'a' with other = 'c' does.
      const char x = std::min(*k, other), y = std::max(*k, other);
      files["pdbs/" + pairId(x, y) + ".pdb"] = std::string(1, *k);
    }
    // a, c and e become .pak archives, b, d and f plain folders, so the order has to hold across
    // both kinds and not just within one.
    if ((*k - 'a') % 2 == 0) {
      OrvaneTools::ZipArchive zip;
      for (const auto& [name, bytes] : files) zip.AddStored(name, bytes);
      temp.WriteFile(std::string("expansions/") + *k + ".pak", zip.Bytes());
    } else {
      fs::create_directories(temp / (std::string("expansions/") + *k + "/pdbs"));
      for (const auto& [name, bytes] : files)
        temp.WriteFile(std::string("expansions/") + *k + "/" + name, bytes);
    }
  }
  GameSetup::MountFolder(temp / "expansions");
  ASSERT_EQ(Resources().PathCount(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      auto* blob = Resources().Load<Daxo::Blob>("pdbs/" + pairId(names[i], names[j]));
      ASSERT_NE(blob, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob->GetData()), blob->GetSize()),
                std::string(1, names[j]))
          << names[j] << " is mounted after " << names[i];
    }
  }
}

// A client with three subscribed items: 11 installed, 22 subscribed but not on disk, 33 installed
// but without a folder to give.
class WorkshopSteam : public Platform::SteamClient {
 public:
  uint32_t GetNumSubscribedItems() override { return 3; }
  uint32_t GetSubscribedItems(uint64_t* ids, uint32_t maxCount) override {
    const uint64_t all[] = {11, 22, 33};
    for (uint32_t i = 0; i < maxCount && i < 3; ++i) ids[i] = all[i];
    return std::min<uint32_t>(maxCount, 3);
  }
  // The | binds tighter than the ?:, so 22 gives plain 1 and the other ids give 1 with the
  // installed bit added.
  uint32_t GetItemState(uint64_t id) override { return id == 22 ? 1 : 1 | kItemInstalled; }
  bool GetItemInstallInfo(uint64_t id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                          uint32_t* timeStamp) override {
    *sizeOnDisk = 0;
    *timeStamp = 0;
    // Item 33 passes the installed check in GetItemState and fails only here, leaving the folder
    // buffer unwritten.
    if (id == 33) return false;
    std::snprintf(folder, folderSize, "%s", (installRoot + "/" + std::to_string(id)).c_str());
    return true;
  }
  std::string installRoot;
};

TEST_F(GameSetupTest, WorkshopItemsMountBetweenTheExpansionsAndTheUsersFolder) {
  WorkshopSteam steam;
  steam.installRoot = temp / "workshop";
  // Files exist on disk for all three items, so a size of 0 for 22 or 33 later means that the item
  // was not mounted, not that its file was missing.
  for (const char* item : {"11", "22", "33"})
    PutDatabase(std::string("workshop/") + item + "/world", item, 4);
  PutDatabase("program/expansions/x", "fromExpansion", 1);
  PutDatabase("program/expansions/x", "fromDocuments", 1);
  PutDatabase("workshop/11/world", "fromExpansion", 2);
  PutDatabase("workshop/11/world", "fromDocuments", 2);
  PutDatabase("docs/Orvane", "fromDocuments", 3);
  const GameSetup::Folders folders{temp / "program", temp / "work", temp / "program", temp / "docs"};

  // Without the Steam stats there is no workshop.
  Platform::SteamClient::SetOverride(&steam);
  GameSetup::AddResourceLocations(folders);
  EXPECT_EQ(DatabaseSize("11"), 0u);
  EXPECT_TRUE(StateWorkshopWorlds::workshopItems.empty());

  Resources().RemovePaths();
  Resources().ClearCache();
  StatsAndAchievements stats;
  StatsAndAchievements::instance = &stats;
  GameSetup::AddResourceLocations(folders);
  // Both pointers refer to locals of this test. They are cleared before the ASSERT below, which
  // would leave the function at once on failure.
  StatsAndAchievements::instance = nullptr;
  Platform::SteamClient::SetOverride(nullptr);

  const auto& items = StateWorkshopWorlds::workshopItems;
  ASSERT_EQ(items.size(), 3u);
  // All three items are listed, also the two that could not be mounted, and state stays 0 although
  // GetItemState returned other values.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].publishedFileId, 11u * (i + 1));
    EXPECT_EQ(items[i].title, "?");
    EXPECT_EQ(items[i].state, 0);
    EXPECT_FALSE(items[i].needsRestart);
  }
  EXPECT_EQ(DatabaseSize("11"), 4u);
  EXPECT_EQ(DatabaseSize("22"), 0u) << "not installed";
  EXPECT_EQ(DatabaseSize("33"), 0u) << "no install folder";
  EXPECT_EQ(DatabaseSize("fromExpansion"), 2u);
  EXPECT_EQ(DatabaseSize("fromDocuments"), 3u);
  StateWorkshopWorlds::workshopItems.clear();
}

}  // namespace
