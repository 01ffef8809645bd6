/*
 * Checks how a resource system picks, caches and refuses resources, using real folders and zip
 * archives written to a temporary directory. The fixture registers two factories, one that counts
 * its calls and one that makes an empty marker type, so a test can tell which factory ran and
 * whether a load was repeated. Files are written first, then locations are added, then ids are
 * looked up; the order matters because hits and misses are both remembered until the cache is
 * cleared. Fatal cases compare the source position of the report, so moving code in the tested
 * sources changes the numbers expected here.
 */
#include "Daxo/ResourceSystem/ResourceSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "common/ZipArchive.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using Daxo::Blob;
using Daxo::ResourceSystem;

// A null resource and one of another type both give the placeholder text, so a failed load shows
// up as a readable mismatch instead of a crash. The explicit size keeps zero bytes and needs no
// terminator.
std::string BlobText(Daxo::Resource* resource) {
  auto* blob = dynamic_cast<Blob*>(resource);
  if (!blob) return "<not a blob>";
  return std::string(reinterpret_cast<const char*>(blob->GetData()), blob->GetSize());
}

// Counts the factory calls, to tell a cached answer from a new load.
int blobLoads = 0;
std::unique_ptr<Daxo::Resource> CountingBlob(Daxo::ResourceEntry& entry) {
  ++blobLoads;
  return Blob::Create(entry);
}

// Shares only the base class with Blob, so typed lookups can be made to fail in both directions.
// The kind text is what the fatal message prints after "is not".
class Marker : public Daxo::Resource {
 public:
  static constexpr const char* kResourceKind = "a marker";
};
std::unique_ptr<Daxo::Resource> MakeMarker(Daxo::ResourceEntry&) {
  return std::make_unique<Marker>();
}

class ResourceSystemTest : public ::testing::Test {
 protected:
  ResourceSystemTest() {
    system.RegisterFactory(".pdb", &CountingBlob);
    system.RegisterFactory(".mrk", &MakeMarker);
    // The counter is global and outlives a test, while the fixture is built anew for each one, so
    // it has to be reset here.
    blobLoads = 0;
  }

  // Members are destroyed in reverse order, so the system goes before the directory its locations
  // point into.
  OrvaneTest::TempDir dir;
  ResourceSystem system;
};

TEST_F(ResourceSystemTest, LaterLocationsOverrideEarlierOnes) {
  dir.WriteFile("base/pdbs/world.pdb", "base world");
  dir.WriteFile("base/pdbs/only-base.pdb", "only in base");
  OrvaneTools::ZipArchive zip;
  zip.AddDeflated("pdbs/world.pdb", "archive world");
  zip.AddStored("pdbs/only-archive.pdb", "only in archive");
  ASSERT_TRUE(zip.WriteTo(dir / "expansion.pak"));
  dir.WriteFile("user/pdbs/world.pdb", "user world");

  system.AddPath(dir / "base");
  system.AddPath(dir / "expansion.pak");
  EXPECT_EQ(BlobText(system.Load("pdbs/world")), "archive world");
  system.AddPath(dir / "user");
  ASSERT_EQ(system.PathCount(), 3u);
  // Already cached: the later location is not asked again.
  EXPECT_EQ(BlobText(system.Load("pdbs/world")), "archive world");
  // Neither later location has this id, so the search falls back to the first one added.
  EXPECT_EQ(BlobText(system.Load("pdbs/only-base")), "only in base");
  EXPECT_EQ(BlobText(system.Load("pdbs/only-archive")), "only in archive");
  EXPECT_EQ(system.GetExtension("pdbs/only-archive"), ".pdb");

  std::vector<std::string> names;
  // Names come without folder and extension, sorted, and "world" appears once although three
  // locations hold it.
  system.ListResources("pdbs", names);
  EXPECT_EQ(names, (std::vector<std::string>{"only-archive", "only-base", "world"}));
}

