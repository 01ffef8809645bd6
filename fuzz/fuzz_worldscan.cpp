// The start-up scan for worlds over every database under "pdbs": the input is split into up to four
// files (its first byte says how many), laid out in a data folder and scanned with the world header
// reader of the game.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Core/SWorldFileEntry.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SDungeonWorld.h"
#include "support/Fuzz.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

ORVANE_FUZZ_TARGET(data, size) {
  if (size == 0) return;
  // One folder per process, rewritten for every input; it goes with the static objects at exit.
  static const OrvaneTest::TempDir scratch("orvane-fuzz-worldscan-");
  const fs::path root = scratch.path();
  // The scan logs the worlds it leaves out: into the scratch folder, not the user's.
  Daxo::Folders::SetSavedGamesOverride(root.string());
  std::error_code ignored;
  fs::remove_all(root / "pdbs", ignored);
  fs::create_directories(root / "pdbs");
  const size_t files = 1 + data[0] % 4;
  const size_t part = (size - 1) / files;
  for (size_t i = 0; i < files; ++i) {
    const size_t length = i + 1 == files ? size - 1 - part * i : part;
    const std::string bytes(reinterpret_cast<const char*>(data + 1 + part * i), length);
    std::ofstream((root / ("pdbs/world" + std::to_string(i) + ".pdb")).string(), std::ios::binary) << bytes;
  }

  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  resources.RemovePaths();
  resources.ClearCache();
  resources.RegisterFactory(".pdb", &Daxo::Blob::Create);
  resources.AddPath(root.string());
  PdbFile::SetWorldInfoReader(&SDungeonWorld::ReadFileInfo);
  SFileStore store(nullptr, root.string());
  PdbFile scanner(nullptr, &store);
  std::vector<SWorldFileEntry> worlds;
  scanner.ListWorldFiles(worlds);
  if (worlds.size() > files) __builtin_trap();
}
