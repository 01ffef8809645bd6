/*
 * Looks up the names that the records of a loaded world use and makes the first one that finds
 * nothing fatal, with a report naming the record and what play would have done. The helpers walk
 * either the world's maps or the world's own slice of a table shared by all worlds, while the
 * lookups search everything loaded, so one world may refer to another. Check covers one world and
 * CheckCreation what character creation needs. PassageFault judges a single door key and gets its
 * lookups as functions, so it depends on no game object.
 */
#include "Game/SWorldNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Core/PdbFile.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMapEntryNames.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SAbilities.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SFace.h"
#include "Objects/SFaces.h"
#include "Objects/SInteriorPicture.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SItemAnimation.h"
#include "Objects/SItemClass.h"
#include "Objects/SItemPicture.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SRace.h"
#include "Objects/SRaces.h"
#include "Objects/SScene.h"
#include "Objects/SScenePage.h"
#include "Objects/SScenePictures.h"
#include "Objects/SScenes.h"
#include "Objects/SSkies.h"
#include "Objects/SSky.h"
#include "Objects/SSounds.h"
#include "Objects/SSpell.h"
#include "Objects/SSpellEffect.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "Script/SScripts.h"

namespace {

// The map object of a person, whose entry's key names its NPC.
constexpr uint8_t kPersonObjectKind = 12;

// The reports format their names with "%s", which must not be given a null pointer.
const char* NameOrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// A null name and an empty one both count as not given. Most checks below pass over such a name,
// since a record may leave it out.
bool IsGiven(const char* name) {
  return name != nullptr && name[0] != 0;
}

// The world's file and one of its records, as fatal reports name a record.
std::string RecordOf(const SDungeonWorld& world, uint32_t id) {
  // Without a database the four id characters stand in for the file name, so record 12 of the
  // world "isle" reads "isle record 12".
  const std::string file = world.database != nullptr ? world.database->GetName() : std::string(world.id, 4);
  return file + " record " + std::to_string(id);
}

// The id array need not end in a zero: strnlen stops at the array's end, and a shorter id ends at
// its own zero.
std::string IdOf(const SDungeonWorld& world) {
  return std::string(world.id, strnlen(world.id, sizeof(world.id)));
}

// Takes each named entry of the world's maps through up to three checks: the NPC its key names,
// the program it runs and, when there is no program, the destination of its passages. The lambdas
// are the lookups handed to PassageFault.
void CheckEntries(SGame& game, const SDungeonWorld& world) {
  const std::string ownId = IdOf(world);
  // Accepts a whole entry name, because FindWorld compares just the first four characters:
  // "isle_GATE" gives "isle". An empty result means that no loaded world has that id.
  const auto worldOf = [&](const std::string& name) {
    const SDungeonWorld* found = game.worldList.FindWorld(name.c_str());
    return found != nullptr ? IdOf(*found) : std::string();
  };
  const auto holds = [&](const std::string& id, const std::string& name) {
    const SDungeonWorld* found = game.worldList.FindWorld(id.c_str());
    return found != nullptr && found->FindEntry(name.c_str(), nullptr) != nullptr;
  };
  // Searches all the worlds whatever the name's prefix says, which lets PassageFault tell a world
  // that is not loaded from an id written differently.
  const auto holder = [&](const std::string& name) {
    for (const auto& other : game.worldList.worlds)
      if (other->FindEntry(name.c_str(), nullptr) != nullptr) return IdOf(*other);
    return std::string();
  };
  for (const auto& map : world.maps) {
    const std::string record = RecordOf(world, uint32_t(map->recordBase) + 3);
    for (const auto& entry : map->entries) {
      const SMapEntryNames* names = entry->names.get();
      if (names == nullptr) continue;
      const char* name = NameOrEmpty(names->name);
      // A monster's entry, or a person's, gives its events and its talk the NPC its key names.
      if (IsGiven(names->npcKey) && game.npcTypes.Find(names->npcKey) == nullptr) {
        // A key that finds no NPC is wrong just for a monster or a person. On other entries it can
        // mean something else, such as a passage's destination, so `who` stays null and nothing is
        // reported.
        const char* who = (entry->flags & SMapEntry::kFlagMonster) != 0 ? "a monster" : nullptr;
        // Runs after the flag test and overrides it: an entry with the monster flag and a person
        // object is reported as a person's.
        for (const auto& [id, object] : map->entryObjects)
          if (id == entry->id && object->kind == kPersonObjectKind) who = "a person";
        if (who != nullptr)
          FATAL_ERROR_DETAIL("Game/SWorldNames", 104,
                             "Entry %u \"%s\" of map \"%s\", the entry of %s, has the key \"%s\", which is "
                             "no NPC of the loaded worlds: its scripts would find no NPC, in \"%s\"",
                             unsigned(entry->id), name, map->name.c_str(), who, names->npcKey,
                             record.c_str());
      }
      // A program runs in place of the object's own rules, which then never read the key.
      if (IsGiven(names->scriptProgram)) {
        if (game.scripts.programs.FindItemByName(names->scriptProgram) == nullptr)
          FATAL_ERROR_DETAIL("Game/SWorldNames", 101,
                             "Entry %u \"%s\" of map \"%s\" runs the program \"%s\", which no loaded world "
                             "has: its events would do nothing, in \"%s\"",
                             unsigned(entry->id), name, map->name.c_str(), names->scriptProgram,
                             record.c_str());
        continue;
      }
      // A door's key that names no item type leaves the door as it is without one: only passages.
      for (const auto& [id, object] : map->entryObjects) {
        if (id != entry->id || object->GetKeyUse() != SMapObject::KeyUse::kDestination) continue;
        // The answer is a phrase that continues "Map object ... of map ...", such as "leads to
        // ..."; an empty one means there is nothing to report.
        const std::string fault = SWorldNames::PassageFault(names->npcKey, ownId, worldOf, holds, holder);
        if (!fault.empty())
          FATAL_ERROR_DETAIL("Game/SWorldNames", 102,
                             "Map object \"%s\" on entry %u \"%s\" of map \"%s\" %s, in \"%s\"",
                             NameOrEmpty(object->GetName()), unsigned(entry->id), name, map->name.c_str(),
                             fault.c_str(), record.c_str());
      }
    }
  }
}

// The sounds a record plays by name: the bank plays an unknown name as silence.
void CheckSound(const SGame& game, const char* what, const char* record, const char* role, const char* sound,
                const std::string& place) {
  // A record may leave a sound out. Just a given name that the sound bank lacks goes on to the
  // report.
  if (!IsGiven(sound) || game.sounds.Find(sound) != nullptr) return;
  FATAL_ERROR_DETAIL("Game/SWorldNames", 111,
                     "%s \"%s\" plays %s \"%s\", which no loaded world's sound bank holds: play would be "
                     "silent, in \"%s\"",
                     what, record, role, sound, place.c_str());
}

// The role stands directly before "media variant" in the report, so callers pass an adjective or a
// possessive: "look's" reads "recoloured by the look's media variant".
void CheckVariant(const SGame& game, const char* what, const char* record, const char* role,
                  const char* variant, const std::string& place) {
  if (!IsGiven(variant) || game.mediaStore.FindVariant(variant) != nullptr) return;
  FATAL_ERROR_DETAIL(
      "Game/SWorldNames", 112,
      "%s \"%s\" is recoloured by the %s media variant \"%s\", which no loaded world has, in \"%s\"", what,
      record, role, variant, place.c_str());
}

// A picture play finds by its name and loads, or shows nothing.
void CheckPicture(const SGame& game, const char* what, const char* record, const char* role,
                  const char* picture, const std::string& place) {
  // The role stands between "shows" and the quoted name, so "as a frame" reads: Interior "x" shows
  // as a frame "y".
  if (!IsGiven(picture) || game.mediaStore.FindImage(picture) != nullptr) return;
  FATAL_ERROR_DETAIL("Game/SWorldNames", 114,
                     "%s \"%s\" shows %s \"%s\", which is no picture of the loaded worlds: it would show "
                     "nothing, in \"%s\"",
                     what, record, role, picture, place.c_str());
}

// An effect that names a spell, a disease or a monster look no world has does nothing.
void CheckEffects(const SGame& game, const SEnchantmentList* effects, const char* what, const char* record,
                  const std::string& place) {
  // Null is a legal list here: an item type passes a pointer that may be empty, while the other
  // callers pass the address of a member.
  if (effects == nullptr) return;
  for (const SEnchantment* effect : effects->entries) {
    if (!IsGiven(effect->name)) continue;
    // The effect's type decides in which table its name is looked up. A type that names neither a
    // spell, a disease nor a look leaves `kind` null, and its name is not checked.
    const SEnchantment::Named named = SEnchantment::NamedByType(effect->type);
    const char* kind = named == SEnchantment::Named::kSpell     ? "spell"
                       : named == SEnchantment::Named::kDisease ? "disease"
                       : named == SEnchantment::Named::kLook    ? "monster look"
                                                                : nullptr;
    if (kind == nullptr) continue;
    // The last branch can stand for the monster look without testing it, because any other value
    // has already left this round of the loop with a null `kind`.
    const bool found = named == SEnchantment::Named::kSpell ? game.spells.Find(effect->name) != nullptr
                       : named == SEnchantment::Named::kDisease
                           ? game.diseaseTypes.Find(effect->name) != nullptr
                           : game.monsterTypes.FindAppearance(effect->name) != nullptr;
    if (!found)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 181,
          "%s \"%s\" has an effect of type %u on the %s \"%s\", which no loaded world has: the effect "
          "would do nothing, in \"%s\"",
          what, record, unsigned(effect->type), kind, effect->name, place.c_str());
  }
}