// What a check of a file needs before anything is made of it: the entry a load would use, the factory
// its extension has, and every id below a folder, from folders and archives alike.
TEST_F(ResourceSystemTest, EntriesAndIdsBelowAFolderAreFoundWithoutMakingAnything) {
  dir.WriteFile("base/ui/a.pdb", "base a");
  dir.WriteFile("base/ui/deep/er/b.pdb", "base b");
  dir.WriteFile("base/other/c.pdb", "not below ui");
  OrvaneTools::ZipArchive zip;
  zip.AddDeflated("ui/a.pdb", "archive a");
  zip.AddStored("ui/z/c.mrk", "archive c");
  // Guards against a plain prefix comparison: "uix/d" begins with "ui" but is not below that
  // folder.
  zip.AddStored("uix/d.pdb", "a folder that only starts alike");
  ASSERT_TRUE(zip.WriteTo(dir / "expansion.pak"));
  system.AddPath(dir / "base");
  system.AddPath(dir / "expansion.pak");

  std::vector<std::string> ids;
  system.ListResourcesBelow("ui", ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"ui/a", "ui/deep/er/b", "ui/z/c"}));
  // The list still holds three ids from the call before, so finding it empty also proves that a
  // fruitless listing clears it.
  system.ListResourcesBelow("missing", ids);
  EXPECT_TRUE(ids.empty());
  // Resolved on disk from "base", this would lead back to "base" itself, so an empty result means
  // the path was refused for its form.
  system.ListResourcesBelow("../base", ids);
  EXPECT_TRUE(ids.empty());

  Daxo::ResourceEntry* entry = system.FindEntry("ui/a");
  ASSERT_NE(entry, nullptr);
  // The slash binds tighter than the plus, so the archive path is built first and the entry name
  // is appended to it.
  EXPECT_EQ(entry->Describe(), dir / "expansion.pak" + ":ui/a.pdb");
  EXPECT_EQ(system.FindEntry("ui/deep/er/b")->Describe(), dir / "base/ui/deep/er/b.pdb");
  EXPECT_EQ(system.FindEntry("ui/none"), nullptr);
  EXPECT_EQ(system.FindEntry("ui/../ui/a"), nullptr);
  // The lookups above found entries without running the factory; the load below is the first to
  // make a blob.
  EXPECT_EQ(blobLoads, 0);
  // The load makes it from that same entry.
  EXPECT_EQ(BlobText(system.Load("ui/a")), "archive a");
  EXPECT_EQ(system.GetEntry("ui/a"), entry);

  EXPECT_EQ(system.FactoryOf(".pdb"), &CountingBlob);
  EXPECT_EQ(system.FactoryOf(".mrk"), &MakeMarker);
  EXPECT_EQ(system.FactoryOf(".PDB"), nullptr);
  EXPECT_EQ(system.FactoryOf(".bmp"), nullptr);
}

// Unlike the override test, nothing is loaded between the two AddPath calls, so no cached answer
// hides the second folder.
TEST_F(ResourceSystemTest, NewestLocationWinsForAFreshId) {
  dir.WriteFile("a/x.pdb", "first");
  dir.WriteFile("b/x.pdb", "second");
  system.AddPath(dir / "a");
  system.AddPath(dir / "b");
  EXPECT_EQ(BlobText(system.Load("x")), "second");
}

TEST_F(ResourceSystemTest, LookupsAndMissesAreCached) {
  dir.WriteFile("a/x.pdb", "x");
  dir.WriteFile("late/missing.pdb", "too late");
  system.AddPath(dir / "a");
  Daxo::Resource* first = system.Load("x");
  EXPECT_EQ(system.Load("x"), first);
  EXPECT_TRUE(system.Exists("x"));
  // Two loads and one Exists cost a single factory call.
  EXPECT_EQ(blobLoads, 1);

  EXPECT_EQ(system.Load("missing"), nullptr);
  // The file can now be found, yet the remembered miss still answers until ClearCache makes the
  // next load search again.
  system.AddPath(dir / "late");
  EXPECT_EQ(system.Load("missing"), nullptr);
  EXPECT_FALSE(system.Exists("missing"));
  EXPECT_EQ(blobLoads, 1);

  system.ClearCache();
  EXPECT_EQ(BlobText(system.Load("missing")), "too late");
}

TEST_F(ResourceSystemTest, IdsMatchExactly) {
  dir.WriteFile("a/fonts/main.pdb", "x");
  dir.WriteFile("a/upper.PDB", "x");
  system.AddPath(dir / "a");
  EXPECT_NE(system.Load("fonts/main"), nullptr);
  EXPECT_EQ(system.Load("fonts/Main"), nullptr);
  EXPECT_EQ(system.Load("Fonts/main"), nullptr);
  // The extension is not part of an id, so the full file name finds nothing.
  EXPECT_EQ(system.Load("fonts/main.pdb"), nullptr);
  // Extensions are compared exactly too: ".PDB" has no factory.
  EXPECT_FATAL_DETAIL(system.Load("upper"), OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem", 88),
                      "Unkown resource type: .PDB");
}

