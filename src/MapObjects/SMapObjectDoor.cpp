/*
 * Runs doors from the first touch to the last frame of their movement. A use, a spell or a script
 * changes the entry: its flags say closed (kEntryOff), opening or closing, and its state word
 * holds the lock and trap levels. FillSectionView sets up the pictures and the starting position,
 * then Animate moves that position one step per call and settles the flags at the end of the
 * travel. Questions about locks and traps are queued on the exploration host, so OnUse returns
 * before they are answered.
 */
#include "MapObjects/SMapObjectDoor.h"

#include <algorithm>
#include <string>

#include "Core/View/ViewObject.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Objects/SSpells.h"

namespace {

// Texts of the lock and trap messages.
constexpr const char* kCannotOpen = "This door cannot be opened.";
constexpr const char* kCannotClose = "This door cannot be closed.";
constexpr const char* kTrapped = "This door seems to be trapped.";
constexpr const char* kAlsoTrapped = "The door also seems to be trapped.";
constexpr const char* kTooWeak = "Your disarm skill is too weak for this trap.";
constexpr const char* kLockedNoKey = "This door is locked and you have neither key nor lockpick.";
constexpr const char* kWrongKey = "This door is locked and you do not have the right key.";
constexpr const char* kNoUsableLockpick =
    "This door is locked and you have neither key nor a usable lockpick.";

constexpr const char* kLockedSound = "bsnd_ddoorlocked";
constexpr uint8_t kLockpickClass = 11;
constexpr uint8_t kDoorLockpickSubclass = 2;
// The largest value that fits the upper six bits of view.mode, where the position is kept; 0 is
// fully closed.
constexpr int kOpenPosition = 63;
// The lowest bit of view.height carries the highlight mark.
constexpr uint16_t kHighlightBit = 1;

// The lock level is kept in tens in bits 6 to 9 of the state word; the trap level uses bits 10 to
// 13 in the same way.
int LockLevel(const SMapEntry& entry) {
  return ((entry.state >> 6) & 15) * 10;
}

int TrapLevel(const SMapEntry& entry) {
  return ((entry.state >> 10) & 15) * 10;
}

void SetDoorLevel(SMapEntry& entry, int shift, int32_t value, int32_t highest) {
  // The quotient is not masked below, so highest has to stay under 160 or it would spill into the
  // neighbouring bits.
  const int32_t clamped = std::clamp<int32_t>(value, 0, highest);
  const uint16_t mask = static_cast<uint16_t>(15u << shift);
  entry.state = static_cast<uint16_t>((entry.state & ~mask) | ((clamped / 10) << shift));
}

}  // namespace

// The mode is bits 2 and 3 of section3Extra: 13 gives mode 3. Bits 0 and 1 go into the view's mode
// byte instead.
int SMapObjectDoor::DoorMode(const SMapCell* cell) {
  return cell != nullptr ? (cell->section3Extra >> 2) & 3 : 0;
}

// A door blocks as soon as it starts to close and stops blocking as soon as it starts to open,
// although kEntryOff is still set until the opening ends.
bool SMapObjectDoor::IsBlocking(const SMapEntry* entry) const {
  if (entry == nullptr) FATAL_ERROR("MapObjects/SMapObjectDoor", 20);
  return (entry->flags & (kEntryOff | kEntryClosing)) != 0 && (entry->flags & kEntryOpening) == 0;
}

// kEntryOff is left alone; Animate clears it when the door is fully open. Here x and y serve only
// to set the sound's volume, and without a host the level is 10. The entry must not be null.
void SMapObjectDoor::StartOpening(SMapEntry* entry, int x, int y) {
  entry->flags = static_cast<uint8_t>((entry->flags | kEntryOpening) & ~kEntryClosing);
  if (sound1 != nullptr) {
    const SExplorationHost* host = Host();
    PlaySound(sound1, host != nullptr ? host->GetProximityVolume(x, y) : 10);
  }
}