// A monster whose NPC is missing talks through the conversation of its type's name, looked for under
// the prefix of the world it is met in: any loaded world may be that one.
bool TalksByItsName(const SGame& game, const SMonsterType& type) {
  for (const auto& world : game.worldList.worlds)
    if (game.npcConversations.FindFrom(type.name.name, world->id) != nullptr) return true;
  return false;
}

// Checks the looks this world added and then its monster types. Both tables are shared by all
// worlds, so the world's own slice bounds the loops while the names may be found in any world.
void CheckCreatures(SGame& game, const SDungeonWorld& world) {
  const SMonsterTypes& table = game.monsterTypes;
  const std::string looks = RecordOf(world, world.looks.record);
  // `first` to `end` is half-open, and the second bound keeps the index inside a table shorter
  // than `end`. With first 10, end 14 and a table of 12, the indexes 10 and 11 are checked.
  for (size_t i = world.looks.first; i < world.looks.end && i < size_t(table.appearances.Size()); ++i) {
    const SMonsterAppearance& look = *table.appearances[int(i)];
    const char* name = NameOrEmpty(look.GetName());
    CheckSound(game, "Monster look", name, "the attack sound", look.attackSound, looks);
    CheckSound(game, "Monster look", name, "the hurt sound", look.hurtSound, looks);
    CheckSound(game, "Monster look", name, "the death sound", look.deathSound, looks);
    CheckSound(game, "Monster look", name, "the idle sound", look.idleSound, looks);
    CheckVariant(game, "Monster look", name, "paralysed", look.paralysedVariantName, looks);
    // Missiles are looked up among the item animations, the same table that item classes use for
    // what is held in hand.
    if (IsGiven(look.missileAnimation) &&
        game.itemTypes.animations.FindItemByName(look.missileAnimation) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 121,
          "Monster look \"%s\" shoots the missile \"%s\", which is no item animation of the loaded "
          "worlds: it would shoot nothing, in \"%s\"",
          name, look.missileAnimation, looks.c_str());
  }
  const std::string types = RecordOf(world, world.monsterTypes.record);
  for (size_t i = world.monsterTypes.first; i < world.monsterTypes.end && i < size_t(table.types.Size());
       ++i) {
    const SMonsterType& type = *table.types[int(i)];
    const char* name = NameOrEmpty(type.name.name);
    // The report needs both ways of talking to fail. The conversation search, which goes through
    // the worlds, comes last and so runs just for a given NPC name that found nothing.
    if (IsGiven(type.npcName) && game.npcTypes.Find(type.npcName) == nullptr && !TalksByItsName(game, type))
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 122,
          "Monster type \"%s\" talks as the NPC \"%s\", which no loaded world has, and no loaded world "
          "has a conversation of the type's name: it would wait to talk and have nothing to say, in \"%s\"",
          name, type.npcName, types.c_str());
    for (const SEnchantment* known : type.effects.entries) {
      // Effects in on-use mode are the spells the monster knows; other modes are passed over here.
      // A missing name is not skipped but goes to the lookup too, which is why the report prints
      // it through NameOrEmpty.
      if (known->mode != SEnchantment::kModeOnUse || game.spells.Find(known->name) != nullptr) continue;
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 123,
          "Monster type \"%s\" knows the spell \"%s\", which no loaded world has: it would never cast "
          "it, in \"%s\"",
          name, NameOrEmpty(known->name), types.c_str());
    }
    // Walks the same list a second time, now choosing the table by the effect's type instead of
    // looking at its mode.
    CheckEffects(game, &type.effects, "Monster type", name, types);
    CheckVariant(game, "Monster type", name, "look's", type.variantName, types);
    CheckVariant(game, "Monster type", name, "missile's", type.missileVariantName, types);
  }
}