TEST_F(ResourceSystemTest, MalformedIdsAreMissingAndNeverLeaveTheLocation) {
  // Lies beside "root", where "../secret" would reach it if the id were simply joined to the
  // folder path.
  dir.WriteFile("secret.pdb", "outside");
  dir.WriteFile("root/sub/x.pdb", "inside");
  dir.WriteFile("root/x.pdb", "root x");
  system.AddPath(dir / "root");
  ASSERT_EQ(BlobText(system.Load("sub/x")), "inside");
  // Several of these would resolve to files that exist, such as "sub/../x" to root/x.pdb, so a
  // null result shows that the form of the id is refused, not that a file is absent.
  const char* refused[] = {
      "../secret", "sub/../../secret", "sub/../x", "./x", "sub/./x", "sub//x", "/x", "sub\\x",
      "C:x",       "sub/x/",           "",         ".",   "..",      "sub/.."};
  for (const char* id : refused) EXPECT_EQ(system.Load(id), nullptr) << id;
  std::vector<std::string> names;
  system.ListResources("..", names);
  EXPECT_TRUE(names.empty());
  system.ListResources("", names);
  // The subfolder "sub" is not listed, only the file beside it.
  EXPECT_EQ(names, std::vector<std::string>{"x"});
}

TEST_F(ResourceSystemTest, AddPathTakesFoldersAndArchivesOnly) {
  OrvaneTools::ZipArchive zip;
  zip.AddStored("x.pdb", "x");
  // The same archive goes out under each name, so only the extension can decide whether it is
  // taken.
  for (const char* name : {"a.pak", "a.zip", "a.obb", "a.orvaneworld", "b.PAK", "b.Zip", "c.txt"})
    ASSERT_TRUE(zip.WriteTo(dir / name));
  system.AddPath(dir / "missing");
  system.AddPath(dir / "b.PAK");
  system.AddPath(dir / "b.Zip");
  system.AddPath(dir / "c.txt");
  // A missing path, two extensions in other letter case and an unknown extension are passed over
  // without a fatal report.
  EXPECT_EQ(system.PathCount(), 0u);
  for (const char* name : {"a.pak", "a.zip", "a.obb", "a.orvaneworld"}) system.AddPath(dir / name);
  system.AddPath(dir.path());
  // Four archives and the folder that contains them make five.
  EXPECT_EQ(system.PathCount(), 5u);
}

TEST_F(ResourceSystemTest, FatalLookups) {
  dir.WriteFile("a/data.pdb", "bytes");
  dir.WriteFile("a/thing.mrk", "");
  system.AddPath(dir / "a");
  EXPECT_FATAL_DETAIL(system.GetOrFail("nothing/here"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
                      "Failed to load \"nothing/here\"");
  // GetEntry treats an unknown id as fatal, where FindEntry returns null.
  EXPECT_FATAL_AT(system.GetEntry("nothing/here"), "Daxo/ResourceSystem/ResourceSystem", 110);
  // A typed lookup of the wrong kind names the id and the kind it expected.
  EXPECT_FATAL_DETAIL(system.GetOrFail<Marker>("data"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 81),
                      "Resource \"data\" is not a marker");
  EXPECT_FATAL_DETAIL(system.Load<Blob>("thing"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 81),
                      "Resource \"thing\" is not a blob");
  EXPECT_NE(system.GetOrFail<Marker>("thing"), nullptr);
  // A typed Load still returns null for a missing id; only a resource of the wrong kind is fatal.
  EXPECT_EQ(system.Load<Marker>("nothing/here"), nullptr);
  EXPECT_EQ(BlobText(system.GetOrFail<Blob>("data")), "bytes");
}

TEST_F(ResourceSystemTest, BlobOfAnEntryThatVanishedIsFatal) {
  dir.WriteFile("a/gone.pdb", "x");
  system.AddPath(dir / "a");
  std::vector<std::string> names;
  system.ListResources("", names);  // scans the folder
  // The scan has already recorded the id, so the load gets as far as Blob and fails there. Removed
  // before the scan, the file would only be a miss and Load would return null.
  std::filesystem::remove(dir / "a/gone.pdb");
  EXPECT_FATAL_AT(system.Load("gone"), "Daxo/ResourceSystem/Blob", 9);
}

TEST_F(ResourceSystemTest, RegisteringAnExtensionAgainReplacesItsFactory) {
  dir.WriteFile("a/x.pdb", "x");
  system.AddPath(dir / "a");
  // Replaces the counting factory from the fixture; were that one still in use, the typed load
  // below would end in a fatal report.
  system.RegisterFactory(".pdb", &MakeMarker);
  EXPECT_NE(system.Load<Marker>("x"), nullptr);
}

}  // namespace