// The counterpart: kEntryOff is set only when Animate reaches position 0, so a closing door does
// not yet count as off.
void SMapObjectDoor::StartClosing(SMapEntry* entry, int x, int y) {
  entry->flags = static_cast<uint8_t>((entry->flags | kEntryClosing) & ~kEntryOpening);
  if (sound2 != nullptr) {
    const SExplorationHost* host = Host();
    PlaySound(sound2, host != nullptr ? host->GetProximityVolume(x, y) : 10);
  }
}

// Events are compared as whole values, so a combination of bits would match neither. The changed
// argument is left as it came.
int SMapObjectDoor::OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
                            bool&) {
  if (entry == nullptr) return 0;
  if (event == kEventSpell) OnSpell(entry);
  if (event == kEventUse) OnUse(map, entry, cell, x, y);
  return 0;
}

// The order of the tests decides the outcome: an open door first, then the mode, then the lock,
// then a noticed trap, and only then does the door open. A trap that goes unnoticed does not hold
// it back here.
void SMapObjectDoor::OnUse(SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y) {
  SExplorationHost* host = Host();
  if (host == nullptr || game == nullptr || entry == nullptr) return;
  const int mode = DoorMode(cell);
  const int lock = LockLevel(*entry);
  const int trap = TrapLevel(*entry);
  const int32_t skill = game->player.GetSkillValue(kDisarmSkill);
  // A third of the trap's level is enough to notice it: for level 60, a skill of 20 does.
  const bool trapNoticed = trap > 0 && skill >= trap / 3;

  if ((entry->flags & kEntryOff) == 0) {
    if (mode == kModeOpensAndCloses) {
      StartClosing(entry, host->cellX, host->cellY);
      return;
    }
    PlaySound(kLockedSound, 10);
    host->QueueMessage(kCannotClose, 1, nullptr);
    return;
  }
  // Tested after the open case, so an open door in this mode still answers that it cannot be
  // closed.
  if (mode == kModeIgnoresUse) return;
  if (mode == kModeNeverOpens) {
    host->QueueMessage(kCannotOpen, 1, nullptr);
    PlaySound(kLockedSound, 10);
    return;
  }
  // The lock level counts only in this mode; in kModeOpensAndCloses it is passed over.
  if (mode == kModeOpensOnce && lock > 0) {
    const char* key = entry->names != nullptr ? entry->names->npcKey : nullptr;
    // The key text must name a known item type. One key is used up, the lock level stays in the
    // entry, and the trap is not looked at on this path.
    if (key != nullptr && game->FindItemType(key) != nullptr && game->player.CountItems(key) >= 1) {
      PlaySound("bsnd_lockout", 10);
      game->player.RemoveItem(key, 1);
      StartOpening(entry, x, y);
      return;
    }
    std::string message;
    bool offerForce = false;
    if (game->player.HasItemOfClass(kLockpickClass, kDoorLockpickSubclass)) {
      // A usable lockpick lets the player be offered force; one that is not usable only changes
      // the message.
      offerForce = game->player.HasUsableLockpick();
      message = offerForce ? kWrongKey : kNoUsableLockpick;
    } else {
      message = kLockedNoKey;
    }
    const bool offerDisarm = trapNoticed;
    if (trapNoticed) {
      message += "\n";
      message += kAlsoTrapped;
      // A weak skill adds a warning but does not withdraw the offer: skill 25 against trap 60
      // notices the trap, warns, and still asks.
      if (skill < trap) {
        message += "\n";
        message += kTooWeak;
      }
    }
    PlaySound(kLockedSound, 10);
    // A question is queued only when there is something to choose; otherwise the text is a plain
    // message.
    if (offerDisarm || offerForce)
      host->QueueLockQuestion(message.c_str(), map, entry, cell, this, offerDisarm, offerForce, false);
    else
      host->QueueMessage(message.c_str(), 1, nullptr);
    return;
  }
  if (trapNoticed) {
    std::string message = kTrapped;
    if (skill < trap) {
      message += "\n";
      message += kTooWeak;
    }
    host->QueueLockQuestion(message.c_str(), map, entry, cell, this, true, false, true);
    PlaySound(kLockedSound, 10);
    return;
  }
  StartOpening(entry, x, y);
}

