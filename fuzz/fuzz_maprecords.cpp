// A map's records from outside: the first byte picks the record (cells, entries, monsters, piles, or
// an item list's save form), the second gives the version, the rest is the record. World records are
// read as the map loader reads them against a small fixed world; a broken one must end in the fatal
// report. The save form is read through a checking archive, which must refuse instead.
#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "common/MapRecords.h"
#include "support/Fuzz.h"
#include "support/WorldFixtures.h"

namespace {

struct FixedWorld {
  FixedWorld() {
    rat.name.SetName("base_rat");
    rat.maxHitPoints = 40;
    ring.name.SetName("base_ring");
    world.localMonsterTypes = {nullptr, &rat, nullptr};
    world.mapObjectIndexes = {0xFFFF, 0, 0xFFFF, 1};
    world.mediaVariantIndexes = {0xFFFF, 1, 2};
    saves.GetItemTypeIndex("base_ring", &ring);
  }
  SMonsterType rat;
  SItemType ring;
  SDungeonWorld world;
  SSaveManager saves;
};

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  static FixedWorld fixed;
  if (size < 2) return;
  const int version = data[1];
  PdbRecord record = OrvaneTest::RecordOf(OrvaneTest::Bytes(data + 2, data + size), "OrvaneFuzz record 4100");
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  OrvaneTools::MapContents map;
  map.area = SMapBounds{4, 3};
  switch (data[0] % 5) {
    case 0:
      OrvaneTools::MapRecords::SerializeCells(archive, map, fixed.world, version);
      break;
    case 1:
      OrvaneTools::MapRecords::SerializeEntries(archive, map, version);
      for (auto& entry : map.entries) {
        SArchive out(nullptr);
        out.BeginWrite();
        entry->SaveState(out);
      }
      break;
    case 2:
      OrvaneTools::MapRecords::SerializeMonsters(archive, map, fixed.world, version);
      for (auto& monster : map.monsters) monster->AddHealth(monster->GetHealthPercent());
      break;
    case 3:
      OrvaneTools::MapRecords::SerializePiles(archive, map, version);
      break;
    default: {
      archive.SetChecking(true);
      SItemList list;
      list.LoadState(archive, fixed.saves, map.area);
      break;
    }
  }
}
