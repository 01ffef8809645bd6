#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/SWorldFileEntry.h"

class SDungeonWorld;
class SGame;

// The loaded worlds and the world files found among the resources.
class SWorldList {
 public:
  SWorldList();
  ~SWorldList();

  void SetGame(SGame* owner) { game = owner; }
  // Opens the package's database under "pdbs" (creator "Orva"; a missing one is fatal); when it
  // opens, appends a world, makes it the current world and reads it. Another creator gives no world.
  void OpenWorld(const char* packageName);
  // Refills fileEntries with the world databases among the resources.
  void ScanWorldFiles();
  // Appends a world and makes it the game's current world.
  SDungeonWorld* AddWorld(std::unique_ptr<SDungeonWorld> world);
  // The loaded world with that four-character id, or null.
  SDungeonWorld* FindWorld(const char* id) const;
  // Deletes every loaded world.
  void DeleteWorlds();

  SGame* game = nullptr;
  std::vector<std::unique_ptr<SDungeonWorld>> worlds;
  std::vector<SWorldFileEntry> fileEntries;
};
