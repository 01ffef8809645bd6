#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Objects/SFaces.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSkies.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "common/MapSource.h"
#include "common/WorldRecordWriter.h"

namespace OrvaneData {

class NameBook;
struct WorldTextSection;

// The monster looks and types of the packages the game opens before the one being read, and of that
// one once it is read.
struct KnownCreatures {
  struct Look {
    uint8_t category = 0;
    bool walks = false;  // it has walk frames, its own or the creature sprite table's
  };
  std::map<std::string, Look> looks;
  OrvaneTools::MonsterCategories types;
  // The target kind of each spell, by name: the first of a name, as the game finds it.
  std::map<std::string, uint8_t> spellTargets;
};

// The magic, creature, NPC and scenery tables of one sample package, read from its readable texts
// under sampledata/worlds/<id>/ (each optional): spelleffects.txt, spells.txt, looks.txt,
// monsters.txt, npcs.txt, faces.txt, conversations.txt, skies.txt and interiors.txt, written with
// the game's own serializers. Effects use the syntax of items.txt.
class SampleCreatures {
 public:
  // A monster type whose look is none of `known` and of this package, or of whose kind of look the game
  // could not draw it, is refused naming its file and line; the package's looks and types join `known`.
  // The names the tables define and use go into `book`.
  SampleCreatures(const std::filesystem::path& source, const std::string& worldId, KnownCreatures& known,
                  NameBook& book);
  SampleCreatures(const SampleCreatures&) = delete;
  SampleCreatures& operator=(const SampleCreatures&) = delete;
  ~SampleCreatures();

  // Hands the writer the chunks of the tables the package has; the writer must not outlive this.
  void AddChunks(OrvaneTools::WorldRecordWriter& writer);

 private:
  const char* Keep(const std::string& text);
  const char* KeepOrNull(const WorldTextSection& section, const char* key);
  void ReadEffects(const WorldTextSection& section, SEnchantmentList& list, uint8_t mode);
  void ReadSpellEffects(const std::filesystem::path& file);
  void ReadSpells(const std::filesystem::path& file, KnownCreatures& known);
  void ReadLooks(const std::filesystem::path& file, KnownCreatures& known);
  void ReadMonsters(const std::filesystem::path& file, KnownCreatures& known);
  void ReadNpcs(const std::filesystem::path& file);
  void ReadFaces(const std::filesystem::path& file);
  void ReadConversations(const std::filesystem::path& file);
  void ReadSkies(const std::filesystem::path& file);
  void ReadInteriors(const std::filesystem::path& file);
  // Assembles the world table's node scripts where the record will hold them: a first pass finds
  // where each lands, a second assembles it for that place.
  void PlaceNodeScripts(int version);
  // A conversation of the text: its section and the nodes below it.
  std::unique_ptr<SNpcConversation> ReadConversation(const std::vector<WorldTextSection>& sections,
                                                     size_t& at);

  std::string worldId_;
  NameBook& book_;
  std::deque<std::string> texts_;
  SSpellEffects spellEffects_;
  SSpells spells_;
  SMonsterTypes monsters_;
  SNpcTypes npcs_;
  SFaces faces_;
  SNpcConversations conversations_;
  SSkies skies_;
  SInteriorPictures interiors_;
  // The node scripts of the world's table: their nodes, sources and assembled blocks.
  struct NodeScript {
    SNpcDialogNode* node;
    std::string source;
    std::vector<uint8_t> block;
  };
  std::deque<NodeScript> nodeScripts_;
  // The NPCs' own conversations, which their collections only point at.
  std::vector<std::unique_ptr<SNpcConversation>> npcConversations_;
  bool hasSpellEffects_ = false, hasSpells_ = false, hasLooks_ = false, hasMonsters_ = false;
  bool hasNpcs_ = false, hasFaces_ = false, hasConversations_ = false, hasSkies_ = false,
       hasInteriors_ = false;
};

}  // namespace OrvaneData
