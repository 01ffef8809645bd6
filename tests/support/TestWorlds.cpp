/*
 * Stands in for the world packages: the opener set by Install builds a small world by name in
 * memory and adds it to the list that asked. A name it does not know adds nothing. The opener and
 * the isle switch are static, so they outlast a single game and hold until Remove puts them back.
 */
#include "support/TestWorlds.h"

#include <cstring>
#include <memory>

#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SWorldList.h"
#include "Objects/SFace.h"
#include "Objects/SFaces.h"

namespace OrvaneTest {
namespace {

void AddMap(SDungeonWorld& world, const std::string& name, const std::string& title, bool surface) {
  auto map = std::make_unique<SDungeonMap>();
  map->name = name;
  map->title = title;
  if (surface) {
    // The flag and size come before the explored bits, whose allocation takes no arguments and so
    // can only go by the map's own fields.
    map->flags |= SDungeonMap::kFlagSurfaceTile;
    map->width = map->height = SDungeonMap::kSurfaceSize;
    map->AllocExploredBits();
  }
  world.maps.push_back(std::move(map));
}

void Open(SWorldList& list, const std::string& name) {
  auto world = std::make_unique<SDungeonWorld>();
  if (name == "OrvaneSound") {
    // World ids are copied as four letters without an ending zero.
    std::memcpy(world->id, "bsnd", 4);
  } else if (name == "OrvaneRes") {
    std::memcpy(world->id, "bres", 4);
    // The portraits a player may wear (no pixels: nothing here draws them); a new character of each
    // race shows its race's head, which play finds among the faces.
    if (list.game != nullptr) {
      for (const char* portrait :
           {"bres_head34", "bres_head00_raceetherim", "bres_head00_raceundead", "bres_head00_raceseiry",
            "bres_head00_racederth", "bres_head00_racenogur"}) {
        auto picture = std::make_unique<SMediaObject>();
        picture->SetName(portrait);
        list.game->mediaStore.AddImage(std::move(picture));
        // Only the race heads become faces too: "bres_head34" differs from the prefix at its tenth
        // character and stops here as a picture.
        if (std::strncmp(portrait, "bres_head00_", 12) != 0) continue;
        auto face = std::make_unique<SFace>();
        face->SetName(portrait);
        list.game->faces.faces.Add(std::move(face));
      }
    }
  } else if (name == "OrvaneBase") {
    std::memcpy(world->id, "base", 4);
    world->title = "Orvane";
    world->startLocation = 2;
    // Tiles 01 to 09 each way, of which only a few are there.
    world->surfacePrefix = "base_s";
    world->surfaceWidth = world->surfaceHeight = 9;
    AddMap(*world, "base_town", "Harbour Town", false);
    AddMap(*world, "base_s0403", "North Shore", true);
    AddMap(*world, "base_s0609", "Green Hills", true);
    AddMap(*world, "base_s0804", "South Marsh", true);
    for (int i = 1; i <= 8; ++i)
      AddMap(*world, "base_d" + std::to_string(i), "Deep " + std::to_string(i), false);
    if (list.game != nullptr) {
      // The gate gets a name only and keeps the value a new global starts with; the innkeeper is
      // given a text.
      auto gate = std::make_unique<SScriptGlobal>();
      gate->name.SetName("gate_open");
      auto innkeeper = std::make_unique<SScriptGlobal>();
      innkeeper->name.SetName("innkeeper");
      innkeeper->value.SetText("Berta");
      list.game->scriptGlobals.records.Add(std::move(gate));
      list.game->scriptGlobals.records.Add(std::move(innkeeper));
    }
  } else if (name == "isle.pdb") {
    // Returning here frees the world just begun, and the list receives nothing.
    if (!TestWorlds::isleAvailable) return;
    std::memcpy(world->id, "isle", 4);
    world->title = "The Isle";
    AddMap(*world, "isle_beach", "Beach", true);
    AddMap(*world, "isle_cave", "Cave", false);
  } else {
    return;
  }
  list.AddWorld(std::move(world));
}

}  // namespace

void TestWorlds::Install(SGame& game) {
  // Undoes what an earlier test may have left switched off.
  isleAvailable = true;
  game.worldList.SetGame(&game);
  SWorldList::SetWorldOpener(&Open);
  SWorldFileEntry isle;
  isle.fileName = "isle.pdb";
  isle.worldId = "isle";
  isle.title = "The Isle";
  isle.loadWithGame = 1;
  // Replaces the whole list, so the isle is the only world file the game knows afterwards.
  game.worldList.fileEntries = {isle};
}

void TestWorlds::Remove() {
  SWorldList::SetWorldOpener(nullptr);
  isleAvailable = true;
}

}  // namespace OrvaneTest
