#pragma once

#include <memory>
#include <vector>

class SDungeonWorld;
class SGame;

// The loaded worlds and the world files found among the resources.
class SWorldList {
 public:
  SWorldList();
  ~SWorldList();

  void SetGame(SGame* owner) { game = owner; }
  // The loaded world with that four-character id, or null.
  SDungeonWorld* FindWorld(const char* id) const;
  // Deletes every loaded world.
  void DeleteWorlds();

  SGame* game = nullptr;
  std::vector<std::unique_ptr<SDungeonWorld>> worlds;
};
