#pragma once

#include <deque>
#include <filesystem>
#include <string>

#include "Objects/SAbilities.h"
#include "Objects/SAlchemy.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SItemTypes.h"
#include "common/WorldRecordWriter.h"

namespace OrvaneData {

class NameBook;
struct WorldTextSection;

// The effect-bearing tables of one sample package, read from its readable texts under
// sampledata/worlds/<id>/: items.txt (item pictures, animations, classes and types), diseases.txt,
// abilities.txt and alchemy.txt (each optional), written with the game's own serializers.
//
// An effect is a field "effect = TYPE STRENGTH [key=K] [mode=M] [duration=D] [perLevel=P] [range=R]
// [name=N]", TYPE being a number 1..58 or one of the short names of SourceFields::EffectType.
class SampleItems {
 public:
  // An item type with an empty shown name is refused naming its file, line and field. The names the
  // tables define and use go into `book`.
  SampleItems(const std::filesystem::path& source, const std::string& worldId, NameBook& book);
  SampleItems(const SampleItems&) = delete;
  SampleItems& operator=(const SampleItems&) = delete;

  // Hands the writer the chunks of the tables the package has; the writer must not outlive this.
  void AddChunks(OrvaneTools::WorldRecordWriter& writer);

 private:
  const char* Keep(const std::string& text);
  const char* KeepOrNull(const WorldTextSection& section, const char* key);
  void ReadEffects(const WorldTextSection& section, SEnchantmentList& list);
  void ReadItems(const std::filesystem::path& file);
  void ReadDiseases(const std::filesystem::path& file);
  void ReadAbilities(const std::filesystem::path& file);
  void ReadRecipes(const std::filesystem::path& file);

  NameBook& book_;
  std::deque<std::string> texts_;
  SItemTypes items_;
  SDiseaseTypes diseases_;
  SAbilities abilities_;
  SAlchemy alchemy_;
  bool hasItems_ = false, hasDiseases_ = false, hasAbilities_ = false, hasRecipes_ = false;
};

}  // namespace OrvaneData
