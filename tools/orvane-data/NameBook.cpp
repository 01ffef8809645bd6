#include "NameBook.h"

#include <stdexcept>

#include "Game/SCharacterCreationHost.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SWorldNames.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SRaces.h"

namespace OrvaneData {

namespace {

// What a name of each kind is, in a refusal.
const char* KindWords(NameBook::Kind kind) {
  switch (kind) {
    case NameBook::Kind::kSound:
      return "sound";
    case NameBook::Kind::kSpell:
      return "spell";
    case NameBook::Kind::kNpc:
      return "NPC";
    case NameBook::Kind::kTopic:
      return "topic of a conversations.txt";
    case NameBook::Kind::kNamedConversation:
      return "named conversation of a conversations.txt";
    case NameBook::Kind::kFace:
      return "face";
    case NameBook::Kind::kLook:
      return "monster look";
    case NameBook::Kind::kPortrait:
      return "face or monster look";
    case NameBook::Kind::kInterior:
      return "interior";
    case NameBook::Kind::kMapObject:
      return "map object";
    case NameBook::Kind::kSpellEffect:
      return "spell effect";
    case NameBook::Kind::kItemAnimation:
      return "item animation";
    case NameBook::Kind::kItemPicture:
      return "item picture";
    case NameBook::Kind::kItemType:
      return "item type";
    case NameBook::Kind::kVariant:
      return "media variant";
    case NameBook::Kind::kProgram:
      return "program of a scripts folder";
    case NameBook::Kind::kDisease:
      return "disease";
    case NameBook::Kind::kAbility:
      return "ability";
  }
  return "name";
}

}  // namespace

std::string NameBook::Where(const WorldTextSection& section) {
  return section.file + " line " + std::to_string(section.line) + ": [" + section.kind + " " + section.name +
         "]";
}

void NameBook::BeginWorld(const std::string& id) {
  worlds_.push_back({id, {}});
}

void NameBook::Define(Kind kind, const std::string& name) {
  if (worlds_.empty() || name.empty()) return;
  defined_.emplace(std::make_pair(kind, name), worlds_.size() - 1);
}

void NameBook::Use(Kind kind, const std::string& name, const std::string& where, const std::string& field,
                   bool openedBefore) {
  if (worlds_.empty() || name.empty()) return;
  uses_.push_back({kind, name, where, field, openedBefore, worlds_.size() - 1});
}

void NameBook::UseEffect(const SEnchantment& effect, const std::string& where) {
  if (effect.name == nullptr) return;
  switch (SEnchantment::NamedByType(effect.type)) {
    case SEnchantment::Named::kSpell:
      Use(Kind::kSpell, effect.name, where, "the spell of an effect");
      break;
    case SEnchantment::Named::kDisease:
      Use(Kind::kDisease, effect.name, where, "the disease of an effect");
      break;
    case SEnchantment::Named::kLook:
      Use(Kind::kLook, effect.name, where, "the monster look of an effect");
      break;
    case SEnchantment::Named::kNothing:
      break;
  }
}

void NameBook::AddMaps(const OrvaneTools::WorldMaps& maps) {
  if (!worlds_.empty()) worlds_.back().maps.push_back(&maps);
}

void NameBook::AddPicture(const std::string& name, const std::string& where) {
  pictures_.emplace_back(name, where);
}

void NameBook::SetRaceName(int race, const std::string& name) {
  raceNames_[race] = name;
}

bool NameBook::Defined(Kind kind, const std::string& name, size_t upTo) const {
  if (kind == Kind::kPortrait) return Defined(Kind::kFace, name, upTo) || Defined(Kind::kLook, name, upTo);
  const auto found = defined_.find({kind, name});
  return found != defined_.end() && found->second <= upTo;
}

void NameBook::Check(const OrvaneTools::MapObjectsByName& objects) const {
  for (const Use_& use : uses_) {
    if (Defined(use.kind, use.name, use.openedBefore ? use.world : worlds_.size())) continue;
    throw std::runtime_error(use.where + " " + use.field + " \"" + use.name + "\" is no " +
                             KindWords(use.kind) +
                             (use.openedBefore ? " of its world or of one the game opens before it"
                                               : " of any world of the game"));
  }
  CheckEntries(objects);
  CheckCreation();
}

void NameBook::CheckEntries(const OrvaneTools::MapObjectsByName& objects) const {
  // Which world holds an entry of a name, and the first that does.
  const auto worldOf = [&](const std::string& name) {
    for (const World& world : worlds_)
      if (name.compare(0, 4, world.id) == 0) return world.id;
    return std::string();
  };
  const auto holds = [&](const std::string& id, const std::string& name) {
    for (const World& world : worlds_) {
      if (world.id != id) continue;
      for (const OrvaneTools::WorldMaps* maps : world.maps)
        for (const OrvaneTools::MapSource& map : maps->maps)
          for (const auto& entry : map.contents.entries)
            if (entry->names != nullptr && entry->names->name != nullptr && name == entry->names->name)
              return true;
      return false;
    }
    return false;
  };
  const auto holder = [&](const std::string& name) {
    for (const World& world : worlds_)
      if (holds(world.id, name)) return world.id;
    return std::string();
  };
  for (const World& world : worlds_) {
    for (const OrvaneTools::WorldMaps* maps : world.maps) {
      for (const OrvaneTools::MapSource& map : maps->maps) {
        for (size_t i = 0; i < map.contents.entries.size() && i < map.entryLines.size(); ++i) {
          const SMapEntryNames* names = map.contents.entries[i]->names.get();
          const std::string where = map.file + ":" + std::to_string(map.entryLines[i].line) + ": entry " +
                                    (names != nullptr && names->name != nullptr ? names->name : "");
          const char* program = names != nullptr ? names->scriptProgram : nullptr;
          if (program != nullptr && program[0] != 0) {
            // A program runs in place of the objects' own rules.
            if (!Defined(Kind::kProgram, program, worlds_.size()))
              throw std::runtime_error(where + ": program=" + program +
                                       " is no program of any world's scripts: its events would do nothing");
            continue;
          }
          const char* key = names != nullptr ? names->npcKey : nullptr;
          for (const std::string& name : map.entryLines[i].objects) {
            const auto object = objects.find(name);
            if (object == objects.end()) continue;
            const SMapObject::KeyUse use = object->second->GetKeyUse();
            if (use == SMapObject::KeyUse::kDestination) {
              const std::string fault = SWorldNames::PassageFault(key, world.id, worldOf, holds, holder);
              if (!fault.empty()) throw std::runtime_error(where + ": its " + name + " " + fault);
            } else if (use == SMapObject::KeyUse::kKeyItem && key != nullptr &&
                       !Defined(Kind::kItemType, key, worlds_.size())) {
              throw std::runtime_error(
                  where + ": the door " + name + " opens with the key \"" + key +
                  "\", which is no item type of any world of the game: no key would open it");
            }
          }
        }
      }
    }
  }
}

void NameBook::CheckCreation() const {
  // A portrait shows in play only as a face: creation's own heads must be faces.
  const char* first = SCharacterCreationHost::kFirstPortrait;
  // The heads are named after the world whose faces.txt lists them.
  const std::string faces = "worlds/" + std::string(first, 4) + "/faces.txt";
  if (!Defined(Kind::kFace, first, worlds_.size()))
    throw std::runtime_error(faces + std::string(": the portrait character creation shows first, \"") +
                             first +
                             "\", is no face of any world of the game: a new character would wear it black");
  SRaces races;
  races.Init(nullptr);
  for (int race = 1; race < SRaces::kCount; ++race) {
    const auto given = raceNames_.find(race);
    const std::string name = given != raceNames_.end() ? given->second : races.GetName(race);
    const std::string head = SCharacterCreationHost::RaceHead(race, name);
    if (!Defined(Kind::kFace, head, worlds_.size()))
      throw std::runtime_error(faces + ": the portrait character creation shows for the race " + name +
                               ", \"" + head +
                               "\", is no face of any world of the game: a character of that race would "
                               "wear it black");
  }
  bool isle = false;
  for (const World& world : worlds_) isle = isle || world.id == "isle";
  for (const auto& [name, where] : pictures_) {
    if (!SCharacterCreationHost::IsHead(name.c_str()) &&
        !SCharacterCreationHost::IsNpcFace(name.c_str(), isle))
      continue;
    if (!Defined(Kind::kFace, name, worlds_.size()))
      throw std::runtime_error(
          where + ": the picture " + name +
          " is one character creation offers as a portrait, but no face of any world of the "
          "game: a character who took it would wear it black");
  }
}

}  // namespace OrvaneData