// Takes the strongest single opening effect (type 45) and disarming effect (type 44) of the cast
// spell, without adding them up. Success clears the level but leaves the door closed.
void SMapObjectDoor::OnSpell(SMapEntry* entry) {
  if (game == nullptr || entry == nullptr || game->engineManager == nullptr) return;
  const SSpell* spell = game->spells.Find(game->engineManager->eventSpellName);
  if (spell == nullptr) return;
  const int32_t skill = game->engineManager->eventCasterSkill;
  int32_t open = 0, disarm = 0;
  for (const SEnchantment* effect : spell->effects.entries) {
    // The growth is in hundredths of the caster's skill: strength 20, skill 30 and 150 per level
    // give 20 + 45 = 65.
    const int32_t strength = effect->strength + skill * effect->strengthPerLevel / 100;
    if (effect->type == 45) open = std::max(open, strength);
    if (effect->type == 44) disarm = std::max(disarm, strength);
  }
  bool cleared = false;
  const int trap = TrapLevel(*entry);
  // Nine tenths of the strength is certain and the rest is rolled. Strength 65 reaches 58 to 63,
  // so it can beat level 60, while strength 60 reaches 59 at the most and cannot.
  if (disarm > 0 && trap >= 1 && trap <= 100 && RandomNext(disarm / 10) + disarm * 9 / 10 >= trap) {
    entry->state &= static_cast<uint16_t>(~(15u << 10));
    cleared = true;
  }
  const int lock = LockLevel(*entry);
  // Levels above 100 are out of a spell's reach, and a script can set a lock to 110.
  if (open > 0 && lock >= 1 && lock <= 100 && RandomNext(open / 10) + open * 9 / 10 >= lock) {
    entry->state &= static_cast<uint16_t>(~(15u << 6));
    cleared = true;
  }
  if (!cleared) return;
  entry->flags |= kEntryHighlight;
  // Animate counts this down while the door is at rest, then removes the highlight.
  if (SExplorationHost* host = Host()) host->spellHighlightCounter = 10;
}

// Doors answer 102 to 108 themselves so that 103 and 104 move the leaves with their sounds. Ids
// 113 and 114 still reach the base, which flips kEntryOff at once without any movement.
int SMapObjectDoor::ScriptMethod(SDungeonMap* map, SMapEntry* entry, int x, int y, int id,
                                 SScriptValue& first, SScriptValue& second, SScriptValue& third,
                                 std::optional<SScriptValue>& result, bool& changed) {
  if (entry == nullptr || id < 102 || id > 108)
    return SMapObject::ScriptMethod(map, entry, x, y, id, first, second, third, result, changed);
  switch (id) {
    case 102:
      result = SScriptValue((entry->flags & kEntryOff) == 0 ? 1 : 0);
      break;
    case 103:
      // An open door at rest is left alone; one that is closing turns back.
      if ((entry->flags & (kEntryOff | kEntryClosing)) != 0) StartOpening(entry, entry->x, entry->y);
      break;
    case 104:
      // Skipped only for a closed door that is not opening. One on its way open still has
      // kEntryOff set and is turned back.
      if (!((entry->flags & kEntryOff) != 0 && (entry->flags & kEntryOpening) == 0))
        StartClosing(entry, entry->x, entry->y);
      break;
    case 105:
      result = SScriptValue(LockLevel(*entry));
      break;
    case 106:
      SetDoorLevel(*entry, 6, first.GetInt(), 110);
      break;
    case 107:
      result = SScriptValue(TrapLevel(*entry));
      break;
    case 108:
      // 101 is stored as 10 tens, so a trap ends at 100, while a lock can reach 110.
      SetDoorLevel(*entry, 10, first.GetInt(), 101);
      break;
    default:
      break;
  }
  return 0;
}

