/*
 * Streams a map entry in two forms: the full world form, and a short save form holding what play
 * can change. Reading the world form also records the baseline that SaveState compares against, so
 * an entry must be read from the world before its state is saved or loaded. Names and position are
 * not part of the save form.
 */
#include "Game/SMapEntry.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

namespace {

constexpr uint8_t kMapEntrySavedPile = 0x01;
constexpr uint8_t kSavedState = 0x02;
constexpr uint8_t kMapEntrySavedFlags = 0x04;
constexpr uint8_t kSavedScriptByte = 0x08;

}  // namespace

SMapEntry::~SMapEntry() {
  names.reset();
  state = 0;
  id = 0;
  pileId = 0;
  flags = kFlagReleased;
  x = y = SMapBounds::kNone;
  scriptByte = 0;
}

void SMapEntry::Serialize(SArchive& archive, int version, const SMapBounds& bounds) {
  // The state comes first from version 53 on and after the texts before that, so exactly one of
  // the two calls runs.
  if (version >= kFirstLeadingStateVersion) archive.SerializeShort(state);
  SMapEntryNames texts;
  if (names != nullptr) texts = *names;
  archive.SerializeCString(texts.name);
  archive.SerializeCString(texts.npcKey);
  archive.SerializeCString(texts.scriptProgram);
  if (!archive.IsWriting()) {
    names.reset();
    // An entry without texts keeps names null, which GetName relies on.
    if (texts.name != nullptr || texts.npcKey != nullptr || texts.scriptProgram != nullptr)
      names = std::make_unique<SMapEntryNames>(texts);
  }
  if (version < kFirstLeadingStateVersion) archive.SerializeShort(state);
  archive.SerializeByte(id);
  archive.SerializeByte(pileId);
  // Before version 54 a fresh entry keeps kNone for both, which the bounds check accepts.
  if (version >= kFirstPositionVersion) {
    archive.SerializeByte(x);
    archive.SerializeByte(y);
  }
  archive.SerializeByte(flags);
  if (archive.IsWriting()) return;
  if (!bounds.ContainsOrNone(x, y))
    FATAL_ERROR_DETAIL("Game/SMapEntry", 60, "Map entry %u stands at (%u, %u) outside the map in \"%s\"",
                       unsigned(id), unsigned(x), unsigned(y), archive.GetRecordName().c_str());
  world.state = state;
  world.pileId = pileId;
  world.flags = flags;
}

void SMapEntry::SaveState(SArchive& archive) {
  uint8_t mask = 0;
  // A field is left out just when it and its world value are both 0. With a world state of 3, a
  // current state of 0 is still written.
  if (pileId != 0 || pileId != world.pileId) mask |= kMapEntrySavedPile;
  if (state != 0 || state != world.state) mask |= kSavedState;
  if (flags != 0 || flags != world.flags) mask |= kMapEntrySavedFlags;
  if (scriptByte != 0) mask |= kSavedScriptByte;
  archive.SerializeByte(mask);
  if (mask & kMapEntrySavedPile) archive.SerializeByte(pileId);
  if (mask & kSavedState) archive.SerializeShort(state);
  if (mask & kMapEntrySavedFlags) archive.SerializeByte(flags);
  if (mask & kSavedScriptByte) archive.SerializeByte(scriptByte);
}

void SMapEntry::LoadState(SArchive& archive) {
  // A field whose bit is clear keeps its present value, so this expects an entry fresh from the
  // world form. The order must match SaveState.
  uint8_t mask = 0;
  archive.SerializeByte(mask);
  if (mask & kMapEntrySavedPile) archive.SerializeByte(pileId);
  if (mask & kSavedState) archive.SerializeShort(state);
  if (mask & kMapEntrySavedFlags) archive.SerializeByte(flags);
  if (mask & kSavedScriptByte) archive.SerializeByte(scriptByte);
}
