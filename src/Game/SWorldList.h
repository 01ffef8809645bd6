#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/SWorldFileEntry.h"

class PdbFile;
class SDungeonMap;
class SDungeonWorld;
class SGame;

// The loaded worlds and the world files found among the resources.
class SWorldList {
 public:
  // Loads an opened world database into a new world; installed by the world loader (tests install
  // their own). Without one a world keeps only what the list gives it.
  using WorldReader = void (*)(SGame* game, PdbFile& database, SDungeonWorld& world);
  // Replaces the opening of databases altogether: opens the named package or world file and
  // appends its world (tests build worlds in memory with it).
  using WorldOpener = void (*)(SWorldList& list, const std::string& databaseName);
  static void SetWorldReader(WorldReader reader);
  static void SetWorldOpener(WorldOpener opener);

  SWorldList();
  ~SWorldList();

  void SetGame(SGame* owner) { game = owner; }
  // Opens the package's database (creator "Orva"); when it opens, appends a world, makes it the
  // current world and loads it. Another creator gives no world.
  void OpenWorld(const char* packageName);
  // The same for an entry of the scanned world-file list.
  void OpenWorldFile(const SWorldFileEntry& entry);
  // Refills fileEntries with the available world files.
  void ScanWorldFiles();
  // Appends a world and makes it the game's current world.
  SDungeonWorld* AddWorld(std::unique_ptr<SDungeonWorld> world);
  // The loaded world with that four-character id, or null.
  SDungeonWorld* FindWorld(const char* id) const;
  // The first map of that exact name, searching the worlds in order.
  SDungeonMap* FindMap(const char* name) const;
  // A choice of a choice list: its id and its text.
  struct Choice {
    std::string id;
    std::string text;
  };
  // For every world file opened with a game whose kind is the given one, the choice
  // "<id>_STARTGAME" with the title and the start level; into the list, else the running
  // conversation's answers.
  void AddStartGameItems(uint8_t kind, std::vector<Choice>* list);
  // Looks up every name the loaded worlds' records use, world by world in their order, then the
  // portraits character creation shows: the first that finds nothing is fatal (SWorldNames).
  void CheckNames() const;
  // Deletes every loaded world.
  void DeleteWorlds();
  // Loads an opened database into the world, which keeps it: by the installed reader, else the world
  // loader.
  void Read(SDungeonWorld& world, std::unique_ptr<PdbFile> database);

  SGame* game = nullptr;
  std::vector<std::unique_ptr<SDungeonWorld>> worlds;
  std::vector<SWorldFileEntry> fileEntries;
};