// A portrait shows a face's picture, else a monster look's portrait picture; nothing found, the
// portrait stays black.
bool ShowsPortrait(const SGame& game, const char* name) {
  // A face of that name settles the choice: if the face's picture is missing, a monster look of
  // the same name is not tried. With neither found, `picture` stays null and the answer is false.
  const char* picture = nullptr;
  if (const SFace* face = game.faces.Find(name))
    picture = face->name;
  else if (const SMonsterAppearance* look = game.monsterTypes.FindAppearance(name))
    picture = look->GetPortraitName();
  return IsGiven(picture) && game.mediaStore.FindImage(picture) != nullptr;
}

// The portrait and the interior are both optional. A portrait name may stand for a face or a
// monster look, an interior name just for an interior picture record.
void CheckNpcs(SGame& game, const SDungeonWorld& world) {
  for (size_t i = world.npcTypes.first; i < world.npcTypes.end && i < size_t(game.npcTypes.records.Size());
       ++i) {
    const SNpcType& npc = *game.npcTypes.records[int(i)];
    // The record is worked out for each index here, whereas the looks and monster types above
    // report a single record for their whole slice.
    const std::string record = RecordOf(world, world.npcTypes.RecordOf(i));
    const char* name = NameOrEmpty(npc.name.name);
    if (IsGiven(npc.portraitName) && !ShowsPortrait(game, npc.portraitName))
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 131,
          "NPC \"%s\" shows the portrait \"%s\", which is no face and no monster look with a portrait "
          "picture of the loaded worlds: its conversations would show no face, in \"%s\"",
          name, npc.portraitName, record.c_str());
    if (IsGiven(npc.interiorName) && game.interiorPictures.Find(npc.interiorName) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 132,
          "NPC \"%s\" receives in the interior \"%s\", which no loaded world has: its interior would "
          "show no picture, in \"%s\"",
          name, npc.interiorName, record.c_str());
  }
}

