/*
 * Puts a person's figure into a side record and answers spells, hits and uses. A hostile spell is
 * turned into a hit, so both lead to the same message and crime, while a use is passed to the host
 * as a conversation. PutFigure is static and takes the object and code as arguments, so it is not
 * tied to this class.
 */
#include "MapObjects/SMapObjectPerson.h"

#include "Core/View/ViewSide.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"

namespace {

constexpr const char* kPeacefulHit = "You attack a peaceful person! The guards will hear of this.";

}  // namespace

void SMapObjectPerson::PutFigure(const SMapObject& object, const SMapCell* cell, int side, ViewSide& record,
                                 bool overlay, uint16_t code) {
  const int seen = (side + 2) & 3;
  const SMapObject* owner = cell != nullptr ? cell->GetSideObject(side & 3) : nullptr;
  // The wall pass shows the picture of the cell's side object, and falls back to the given object
  // when there is none. The overlay pass takes the given object's picture. Placement comes from
  // the given object in both cases.
  if (owner == nullptr || overlay) owner = &object;
  const uint16_t picture = owner->ImageAt(0);
  const uint16_t position = object.PlaceInCell(seen, picture, false, object.place4, object.place5);
  const uint16_t texture = cell == nullptr ? 0
                                           : TextureValue(overlay ? cell->sideOverlayTexture[side & 3]
                                                                  : cell->sideTexture[side & 3]);
  if (overlay) {
    record.overlayPosition[seen] = static_cast<int16_t>(position);
    record.overlayImage[seen] = picture;
    record.overlayVariant[seen] = texture;
  } else {
    record.position[seen] = position;
    record.image[seen] = picture;
    // Cleared so that a companion left in this slot by an earlier fill does not appear beside the
    // figure.
    record.panel[seen] = 0;
    record.variant[seen] = texture;
  }
  if (code != 0) record.code[seen] = static_cast<uint16_t>(code + seen);
}

void SMapObjectPerson::FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) {
  PutFigure(*this, cell, side, record, false, 24);
}

int SMapObjectPerson::OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell*, int, int, bool&) {
  SExplorationHost* host = Host();
  if (host == nullptr || game == nullptr) return 0;
  if (event == kEventSpell) {
    // The event itself does not carry the spell, so eventSpellName must be set before this is
    // called. A missing name or a spell that is not hostile has no effect.
    const char* spell = game->engineManager != nullptr ? game->engineManager->eventSpellName : nullptr;
    if (spell == nullptr || !game->spells.IsHostileSpell(spell)) return 0;
    // Falls into the hit branch below, so this test has to stay ahead of it.
    event = kEventHit;
  }
  if (event == kEventHit) {
    host->QueueMessage(kPeacefulHit, 1, nullptr);
    // Added on each hit, with or without an entry.
    game->player.AddCrime(kHitCrime);
    return 0;
  }
  if (event != kEventUse) return 0;
  // The call needs this argument, but its value is not used afterwards.
  bool noAnswer = false;
  return host->TalkToNpcObject(map, entry, this, noAnswer);
}
