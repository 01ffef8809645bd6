// The inspectors of spells, spell effects, monster looks and types, NPC types, faces, conversations,
// skies and interior scenes, each read by the table's own chunk reader.
#include <string>

#include "Core/PdbFile.h"
#include "Objects/SFaces.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSkies.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "WorldInspector.h"

namespace OrvaneData {
namespace {

// A conversation and its nodes, numbered from 1 as the sample texts name them.
void ConversationLines(WorldInspection& inspection, const SNpcConversation& conversation) {
  // Used for the world's conversations and for those an NPC owns, so both are listed alike: one
  // header, then a line for each node. An empty node list gives the header alone.
  inspection.Line("conversation", conversation.name.name,
                  Field("title", conversation.title) + Field("reference", conversation.reference) +
                      Field("nodes", conversation.nodes.Size()));
  for (int i = 0; i < conversation.nodes.Size(); ++i) {
    const SNpcDialogNode& node = *conversation.nodes[i];
    inspection.Line("node", std::to_string(i + 1).c_str(),
                    Field("text", node.text) + Field("conditions", node.GetConditionCount()) +
                        Field("answers", node.GetAnswerCount()) + Field("script", node.scriptLength));
  }
}

void InspectSpellEffects(WorldInspection& inspection) {
  // The pattern of the inspectors below: a table local to the call is filled by Load, its size
  // becomes the chunk's total, and its records are written out. The table ends with the call, so
  // whatever is to be printed has to be in the inspection's lines by then.
  SSpellEffects effects;
  inspection.Load(effects);
  inspection.elements = effects.records.Size();
  for (SSpellEffect* effect : effects.records)
    inspection.Line(
        "effect", effect->GetName(),
        Field("frames", effect->imageNames.Size()) + Field("variants", effect->mediaVariants.Size()));
}

void InspectSpells(WorldInspection& inspection) {
  SSpells spells;
  // Init comes before Load in the tables here that have both. It gets a null pointer, as the table
  // is read with no game running around it.
  spells.Init(nullptr);
  inspection.Load(spells);
  inspection.elements = spells.records.Size();
  // The effects of a spell appear as a number only; the entries themselves are not listed.
  for (SSpell* spell : spells.records)
    inspection.Line("spell", spell->name.name,
                    Field("name", spell->displayName) + Field("school", spell->school) +
                        Field("target", spell->targetKind) + Field("value", spell->value) +
                        Field("mana", spell->baseMana) + Field("manaPerSkill", spell->manaPerSkill) +
                        Field("effects", spell->effects.Size()) + Field("aimed", spell->aimedAnimation) +
                        Field("self", spell->selfAnimation));
}

void InspectMonsterTypes(WorldInspection& inspection) {
  SMonsterTypes types;
  types.Init(nullptr);
  // Has to be set before Load, which does the whole reading of the chunk; a change after it would
  // come too late to matter.
  types.requireLooks = false;
  inspection.Load(types);
  // The chunk holds two lists and its total is their sum: 40 looks and 60 types count as 100.
  inspection.elements = static_cast<uint32_t>(types.appearances.Size() + types.types.Size());
  // Looks go first, so that the look named in a monster line can be searched for above it.
  for (SMonsterAppearance* look : types.appearances)
    inspection.Line("look", look->GetName(),
                    Field("category", look->category) + Field("pictures", look->GetImageCount()) +
                        Field("stored", look->storedImageCount) + Field("walkFrames", look->frameCount) +
                        Field("largeSet", look->largeSet) + Field("attackSound", look->attackSound) +
                        Field("hurtSound", look->hurtSound) + Field("deathSound", look->deathSound) +
                        Field("idleSound", look->idleSound) + Field("paralysed", look->paralysedVariantName) +
                        Field("missile", look->missileAnimation));
  // Effects and loot are given by their number of entries. The look is printed by name, so the
  // line does not depend on a pointer to the look itself.
  for (SMonsterType* type : types.types)
    inspection.Line("monster", type->name.name,
                    Field("look", type->GetAppearanceName()) + Field("name", type->displayName) +
                        Field("category", type->category) + Field("level", type->level) +
                        Field("flags", type->flags) + Field("hitPoints", type->maxHitPoints) +
                        Field("npc", type->npcName) + Field("effects", type->effects.Size()) +
                        Field("loot", type->loot.lootSpecs.Size()));
}

void InspectNpcTypes(WorldInspection& inspection) {
  SNpcTypes npcs;
  inspection.Load(npcs);
  inspection.elements = npcs.records.Size();
  for (SNpcType* npc : npcs.records) {
    // Null for an NPC without conversations of its own. The two counts at the end of its line then
    // fall back to 0, which keeps the same fields for every NPC, and the listing of conversations
    // is skipped.
    const SNpcConversations* own = npc->conversations.get();
    // The purse field shows valueA; cardPurse is a number of its own.
    inspection.Line("npc", npc->name.name,
                    Field("name", npc->displayName) + Field("portrait", npc->portraitName) +
                        Field("interior", npc->interiorName) + Field("services", npc->services) +
                        Field("shopLevel", npc->shopLevel) + Field("shopCategories", npc->shopCategories) +
                        Field("purse", npc->valueA) + Field("race", npc->race) +
                        Field("priceFactor", npc->priceFactor) + Field("skill", npc->trainedSkill) +
                        Field("trainingLimit", npc->trainingLimit) +
                        Field("enchantLevel", npc->enchantLevel) + Field("cardPurse", npc->cardPurse) +
                        Field("topics", own ? static_cast<long long>(own->topics.size()) : 0) +
                        Field("named", own ? static_cast<long long>(own->named.size()) : 0));
    // The NPC's own conversations; references to the world's show their name only.
    if (own == nullptr) continue;
    // Both lists have the same type, so one loop over their addresses serves them without copying
    // either. Topics come first, as in the counts above: 2 topics and 1 named conversation give
    // three headers in that order, each with its nodes beneath.
    for (const auto* list : {&own->topics, &own->named}) {
      for (const SNpcConversation* conversation : *list) ConversationLines(inspection, *conversation);
    }
  }
}

void InspectFaces(WorldInspection& inspection) {
  SFaces faces;
  inspection.Load(faces);
  inspection.elements = faces.faces.Size();
  for (SFace* face : faces.faces) inspection.Line("face", face->name, Field("flag", face->flag));
}

void InspectConversations(WorldInspection& inspection) {
  SNpcConversations conversations;
  inspection.Load(conversations);
  // Topics and named conversations are counted together. Nodes are not part of the total, though
  // each has a line.
  inspection.elements = static_cast<uint32_t>(conversations.topics.size() + conversations.named.size());
  for (const auto* list : {&conversations.topics, &conversations.named}) {
    for (const SNpcConversation* conversation : *list) ConversationLines(inspection, *conversation);
  }
}

void InspectSkies(WorldInspection& inspection) {
  SSkies skies;
  inspection.Load(skies);
  inspection.elements = skies.records.Size();
  for (SSky* sky : skies.records)
    inspection.Line("sky", sky->name,
                    Field("second", sky->secondPicture) + Field("period", sky->period) +
                        Field("clouds", sky->cloudLevel) + Field("colour", sky->colour) +
                        Field("light", sky->light) + Field("drifting", sky->drifting));
}

void InspectInteriors(WorldInspection& inspection) {
  SInteriorPictures scenes;
  inspection.Load(scenes);
  // Only scenes are counted, although each frame has a line as well: a scene with 3 frames adds 1
  // to the total and 4 lines to the listing.
  inspection.elements = scenes.records.Size();
  for (SInteriorPicture* scene : scenes.records) {
    inspection.Line(
        "interior", scene->name,
        Field("music", scene->musicKey) + Field("frames", static_cast<long long>(scene->frames.size())));
    // Frames are written straight after their own scene, because a frame line does not say which
    // scene it belongs to.
    for (const SInteriorFrame& frame : scene->frames)
      inspection.Line("frame", frame.pictureName,
                      Field("x", frame.x) + Field("y", frame.y) + Field("duration", frame.duration));
  }
}

// These objects exist for their constructors, which tie each chunk to its inspector during static
// initialisation, ahead of the lookup by FindChunkInspector in RunWorld. A chunk left out here
// would go to InspectEmpty, which reads tags and counts but none of the elements.
RegisterChunkInspector spellEffects(WorldChunk::kSpellEffects, &InspectSpellEffects);
RegisterChunkInspector spells(WorldChunk::kSpells, &InspectSpells);
RegisterChunkInspector monsterTypes(WorldChunk::kMonsterTypes, &InspectMonsterTypes);
RegisterChunkInspector npcTypes(WorldChunk::kNpcTypes, &InspectNpcTypes);
RegisterChunkInspector faces(WorldChunk::kFaces, &InspectFaces);
RegisterChunkInspector conversations(WorldChunk::kConversations, &InspectConversations);
RegisterChunkInspector skies(WorldChunk::kSkies, &InspectSkies);
RegisterChunkInspector interiors(WorldChunk::kInteriorPictures, &InspectInteriors);

}  // namespace
}  // namespace OrvaneData