// Each call moves the door one step. At 5 per step it reaches 63 after 13 calls, and at 3 (kind
// 22) after 21; the call after that settles the flags.
void SMapObjectDoor::Animate(SMapEntry* entry, int x, int y, SMapCell* cell, ViewObject& view, int) {
  if (entry == nullptr) return;
  SExplorationHost* host = Host();
  const int mode = DoorMode(cell);
  int position = view.mode >> 2;
  const int step = kind == 22 ? 3 : 5;
  auto overlay = [&](bool alternate) {
    if (place4 == 0 || place5 == 0 || host == nullptr) return;
    // Entry 3 of the table doubles as the alternate picture for the early part of the travel.
    const uint16_t picture = host->doorFramePictures[alternate ? 3 : mode];
    if (picture == 0) return;
    view.image[5] = picture;
    view.variant[5] = 0;
    view.x[5] = place4;
    view.y[5] = place5;
  };
  if ((entry->flags & kEntryOpening) != 0) {
    if (position >= kOpenPosition) {
      // Only now does the door stop counting as off; the position reached 63 in an earlier call.
      entry->flags &= static_cast<uint8_t>(~(kEntryOpening | kEntryOff));
      return;
    }
    overlay(mode == kModeOpensAndCloses && position < 28);
    position = std::min(position + step, kOpenPosition);
  } else if ((entry->flags & kEntryClosing) != 0) {
    if (position == 0) {
      PlaySound("bsnd_ddoorcloseok", host != nullptr ? host->GetProximityVolume(x, y) : 10);
      entry->flags = static_cast<uint8_t>((entry->flags & ~kEntryClosing) | kEntryOff);
      return;
    }
    // Mirrors the opening test, since 63 - 28 = 35: the alternate picture shows for the same first
    // stretch of either movement.
    overlay(mode == kModeOpensAndCloses && position > 35);
    position = std::max(position - step, 0);
  } else {
    // Reached only when the door is not moving, so the highlight waits for a movement to end. The
    // counter belongs to the host, not to this entry.
    if ((entry->flags & kEntryHighlight) != 0) {
      if (host != nullptr && host->spellHighlightCounter != 0) {
        --host->spellHighlightCounter;
        view.height |= kHighlightBit;
      } else {
        entry->flags &= static_cast<uint8_t>(~kEntryHighlight);
        view.height &= static_cast<uint16_t>(~kHighlightBit);
      }
    }
    return;
  }
  // The low two bits came from the cell in FillSectionView and must survive the new position.
  view.mode = static_cast<uint8_t>((view.mode & 3) | position << 2);
}

