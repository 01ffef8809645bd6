#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "MapObjects/SMapObjects.h"
#include "Objects/SAttributes.h"
#include "Objects/SQuests.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkills.h"
#include "Script/SScriptGlobals.h"
#include "common/MapSource.h"
#include "common/SoundChunkWriter.h"
#include "common/WorldRecordWriter.h"

namespace OrvaneData {

class NameBook;

// The tables of one sample package, read from its readable texts under sampledata/worlds/<id>/:
// globals.txt, quests.txt, scenes.txt, sounds.txt, races.txt, skills.txt, attributes.txt and
// mapobjects.txt (each
// optional). The tables are the game's own, so the writer writes them with the game's serializers.
class SampleWorld {
 public:
  // Reads the texts and writes the files the package's records name (scene pictures, the sounds of
  // external records) under out/worlds/<id>/.
  // The names the tables define and use, with the package's programs and the pictures and variants of
  // its pictures.txt, go into `book`. A package without its folder is refused.
  SampleWorld(const std::filesystem::path& source, const std::filesystem::path& out,
              const std::string& worldId, NameBook& book);
  SampleWorld(const SampleWorld&) = delete;
  SampleWorld& operator=(const SampleWorld&) = delete;

  // Hands the writer the chunks of the tables the package has; the writer must not outlive this.
  void AddChunks(OrvaneTools::WorldRecordWriter& writer);
  // Adds the package's map objects to those of the packages before it; `known` must not outlive this.
  void AddMapObjects(OrvaneTools::MapObjectsByName& known) const;

 private:
  // A copy that lives as long as the tables that point into it.
  const char* Keep(const std::string& text);

  void ReadGlobals(const std::filesystem::path& file);
  void ReadQuests(const std::filesystem::path& file);
  void ReadScenes(const std::filesystem::path& file, const std::filesystem::path& out);
  void ReadSounds(const std::filesystem::path& file, const std::filesystem::path& out);
  void ReadRaces(const std::filesystem::path& file);
  void ReadSkills(const std::filesystem::path& file);
  void ReadAttributes(const std::filesystem::path& file);
  void ReadMapObjects(const std::filesystem::path& file);

  std::string worldId_;
  NameBook& book_;
  std::deque<std::string> texts_;
  SScriptGlobals globals_;
  SQuests quests_;
  SScenes scenes_;
  SRaces races_;
  SSkills skills_;
  SAttributes attributes_;
  SMapObjects mapObjects_;
  std::vector<OrvaneTools::WorldSound> sounds_;
  bool hasGlobals_ = false, hasQuests_ = false, hasScenes_ = false, hasSounds_ = false;
  bool hasRaces_ = false, hasSkills_ = false, hasAttributes_ = false, hasMapObjects_ = false;
};

}  // namespace OrvaneData