// Checks the three sounds of each map object the world added and the object it is drawn with.
void CheckMapObjects(SGame& game, const SDungeonWorld& world) {
  const SMapObjects& table = game.mapObjects;
  const std::string record = RecordOf(world, world.mapObjects.record);
  for (size_t i = world.mapObjects.first; i < world.mapObjects.end && i < size_t(table.objects.Size()); ++i) {
    const SMapObject& object = *table.objects[int(i)];
    const char* name = NameOrEmpty(object.GetName());
    CheckSound(game, "Map object", name, "its first sound", object.sound1, record);
    CheckSound(game, "Map object", name, "its second sound", object.sound2, record);
    CheckSound(game, "Map object", name, "its third sound", object.sound3, record);
    // Searches the whole shared table, not just this world's slice, so an object may be linked to
    // one from another loaded world.
    if (IsGiven(object.linkedName) && table.Find(object.linkedName) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 141,
          "Map object \"%s\" is drawn with the map object \"%s\", which no loaded world has, in \"%s\"", name,
          object.linkedName, record.c_str());
  }
}

// Goes from the spells through item pictures, classes and types to abilities, diseases and item
// animations, each by the world's own slice. As the first report is fatal, this order decides
// which of several missing names is seen.
void CheckMagic(SGame& game, const SDungeonWorld& world) {
  for (size_t i = world.spells.first; i < world.spells.end && i < size_t(game.spells.records.Size()); ++i) {
    const SSpell& spell = *game.spells.records[int(i)];
    const std::string record = RecordOf(world, world.spells.RecordOf(i));
    const char* name = NameOrEmpty(spell.name.name);
    CheckSound(game, "Spell", name, "the casting sound", spell.castSound, record);
    CheckEffects(game, &spell.effects, "Spell", name, record);
    // The effect for an aimed cast and the one for a cast on oneself are separate names, and
    // either may be absent; both belong to the same table.
    for (const char* effect : {spell.aimedAnimation, spell.selfAnimation})
      if (IsGiven(effect) && game.spellEffects.Find(effect) == nullptr)
        FATAL_ERROR_DETAIL(
            "Game/SWorldNames", 151,
            "Spell \"%s\" is shown as the spell effect \"%s\", which no loaded world has: its cast "
            "would show nothing, in \"%s\"",
            name, effect, record.c_str());
    CheckVariant(game, "Spell", name, "aimed effect's", spell.aimedVariant, record);
    CheckVariant(game, "Spell", name, "own effect's", spell.selfVariant, record);
  }
  const SItemTypes& items = game.itemTypes;
  const std::string pictures = RecordOf(world, world.itemPictures.record);
  for (size_t i = world.itemPictures.first; i < world.itemPictures.end && i < size_t(items.pictures.Size());
       ++i) {
    const SItemPicture& picture = *items.pictures[int(i)];
    // A nonzero `noImage` exempts the record. Any other must have an image under its own name, as
    // that name serves both to find the record and to find its picture.
    if (picture.noImage == 0 && game.mediaStore.FindImage(picture.GetName()) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 155,
          "Item picture \"%s\" is no picture of the loaded worlds: items shown by it would be blank, "
          "in \"%s\"",
          NameOrEmpty(picture.GetName()), pictures.c_str());
  }
  const std::string classes = RecordOf(world, world.itemClasses.record);
  for (size_t i = world.itemClasses.first; i < world.itemClasses.end && i < size_t(items.classes.Size());
       ++i) {
    const SItemClass& itemClass = *items.classes[int(i)];
    // Looks no further than the item picture record. Whether that record has an image is settled
    // by the loop above, in the turn of the world that holds it.
    for (const char* picture : {itemClass.pictureName, itemClass.iconName})
      if (IsGiven(picture) && items.FindPicture(picture) == nullptr)
        FATAL_ERROR_DETAIL(
            "Game/SWorldNames", 156,
            "Item class \"%s\" shows the item picture \"%s\", which no loaded world has: its items "
            "would be blank, in \"%s\"",
            NameOrEmpty(itemClass.name.name), picture, classes.c_str());
    if (IsGiven(itemClass.animationName) &&
        items.animations.FindItemByName(itemClass.animationName) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 157,
          "Item class \"%s\" is held as the item animation \"%s\", which no loaded world has: its "
          "items would show nothing in hand, in \"%s\"",
          NameOrEmpty(itemClass.name.name), itemClass.animationName, classes.c_str());
  }
  for (size_t i = world.itemTypes.first; i < world.itemTypes.end && i < size_t(items.types.Size()); ++i) {
    const SItemType& type = *items.types[int(i)];
    const std::string record = RecordOf(world, world.itemTypes.RecordOf(i));
    // An item type may have no effect list at all; CheckEffects returns at once on null.
    CheckEffects(game, type.effects.get(), "Item type", NameOrEmpty(type.name.name), record);
    CheckVariant(game, "Item type", NameOrEmpty(type.name.name), "icon's", type.iconVariantName, record);
    CheckVariant(game, "Item type", NameOrEmpty(type.name.name), "held weapon's", type.weaponSpriteName,
                 record);
  }
  // Abilities and diseases are checked through their effect lists alone, by the same rules as
  // spells and item types.
  const std::string abilities = RecordOf(world, world.abilities.record);
  for (size_t i = world.abilities.first; i < world.abilities.end && i < size_t(game.abilities.records.Size());
       ++i)
    CheckEffects(game, &game.abilities.records[int(i)]->effects, "Ability",
                 NameOrEmpty(game.abilities.records[int(i)]->name.name), abilities);
  const std::string diseases = RecordOf(world, world.diseases.record);
  for (size_t i = world.diseases.first;
       i < world.diseases.end && i < size_t(game.diseaseTypes.records.Size()); ++i)
    CheckEffects(game, &game.diseaseTypes.records[int(i)]->effects, "Disease",
                 NameOrEmpty(game.diseaseTypes.records[int(i)]->name.name), diseases);
  const std::string animations = RecordOf(world, world.animations.record);
  for (size_t i = world.animations.first; i < world.animations.end && i < size_t(items.animations.Size());
       ++i) {
    // An item animation can be silent or keep its colours: an absent sound or variant name passes
    // both checks.
    const SItemAnimation& animation = *items.animations[int(i)];
    CheckSound(game, "Item animation", NameOrEmpty(animation.GetName()), "its sound", animation.soundName,
               animations);
    CheckVariant(game, "Item animation", NameOrEmpty(animation.GetName()), "its", animation.variantName,
                 animations);
  }
}

