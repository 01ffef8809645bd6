// World chunks from outside: the input picks a chunk reader and a world version and gives the chunk's
// records (tests/support/ChunkFuzzInput.h). Each reader reads them as the world loader would, and
// what it kept is used as the game uses it; a broken chunk must end in the fatal report.
#include <map>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SPlayer.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SAbilities.h"
#include "Objects/SAlchemy.h"
#include "Objects/SAttributes.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SItemTypes.h"
#include "Objects/SQuests.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkills.h"
#include "Objects/SSounds.h"
#include "Script/SScriptGlobals.h"
#include "Script/SScripts.h"
// Spells, creatures, NPCs and scenery.
#include "Objects/SFaces.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSkies.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "support/ChunkFuzzInput.h"
#include "support/Fuzz.h"
#include "support/WorldFixtures.h"

namespace {

using Reader = void (*)(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);

template <class Table>
void ReadTable(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  Table table;
  table.LoadFromWorld(database, cursor, archive, version);
}

template <class Table>
void ReadRows(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  Table table;
  table.Init(nullptr);
  table.LoadFromWorld(database, cursor, archive, version);
  table.Clear();
}

void ReadScenes(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SScenes scenes;
  scenes.LoadFromWorld(database, cursor, archive, version);
  for (SScene* scene : scenes.scenes) scenes.Find(scene->name.name);
}

// The programs are read as the world loader reads them (the script target runs them), then freed.
void ReadPrograms(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SScripts scripts;
  scripts.Load(database, cursor, archive, version);
  for (SScriptProgram* program : scripts.programs) scripts.programs.FindItemByName(program->name.name);
  scripts.Clear();
}

// The bank's sounds are loaded and made into mixer sounds as a first play does.
void ReadSounds(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SSounds sounds;
  sounds.LoadFromWorld(database, cursor, archive, version);
  for (SSound* sound : sounds.entries) {
    sound->Load();
    sound->CreateMixerSound();
  }
}

// Diseases and abilities are given to a player, as catching or gaining them does.
template <class Table>
void ReadCarried(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  Table table;
  table.LoadFromWorld(database, cursor, archive, version);
  SPlayer player;
  for (const auto* record : table.records) {
    record->ApplyToPlayer(player);
    record->effects.Clone()->Equals(&record->effects);
  }
}

// Every item type is made into an item, priced and graded; its class and animation are looked up.
void ReadItemTypes(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SItemTypes items;
  items.Init(nullptr);
  items.LoadFromWorld(database, cursor, archive, version);
  for (const SItemType* type : items.types) {
    std::unique_ptr<SItemEntry> entry = type->CreateItem(-1);
    type->GetPrice(entry.get());
    type->GetPrice(nullptr);
    type->GetDamageRange(entry->value, true);
    type->GetArmourValue(entry->value);
    type->GetWorkmanship(entry->value);
    type->FindPermanentIncrease(*entry);
    type->ResetCharges(*entry);
    if (type->effects != nullptr) entry->effects = type->effects->Clone();
    const SItemClass* itemClass = items.FindItemClass(type->className);
    if (itemClass != nullptr) items.FindAnimation(itemClass->animationName);
    type->GetEnchantKind();
  }
}

// ---- Spells, creatures, NPCs and scenery ----

// Each spell's damage and queries are asked as a cast and a shop ask them.
void ReadSpells(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SSpells spells;
  spells.Init(nullptr);
  spells.LoadFromWorld(database, cursor, archive, version);
  for (const SSpell* spell : spells.records) {
    spell->GetDamage(5, nullptr, nullptr);
    spell->ScalesWithLevel();
    spell->IsRecharge();
    spells.IsHostileSpell(spell->name.name);
    spells.GetCategoryName(spell->school);
  }
}

// Every type's look is made into a stand-in type, and persons' slots are asked for.
void ReadMonsterTypes(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SMonsterTypes types;
  types.Init(nullptr);
  types.LoadFromWorld(database, cursor, archive, version);
  for (const SMonsterType* type : types.types) {
    SMonsterType standIn;
    standIn.SetAppearance(type->appearance);
    const SMonsterAppearance& look = *type->appearance;
    if (look.category == SMonsterAppearance::kCategoryPerson && look.HasWalkFrames())
      look.GetImageIndex(look.GetPersonFrameIndex(7, 2));
    look.GetPortraitName();
    types.FindType(type->name.name);
  }
  types.Clear();
}

void ReadConversations(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SNpcConversations conversations;
  conversations.LoadFromWorld(database, cursor, archive, version);
  for (const SNpcConversation* conversation : conversations.named)
    conversations.Find(conversation->name.name);
  for (const SNpcConversation* conversation : conversations.topics) {
    for (const SNpcDialogNode* node : conversation->nodes) {
      node->GetConditionCount();
      node->GetAnswerCount();
    }
  }
}

void ReadInteriors(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SInteriorPictures scenes;
  scenes.LoadFromWorld(database, cursor, archive, version);
  for (const SInteriorPicture* scene : scenes.records) {
    if (!scene->frames.empty()) scene->GetFrame(int32_t(scene->frames.size()) - 1);
  }
}

// Map objects are looked up, counted and their passage texts split, as the cells and passages do.
void ReadMapObjects(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  SMapObjects objects;
  objects.Init(nullptr);
  objects.LoadFromWorld(database, cursor, archive, version);
  for (const SMapObject* object : objects.objects) {
    objects.IndexOf(object);
    objects.Find(object->GetName());
    object->CountImageNames();
    std::string target, question;
    SMapObject::SplitTarget(object->text, target, question);
  }
  objects.CountKind3();
  objects.Clear();
}

// Later chunks add their readers here.
const std::map<WorldChunk, Reader> kReaders = {
    {WorldChunk::kAbilities, &ReadCarried<SAbilities>},
    {WorldChunk::kAlchemy, &ReadTable<SAlchemy>},
    {WorldChunk::kDiseases, &ReadCarried<SDiseaseTypes>},
    {WorldChunk::kScriptGlobals, &ReadTable<SScriptGlobals>},
    {WorldChunk::kItemTypes, &ReadItemTypes},
    {WorldChunk::kMapObjects, &ReadMapObjects},
    {WorldChunk::kQuests, &ReadTable<SQuests>},
    {WorldChunk::kScenes, &ReadScenes},
    {WorldChunk::kSounds, &ReadSounds},
    {WorldChunk::kRaces, &ReadRows<SRaces>},
    {WorldChunk::kSkills, &ReadRows<SSkills>},
    {WorldChunk::kAttributes, &ReadRows<SAttributes>},
    {WorldChunk::kPrograms, &ReadPrograms},
    {WorldChunk::kSpellEffects, &ReadTable<SSpellEffects>},
    {WorldChunk::kSpells, &ReadSpells},
    {WorldChunk::kMonsterTypes, &ReadMonsterTypes},
    {WorldChunk::kNpcTypes, &ReadTable<SNpcTypes>},
    {WorldChunk::kFaces, &ReadTable<SFaces>},
    {WorldChunk::kConversations, &ReadConversations},
    {WorldChunk::kSkies, &ReadTable<SSkies>},
    {WorldChunk::kInteriorPictures, &ReadInteriors},
};

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  // External sounds ask the resource system, which has no locations here.
  Daxo::ResourceSystem::Initialize();
  OrvaneTest::ChunkFuzzInput input;
  if (!OrvaneTest::ChunkFuzzInput::Decode(data, size, input)) return;
  auto reader = kReaders.find(input.chunk);
  if (reader == kReaders.end()) return;
  OrvaneTest::OpenedWorld world(OrvaneTest::DatabaseImage(input.records));
  SArchive archive(nullptr);
  uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
  reader->second(world.file(), cursor, archive, input.version);
}
