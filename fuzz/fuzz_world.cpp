// A world database from outside through the world loader, then every map's cells through its cell
// loader into window grids, as entering each map does. A broken world must end in the fatal report.
#include <memory>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Objects/SItemTypes.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::ResourceSystem::Initialize();
  auto game = std::make_unique<SGame>();
  game->itemTypes.Init(game.get());
  game->diseaseTypes.Init(game.get());
  game->abilities.Init(game.get());
  game->alchemy.Init(game.get());
  game->monsterTypes.Init(game.get());
  game->mapObjects.Init(game.get());
  game->spells.Init(game.get());
  game->npcConversations.SetGame(game.get());
  game->npcTypes.SetGame(game.get());
  game->faces.SetGame(game.get());
  game->skies.SetGame(game.get());
  game->spellEffects.SetGame(game.get());
  game->interiorPictures.SetGame(game.get());
  game->worldList.SetGame(game.get());
  SFileStore store(nullptr, ".");
  auto file = std::make_unique<PdbFile>(nullptr, &store);
  file->OpenBytes("OrvaneFuzz", std::vector<uint8_t>(data, data + size));
  SDungeonWorld world;
  world.Load(game.get(), std::move(file));
  // The window of the widest draw distance holds any tile rectangle.
  constexpr int kWindow = 2 * 10 + 21;
  std::vector<SMapCell> cells(kWindow * kWindow);
  std::vector<SMapCellLayer> layers(kWindow * kWindow);
  for (const auto& map : world.maps) {
    if (map->IsSurfaceTile())
      map->LoadSurfaceTile(0, 0, map->width, map->height, 10, 10, cells.data(), layers.data(), kWindow);
    else
      map->LoadDungeonCells(cells.data(), layers.data());
  }
}