// Checks both directions: first that each face of this world has a picture, then that each picture
// creation may offer as a portrait has a face. A portrait needs both halves to show in play.
void CheckFaces(SGame& game, const SDungeonWorld& world) {
  const std::string faces = RecordOf(world, world.faces.record);
  for (size_t i = world.faces.first; i < world.faces.end && i < size_t(game.faces.faces.Size()); ++i) {
    const SFace& face = *game.faces.faces[int(i)];
    // The face's own name is also the name of its picture, so there is no separate picture name
    // that could be left out.
    if (game.mediaStore.FindImage(face.name) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 161,
          "Face \"%s\" is no picture of the loaded worlds: a portrait of it would be black, in \"%s\"",
          NameOrEmpty(face.name), faces.c_str());
  }
  // Creation offers the head pictures the media store holds; in play a portrait shows only as a face.
  const bool isle = game.worldList.FindWorld("isle") != nullptr;
  const SMediaStore& store = game.mediaStore;
  const std::string pictures = RecordOf(world, world.pictures.record);
  for (size_t i = world.pictures.first; i < world.pictures.end && i < store.images.size(); ++i) {
    const SMediaObject* picture = store.images[i];
    // The store's list can hold null slots and pictures without a name; neither can be matched
    // with a face.
    if (picture == nullptr || picture->name == nullptr) continue;
    // Leaves out the many uses of pictures that are neither heads nor NPC faces. Whether the world
    // "isle" is loaded is passed on, since it has a say in what counts as an NPC face.
    if (!SCharacterCreationHost::IsHead(picture->name) &&
        !SCharacterCreationHost::IsNpcFace(picture->name, isle))
      continue;
    if (game.faces.Find(picture->name) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 162,
          "The picture \"%s\" is one character creation offers as a portrait, but no face of the "
          "loaded worlds: a character who took it would wear it black, in \"%s\"",
          picture->name, pictures.c_str());
  }
}

