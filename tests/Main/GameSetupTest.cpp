#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Main/GameSetup.h"
#include "common/ZipWriter.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class GameSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Daxo::ResourceSystem::Initialize();
    Resources().RemovePaths();
    Resources().ClearCache();
    GameSetup::RegisterResourceFactories();
  }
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
  GameSetup::SetUp({temp / "program", temp / "work", temp / "program", temp / "docs"});
  EXPECT_EQ(DatabaseSize("a"), 1u);
  EXPECT_EQ(DatabaseSize("b"), 2u) << "the working folder's data comes after the program's";
  EXPECT_EQ(DatabaseSize("c"), 3u) << "the user's folder comes last";
}

TEST_F(GameSetupTest, ExpansionFoldersMountSubfoldersAndOnlyExactArchiveEndings) {
  OrvaneTools::ZipWriter zip;
  zip.AddStored("pdbs/inzip.pdb", "zz");
  std::string archive = zip.Finish();
  fs::create_directories(temp / "program/expansions/sub/pdbs");
  temp.WriteFile("program/expansions/sub/pdbs/insub.pdb", "s");
  for (const char* name : {"a.pak", "b.PAK", "c.zip", "d.orvaneworld"})
    temp.WriteFile(std::string("program/expansions/") + name, archive);
  GameSetup::MountFolder(temp / "program/expansions");
  // The subfolder, a.pak and d.orvaneworld; "b.PAK" and "c.zip" are not taken from a folder scan.
  EXPECT_EQ(Resources().PathCount(), 3u);
  EXPECT_EQ(DatabaseSize("insub"), 1u);
  EXPECT_EQ(DatabaseSize("inzip"), 2u);
  GameSetup::MountFolder(temp / "missing");
  EXPECT_EQ(Resources().PathCount(), 3u);
}

}  // namespace
