#include "SourceNames.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldText.h"
#include "common/SourceText.h"

namespace fs = std::filesystem;

namespace OrvaneData {

namespace {

// The record kinds of each text, by section kind, as the refusal names them. Sections that are parts of
// the record above them (a conversation's nodes, a scene's pages, an NPC's own conversations) and
// records nothing finds by name (alchemy recipes) are not listed.
struct TextKinds {
  const char* file;
  std::vector<std::pair<const char*, const char*>> kinds;
};
const TextKinds kTexts[] = {
    {"items.txt",
     {{"itempicture", "item picture"},
      {"itemanimation", "item animation"},
      {"itemclass", "item class"},
      {"itemtype", "item type"}}},
    {"diseases.txt", {{"disease", "disease"}}},
    {"abilities.txt", {{"ability", "ability"}}},
    {"spelleffects.txt", {{"effect", "spell effect"}}},
    {"spells.txt", {{"spell", "spell"}}},
    {"looks.txt", {{"look", "monster look"}}},
    {"monsters.txt", {{"monster", "monster type"}}},
    {"npcs.txt", {{"npc", "NPC"}}},
    {"conversations.txt", {{"conversation", "conversation"}}},
    {"faces.txt", {{"face", "face"}}},
    {"skies.txt", {{"sky", "sky"}}},
    {"interiors.txt", {{"interior", "interior"}}},
    {"globals.txt", {{"global", "global"}}},
    {"quests.txt", {{"quest", "quest"}}},
    {"scenes.txt", {{"scene", "scene"}, {"picture", "picture"}}},
    {"sounds.txt", {{"sound", "sound"}}},
    {"races.txt", {{"race", "race"}}},
    {"skills.txt", {{"skill", "skill"}}},
    {"attributes.txt", {{"attribute", "attribute"}}},
    {"mapobjects.txt", {{"mapobject", "map object"}}},
};

// The names of one kind across the world's files, each with where it was first given.
class Given {
 public:
  explicit Given(std::string kind) : kind_(std::move(kind)) {}
  void Add(const std::string& name, const std::string& file, int line) {
    const auto [first, added] = where_.emplace(name, std::make_pair(file, line));
    if (added) return;
    const std::string earlier = first->second.first == file
                                    ? "line " + std::to_string(first->second.second)
                                    : first->second.first + " line " + std::to_string(first->second.second);
    throw std::runtime_error(OrvaneTools::AtLine(file, line,
                                                 "the " + kind_ + " \"" + name +
                                                     "\" is given twice, first at " + earlier +
                                                     ": the game finds only that one"));
  }

 private:
  std::string kind_;
  std::map<std::string, std::pair<std::string, int>> where_;
};

}  // namespace

void CheckNamesGivenOnce(const fs::path& worldFolder) {
  std::map<std::string, Given> given;
  auto kind = [&](const std::string& name) -> Given& { return given.try_emplace(name, name).first->second; };
  for (const TextKinds& text : kTexts) {
    const fs::path file = worldFolder / text.file;
    if (!fs::exists(file)) continue;
    for (const WorldTextSection& section : ReadWorldTextFile(file)) {
      // The world's conversations are found by name in their own list, topics or named.
      const std::string* list = section.kind == "conversation" ? section.Find("list") : nullptr;
      for (const auto& [sectionKind, recordKind] : text.kinds)
        if (section.kind == sectionKind)
          kind(list != nullptr ? *list + " " + recordKind : recordKind)
              .Add(section.name, section.file, section.line);
    }
  }
  // The pictures and variants of the media chunk; a scene's picture above is one of its pictures.
  const fs::path pictures = worldFolder / "pictures.txt";
  if (fs::exists(pictures)) {
    for (const OrvaneTools::SourceRow& row :
         OrvaneTools::ParseSourceRows(OrvaneTools::ReadSourceText(pictures))) {
      if (row.words.size() < 2) continue;
      if (row.words[0] == "picture") kind("picture").Add(row.words[1], pictures.string(), row.line);
      if (row.words[0] == "variant") kind("variant").Add(row.words[1], pictures.string(), row.line);
    }
  }
}

}  // namespace OrvaneData