// The pictures and programs the cut-scenes, the skies and the interiors name.
void CheckScenery(SGame& game, const SDungeonWorld& world) {
  const std::string scenes = RecordOf(world, world.scenes.record);
  for (size_t i = world.scenes.first; i < world.scenes.end && i < size_t(game.scenes.scenes.Size()); ++i) {
    const SScene& scene = *game.scenes.scenes[int(i)];
    const char* name = NameOrEmpty(scene.name.name);
    // Pages the screen shows as its own animations never draw their pictures, but load the game's own
    // by id.
    const auto* animations = SScenePictures::Find(scene.name.name);
    // Animation number p belongs to page p, and a scene without animations counts 0. With 2
    // animations and 3 pages, pages 0 and 1 are checked by the ids their animations list and page
    // 2 by its own picture name.
    const size_t animated = animations != nullptr ? animations->size() : 0;
    for (int p = 0; p < scene.pages.Size(); ++p) {
      const SScenePage* page = scene.pages[p];
      // Testing an animated page means trying its resources, so those pages are passed over while
      // the resource system is not initialized. The named pictures need just the media store and
      // are checked regardless.
      if (size_t(p) >= animated)
        CheckPicture(game, "Cut-scene", name, "on a page the picture", page->picture, scenes);
      else if (Daxo::ResourceSystem::IsInitialized())
        for (const std::string& id : (*animations)[size_t(p)]->pictures) {
          // CheckResource fills this in, so the report can name the file rather than the id it was
          // asked for.
          std::string file;
          const std::string fault = Daxo::Image::CheckResource(Daxo::ResourceSystem::Instance(), id, file);
          if (!fault.empty())
            FATAL_ERROR_DETAIL(
                "Game/SWorldNames", 192,
                "Cut-scene \"%s\" shows on its page %d the picture \"%s\", which does not load: "
                "%s, in \"%s\"",
                name, p + 1, file.c_str(), fault.c_str(), scenes.c_str());
        }
      // This text is the name of a program, and it is checked on animated pages as well as on
      // pages with a named picture.
      if (IsGiven(page->thirdText) && game.scripts.programs.FindItemByName(page->thirdText) == nullptr)
        FATAL_ERROR_DETAIL(
            "Game/SWorldNames", 191,
            "Cut-scene \"%s\" runs on a page the program \"%s\", which no loaded world has: the "
            "page would run nothing, in \"%s\"",
            name, page->thirdText, scenes.c_str());
    }
  }
  // The sky picture itself is looked up when the skies are chosen from.
  const std::string skies = RecordOf(world, world.skies.record);
  for (size_t i = world.skies.first; i < world.skies.end && i < size_t(game.skies.records.Size()); ++i) {
    const SSky& sky = *game.skies.records[int(i)];
    CheckPicture(game, "Sky", NameOrEmpty(sky.name), "as its second picture", sky.secondPicture, skies);
  }
  const std::string interiors = RecordOf(world, world.interiors.record);
  for (size_t i = world.interiors.first;
       i < world.interiors.end && i < size_t(game.interiorPictures.records.Size()); ++i) {
    const SInteriorPicture& interior = *game.interiorPictures.records[int(i)];
    // An interior is shown as a series of frames, each naming its own picture; a frame without a
    // name is passed over by CheckPicture.
    for (const SInteriorFrame& frame : interior.frames)
      CheckPicture(game, "Interior", NameOrEmpty(interior.name), "as a frame", frame.pictureName, interiors);
  }
}

}  // namespace