// Builds one of two layouts. In the player's own cell picture 2 is shown as wall panels; seen from
// elsewhere, picture 0 is the frame in slot 3 and the section 4 object gives the two leaves in
// slots 1 and 2.
int SMapObjectDoor::FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) {
  const SExplorationHost* host = Host();
  const uint16_t texture = cell != nullptr ? TextureValue(cell->section3Texture) : 0;
  view.sourcePixels = hasFrameValues;
  uint8_t renderKind = ViewKindDoor;
  if (host != nullptr && cell != nullptr && host->IsPlayerCell(cell)) {
    renderKind = ViewKindWallPanels;
    view.image[0] = ImageAt(2);
    view.variant[0] = texture;
    view.x[0] = 0;
    view.y[0] = 0;
    DrawLinkedFires(view, 1, 2, place2, place3, light, 3, ImageAt(2));
  } else {
    // The door's picture is the frame the renderer sizes the door by (as the stairs' is); the
    // leaves sit in its opening.
    view.image[3] = ImageAt(0);
    view.variant[3] = texture;
    const SMapObject* inner = cell != nullptr ? cell->GetSection4Object() : nullptr;
    if (inner != nullptr) {
      view.image[1] = view.image[2] = inner->ImageAt(0);
      view.variant[1] = view.variant[2] = TextureValue(cell->section4Texture);
    }
    // The frame stands at the frame's own origin, so only the leaves' placement is used.
    uint16_t leafX = defaultFrame[2], leafY = defaultFrame[3];
    // The object's own frame values win, then the fixed place for an inner door frame, then the
    // place settled by picture name.
    if (hasFrameValues != 0) {
      leafX = frameValue3;
      leafY = frameValue4;
    } else if (kind == 20 && inner != nullptr && inner->isInnerDoorFrame != 0) {
      leafX = 89;
      leafY = 67;
    }
    view.x[1] = view.x[2] = leafX;
    view.y[1] = view.y[2] = leafY;
    // Slots 1 and 2 hold the leaves in this layout, so the fires go to 4 and 6.
    DrawLinkedFires(view, 4, 6, place0, place1, light, 3, ImageAt(0));
    if (place4 != 0 && place5 != 0 && host != nullptr) {
      view.image[5] = host->doorFramePictures[DoorMode(cell)];
      view.variant[5] = 0;
      view.x[5] = place4;
      view.y[5] = place5;
    }
  }
  // A door without an entry is drawn closed.
  const bool closed = entry == nullptr || (entry->flags & kEntryOff) != 0;
  view.kind = renderKind;
  // An open door with low bits 1 gives 1 + 63 * 4 = 253. The position is not kept in the entry, so
  // filling the view again during a movement restarts it from the end that kEntryOff tells.
  view.mode = static_cast<uint8_t>((cell != nullptr ? cell->section3Extra & 3 : 0) |
                                   (closed ? 0 : kOpenPosition << 2));
  const int layers = host != nullptr && host->HasSideOpening() ? 15 : 16;
  view.code = static_cast<uint16_t>(layers);
  return layers;
}

// Refreshes only the fires and the light. It relies on the view being filled already, since an
// empty slot 3 marks the layout without a frame.
int SMapObjectDoor::FillSectionViewExtra(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t& light) {
  const SExplorationHost* host = Host();
  const SMapObject* fire = LinkedObject();
  const bool inCell =
      host != nullptr && cell != nullptr && host->IsPlayerCell(cell) && host->movementFlag == 0;
  if (inCell || view.image[3] == 0) {
    // Without frame values the fires sit 10 lower than the place FillSectionView gave them.
    DrawLinkedFires(view, 1, 2, place2, place3 + (hasFrameValues != 0 ? 0 : 10), light, 3, ImageAt(2));
  } else {
    const int count = fire != nullptr ? fire->frameCount : 0;
    // The light range follows the number of fire frames, halved from 4 up: 3 frames give 3, and 8
    // give 4, which adds up to 192.
    DrawLinkedFires(view, 4, 6, place0, place1, light, count < 4 ? count : count / 2, ImageAt(0));
  }
  return 0;
}

// Silent under the same conditions that keep DrawLinkedFires from drawing, so sound and fire come
// and go together. The two day tests must be changed as one.
const char* SMapObjectDoor::FireSound(const SMapObject& object) {
  if (object.LinkedObject() == nullptr) return nullptr;
  const SExplorationHost* host = object.Host();
  if (host != nullptr && host->surfaceWindow != 0) {
    const int hour = host->GetHour();
    if (hour >= 6 && hour <= 21) return nullptr;
  }
  return "bsnd_fire";
}

// Neither the entry nor the cell matters, so an open and a closed door sound alike.
const char* SMapObjectDoor::GetAmbientSound(const SMapEntry*, const SMapCell*) const {
  return FireSound(*this);
}
