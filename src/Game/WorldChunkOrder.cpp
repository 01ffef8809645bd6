/*
 * Describes the chunks of a world database in one constant table and works out the order in which
 * a world of a given version holds them. ForVersion walks a template order with three marked
 * places and puts the local index tables into the first two or into the third, depending on the
 * version. Info finds a chunk's row by its enum value. Nothing is kept between calls, so both can
 * be called at any time.
 */
#include "Game/WorldChunkOrder.h"

#include "Daxo/Memory/FatalError.h"

namespace {

constexpr uint8_t kNever = WorldChunkInfo::kNever;

// Indexed by WorldChunk.
constexpr WorldChunkInfo kChunks[] = {
    {WorldChunk::kMedia, "media", 2, {'<', '='}, kNever},
    {WorldChunk::kWorldMap, "world map", 1, {'L'}, kNever},
    {WorldChunk::kAbilities, "abilities", 1, {10}, kNever},
    {WorldChunk::kAlchemy, "alchemy", 1, {14}, kNever},
    {WorldChunk::kDiseases, "diseases", 1, {12}, kNever},
    {WorldChunk::kScriptGlobals, "script globals", 1, {16}, kNever},
    {WorldChunk::kItemTypes, "item types", 4, {22, 56, 18, 20}, 48},
    {WorldChunk::kMapObjects, "map objects", 1, {25}, kNever},
    {WorldChunk::kLocalMapObjects, "local map objects", 1, {'C'}, kNever},
    {WorldChunk::kLocalItemTypes, "local item types", 1, {'D'}, kNever},
    {WorldChunk::kLocalMediaVariants, "local media variants", 1, {'F'}, kNever},
    {WorldChunk::kMonsterTypes, "monster types", 2, {28, 30}, kNever},
    {WorldChunk::kLocalMonsterTypes, "local monster types", 1, {'E'}, kNever},
    {WorldChunk::kConversations, "conversations", 1, {'$'}, kNever},
    {WorldChunk::kFaces, "faces", 1, {'%'}, kNever},
    {WorldChunk::kNpcTypes, "npc types", 1, {'+'}, 0},
    {WorldChunk::kQuests, "quests", 1, {8}, kNever},
    {WorldChunk::kScenes, "cut-scenes", 1, {'5'}, kNever},
    {WorldChunk::kSkies, "skies", 1, {'B'}, kNever},
    {WorldChunk::kPrograms, "named programs", 1, {39}, 0},
    {WorldChunk::kSounds, "sounds", 1, {','}, kNever},
    {WorldChunk::kSpellEffects, "spell effects", 1, {'0'}, kNever},
    {WorldChunk::kSpells, "spells", 1, {3}, 0},
    {WorldChunk::kInteriorPictures, "interior pictures", 1, {';'}, kNever},
    {WorldChunk::kRaces, "races", 1, {'N'}, kNever},
    {WorldChunk::kSkills, "skills", 1, {'P'}, kNever},
    {WorldChunk::kAttributes, "attributes", 1, {'R'}, kNever},
    {WorldChunk::kMaps, "maps", 1, {1}, kNever},
};
// Only the number of rows is checked here. Their order has to follow the enum by hand, because
// Info takes the row by position and does not look at its chunk field.
static_assert(sizeof(kChunks) / sizeof(kChunks[0]) == static_cast<size_t>(WorldChunk::kCount));

}  // namespace

std::vector<WorldChunk> WorldChunkOrder::ForVersion(int version) {
  using C = WorldChunk;
  // kCount marks the places of the local index tables, which move at version 72.
  static constexpr WorldChunk kOrder[] = {
      C::kMedia,      C::kWorldMap,     C::kAbilities, C::kAlchemy,          C::kDiseases, C::kScriptGlobals,
      C::kItemTypes,  C::kMapObjects,   C::kCount,     C::kMonsterTypes,     C::kCount,    C::kConversations,
      C::kFaces,      C::kNpcTypes,     C::kQuests,    C::kScenes,           C::kSkies,    C::kPrograms,
      C::kSounds,     C::kSpellEffects, C::kSpells,    C::kInteriorPictures, C::kRaces,    C::kSkills,
      C::kAttributes, C::kCount,        C::kMaps};
  // Version 72 itself already uses the early places, while 71 still has its local tables after the
  // attributes.
  const bool early = version >= kEarlyLocalTablesVersion;
  std::vector<WorldChunk> order;
  int place = 0;
  for (WorldChunk chunk : kOrder) {
    if (chunk != C::kCount) {
      order.push_back(chunk);
      continue;
    }
    // Counts the markers met so far. Place 1 follows the map objects, place 2 the monster types
    // and place 3 the attributes. A marker that does not belong to this version adds nothing, so
    // both layouts end with the same 28 chunks.
    ++place;
    if (early && place == 1) {
      order.push_back(C::kLocalMapObjects);
      order.push_back(C::kLocalItemTypes);
      order.push_back(C::kLocalMediaVariants);
    } else if (early && place == 2) {
      order.push_back(C::kLocalMonsterTypes);
    } else if (!early && place == 3) {
      // Not the early order moved back: here the monster types come before the media variants,
      // while the early layout has the media variants first.
      order.push_back(C::kLocalMapObjects);
      order.push_back(C::kLocalItemTypes);
      order.push_back(C::kLocalMonsterTypes);
      order.push_back(C::kLocalMediaVariants);
    }
  }
  return order;
}

const WorldChunkInfo& WorldChunkOrder::Info(WorldChunk chunk) {
  size_t index = static_cast<size_t>(chunk);
  // Stops kCount, which is a marker and has no row, from reading past the table.
  if (index >= static_cast<size_t>(WorldChunk::kCount)) FATAL_ERROR("Game/WorldChunkOrder", 77);
  return kChunks[index];
}