// Returns a phrase saying why a passage would fail, or an empty text. The tests go from the key
// outwards: is there a destination, may its question be asked, is its world loaded, does that
// world hold the entry. `worldOf` gives the id of the loaded world a name begins with, `holds`
// tells whether that world has the entry, and `holder` names any loaded world that has it.
std::string SWorldNames::PassageFault(
    const char* key, const std::string& ownId,
    const std::function<std::string(const std::string& name)>& worldOf,
    const std::function<bool(const std::string& id, const std::string& name)>& holds,
    const std::function<std::string(const std::string& name)>& holder) {
  std::string target, question;
  // The key is parted at its '#': "isle_GATE#ASK" gives the target "isle_GATE" and the question
  // "ASK".
  SMapObject::SplitTarget(key, target, question);
  // A key like "#ASK" is given but has no destination, and gets the first text; a null or empty
  // key gets the second.
  if (target.empty())
    return IsGiven(key) ? "has a key that names no destination before its '#': it would move no one"
                        : "has no destination in its entry's key: it would move no one";
  // Play asks questions for its own world's entries only (the id as written, as the current world's).
  const bool own = !ownId.empty() && target.compare(0, ownId.size(), ownId) == 0;
  // `own` is a case-sensitive prefix test: in the world "isle", "isle_GATE" is its own and
  // "Isle_GATE" is not. An empty id must be ruled out first, because an empty prefix would match
  // any target.
  if (!question.empty() && !own)
    return "asks its question before leading to \"" + target + "\", outside its world \"" + ownId +
           "\": play asks it only for a destination of its own world, and would do nothing";
  // An own destination needs no search, as its world is the one being checked.
  const std::string world = own ? ownId : worldOf(target);
  if (world.empty()) {
    // A world the player may lack: play says that it does not exist.
    const std::string other = holder(target);
    // No loaded world has the entry, so the destination is taken to lie in a world that is not
    // loaded, which is allowed. If some world does have it, the prefix disagrees with that world's
    // id, as with an entry "Isle_GATE" kept in the world "isle".
    if (other.empty()) return "";
    return "leads to \"" + target + "\", an entry of the world \"" + other +
           "\", which play looks for in a world \"" + target.substr(0, 4) +
           "\" (world ids are compared as written): it would say that the world does not exist";
  }
  // Reached for own and foreign destinations alike: the world is loaded, so an entry it lacks
  // cannot be excused.
  if (!holds(world, target))
    return "leads to \"" + target + "\", which no map of the world \"" + world +
           "\" holds: it would move no one";
  return "";
}

