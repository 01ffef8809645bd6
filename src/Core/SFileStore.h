#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/SFileHandle.h"

class SGame;

// File access for the databases: files in the user data folder and database resources under "pdbs".
class SFileStore {
 public:
  SFileStore(SGame* game, std::string userDataFolder);

  // With the flag: the file in the user data folder, read-only; null when it cannot be opened.
  // Without: the resource "pdbs/<name>"; a missing one is the fatal "Failed to load", naming the
  // locations searched.
  std::unique_ptr<SFileHandle> OpenFile(const std::string& name, bool fromUserFolder);
  // True when a file was deleted.
  bool DeleteFile(const std::string& name);
  // Last-write time in seconds since 1970; 0 for a missing file.
  int64_t GetFileTime(const std::string& name);

  // "<user data folder>/<name>"
  std::string GetPath(const std::string& name) const;
  // The path reports name an opened file by: its path in the user data folder, or where the resource
  // was read from ("/game/data/pdbs/OrvaneBase.pdb", "/game/data.pak:pdbs/OrvaneBase.pdb").
  std::string DescribeFile(const std::string& name, bool fromUserFolder) const;
  SGame* GetGame() const { return game_; }

 private:
  SGame* game_;
  std::string userDataFolder_;
};