// Ends at the first fatal report, so a world with several missing names shows them one run at a
// time, map objects first and map entries last.
void SWorldNames::Check(SGame& game, const SDungeonWorld& world) {
  CheckMapObjects(game, world);
  CheckCreatures(game, world);
  CheckNpcs(game, world);
  CheckMagic(game, world);
  CheckFaces(game, world);
  CheckScenery(game, world);
  CheckEntries(game, world);
}

// Covers what character creation uses whatever world is being checked: the first portrait, the
// ability of each race and the head of each race. It needs the worlds loaded, but is called once
// rather than for each of them.
void SWorldNames::CheckCreation(SGame& game) {
  // The heads belong to the world their names begin with; a report names its face table.
  const char* first = SCharacterCreationHost::kFirstPortrait;
  // The whole portrait name can be passed, since FindWorld compares just its first four
  // characters.
  const SDungeonWorld* owner = game.worldList.FindWorld(first);
  const std::string faces =
      owner != nullptr ? RecordOf(*owner, owner->faces.record) : std::string("no loaded world");
  // Stricter than ShowsPortrait: a face and a picture of exactly this name are both required, and
  // a monster look does not count.
  const auto shows = [&](const std::string& head) {
    return game.faces.Find(head.c_str()) != nullptr && game.mediaStore.FindImage(head.c_str()) != nullptr;
  };
  if (!shows(first))
    FATAL_ERROR_DETAIL(
        "Game/SWorldNames", 171,
        "The portrait character creation shows first, \"%s\", is no face with a picture of the loaded "
        "worlds: a new character would wear it black, in \"%s\"",
        first, faces.c_str());
  // The ability a new character of each race receives: the world that last gave the races theirs names it.
  const SDungeonWorld* racesOwner = nullptr;
  // There is no break, so a later world replaces an earlier one: if the first and third worlds
  // have races, the third is named. An `end` of 0 means that the world added none.
  for (const auto& world : game.worldList.worlds)
    if (world->races.end != 0) racesOwner = world.get();
  const std::string races = racesOwner != nullptr ? RecordOf(*racesOwner, racesOwner->races.record)
                                                  : std::string("the compiled-in races");
  // Race 0 is left out here and in the loop below; the last one checked is kCount - 1.
  for (int32_t race = 1; race < SRaces::kCount; ++race) {
    const char* ability = game.races.Get(race).abilityName.name;
    // A race may give no ability, so an empty name passes.
    if (IsGiven(ability) && game.abilities.Find(ability) == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 173,
          "The race \"%s\" gives a new character the ability \"%s\", which no loaded world has: the "
          "character would have none, in \"%s\"",
          game.races.GetName(race).c_str(), NameOrEmpty(ability), races.c_str());
  }
  for (int32_t race = 1; race < SRaces::kCount; ++race) {
    const std::string raceName = game.races.GetName(race);
    const std::string head = SCharacterCreationHost::RaceHead(race, raceName);
    // Applies the same test as for the first portrait, once for each race, and reports the race
    // along with the head that failed.
    if (!shows(head))
      FATAL_ERROR_DETAIL(
          "Game/SWorldNames", 172,
          "The portrait character creation shows for the race \"%s\", \"%s\", is no face with a "
          "picture of the loaded worlds: a character of that race would wear it black, in \"%s\"",
          raceName.c_str(), head.c_str(), faces.c_str());
  }
}
