// Spells that act through the event queue: mark, recall, town portal, recharge and enchant, and
// what the player learns about a monster.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Core/String.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMarkSlot.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"

namespace {

constexpr uint16_t kFlagNoMark = 0x08;
constexpr uint16_t kFlagNoTeleport = 0x400;
constexpr int32_t kSurfaceTileCells = 21;
constexpr int32_t kPortalRings = 19;
constexpr uint8_t kSpellEventsPersonCategory = 4;

constexpr const char* kNoMarkHere = "Vous ne pouvez pas m$moriser cet endroit.";
constexpr const char* kNoTeleportHere = "La magie de t$l$portation est sans effet ici.";
constexpr const char* kNoMarks = "Vous n'avez m$moris$ aucun endroit avec le sort de marque.";
constexpr const char* kNoPortal = "Aucun portail de ville n'a $t$ trouv$.";
constexpr const char* kNoRecharge = "Impossible de recharger une baguette pendant une menace ennemie.";
constexpr const char* kNoEnchant = "Impossible d'enchanter des objets pendant une menace ennemie.";
constexpr const char* kLevelLabel = "Niveau";
constexpr const char* kEffectsLabel = "Effets: ";

}  // namespace

// Only the low 16 bits of the power travel with the event, so 65537 would arrive as 1.
void SStateGame::QueueSpellEvent(int32_t kind, int32_t power) {
  SGameEvent event;
  event.kind = kind;
  event.power = uint16_t(power & 0xFFFF);
  QueueEvent(event);
}

// One information event waits at a time: a second request is dropped, even for another monster,
// until the first has left the queue. The event keeps the addresses of map and monster, so both
// must still exist when it is processed.
void SStateGame::QueueMonsterInfo(int32_t, SDungeonMap& infoMap, SMonster& monster, int32_t level) {
  if (std::any_of(events.begin(), events.end(),
                  [](const SGameEvent& e) { return e.kind == SGameEvent::kMonsterInfo; }))
    return;
  SGameEvent event;
  event.kind = SGameEvent::kMonsterInfo;
  event.map = &infoMap;
  event.monster = &monster;
  event.power = uint16_t(level & 0xFFFF);
  QueueEvent(event);
}

// True means the kind belongs to this group, even if the spell was refused with a message or
// showed nothing. False leaves the event to the caller.
bool SStateGame::ProcessSpellEvent(const SGameEvent& event) {
  switch (event.kind) {
    case SGameEvent::kMark:
      OpenMark();
      return true;
    case SGameEvent::kRecall:
      OpenRecall();
      return true;
    case SGameEvent::kTownPortal:
      CastTownPortal();
      return true;
    case SGameEvent::kRecharge:
      OpenRechargeFromSpell();
      return true;
    case SGameEvent::kEnchant:
      OpenEnchantFromSpell(event.power);
      return true;
    case SGameEvent::kMonsterInfo:
      ShowMonsterInfo(event.map, event.monster, event.power);
      return true;
    default:
      return false;
  }
}

// ---- Mark and recall.

namespace {

// Mode 1 sets a mark and mode 0 recalls to one. It is stored before the layout and the list are
// made, and the dialog becomes the active one only when it is filled.
void OpenMarkRecallDialog(SStateGame& state, uint8_t mode) {
  SDialogMarkRecall& dialog = state.markRecallDialog;
  dialog.Attach(state.game);
  dialog.parent = &state;
  dialog.mode = mode;
  dialog.Layout();
  dialog.FillList(false);
  dialog.UpdatePageButtons();
  state.activeDialog = &dialog;
  state.playMode = 14;
}

}  // namespace

// A map that forbids teleporting cannot be marked either. The mark flag is tested first, so a map
// with both flags gives the marking message. Without a map no flag applies.
void SStateGame::OpenMark() {
  const uint16_t flags = map != nullptr ? map->flags : 0;
  if ((flags & kFlagNoMark) != 0) {
    QueueMessage(kNoMarkHere, 1, nullptr);
    return;
  }
  if ((flags & kFlagNoTeleport) != 0) {
    QueueMessage(kNoTeleportHere, 1, nullptr);
    return;
  }
  if (game == nullptr) return;
  SGameContext(game).Player().UpdateMarkSlots();
  OpenMarkRecallDialog(*this, 1);
}

void SStateGame::OpenRecall() {
  if (map != nullptr && (map->flags & kFlagNoTeleport) != 0) {
    QueueMessage(kNoTeleportHere, 1, nullptr);
    return;
  }
  if (game == nullptr) return;
  const SPlayer& player = SGameContext(game).Player();
  // A slot may be missing or empty; only one that names a world counts as a mark. Without any, the
  // dialog stays closed and a message tells the player.
  const bool marked = std::any_of(player.marks.begin(), player.marks.end(),
                                  [](const auto& slot) { return slot != nullptr && !slot->worldId.empty(); });
  if (!marked) {
    QueueMessage(kNoMarks, 1, nullptr);
    return;
  }
  OpenMarkRecallDialog(*this, 0);
}

// ---- The town portal.

void SStateGame::CastTownPortal() {
  // Searches square rings of tiles around the party, from distance 1 to 19, and stops at the first
  // town with a portal. The party's own tile is not tested. Without a world each test fails and
  // the search ends in the message.
  if (map != nullptr && (map->flags & kFlagNoTeleport) != 0) {
    QueueMessage(kNoTeleportHere, 1, nullptr);
    return;
  }
  // The stored position counts tiles from 0, the tile names from 1.
  const int32_t tx = world != nullptr ? world->partyX / kSurfaceTileCells + 1 : 0;
  // A stored position of 45 gives 45 / 21 + 1 = tile 3.
  const int32_t ty = world != nullptr ? world->partyY / kSurfaceTileCells + 1 : 0;
  // Each ring takes its two full rows first, then the two columns without the corners the rows
  // have covered. Around tile (3, 5), ring 1 tests x 2 to 4 at y 4, the same at y 6, then (2, 5)
  // and (4, 5). Among towns in the same ring this order decides.
  for (int32_t k = 1; k <= kPortalRings; ++k) {
    for (int32_t x = tx - k; x <= tx + k; ++x)
      if (FindTownPortalAt(x, ty - k)) return;
    for (int32_t x = tx - k; x <= tx + k; ++x)
      if (FindTownPortalAt(x, ty + k)) return;
    for (int32_t y = ty - k + 1; y <= ty + k - 1; ++y)
      if (FindTownPortalAt(tx - k, y)) return;
    for (int32_t y = ty - k + 1; y <= ty + k - 1; ++y)
      if (FindTownPortalAt(tx + k, y)) return;
  }
  QueueMessage(kNoPortal, 1, nullptr);
}

// This is more than a test: success also queues the journey, so the caller must stop at the first
// true or a second journey would be queued.
bool SStateGame::FindTownPortalAt(int32_t tileX, int32_t tileY) {
  if (world == nullptr) return false;
  SDungeonMap* town = world->FindMapAt(tileX, tileY);
  if (town == nullptr || (town->flags & SDungeonMap::kFlagTown) == 0) return false;
  const std::string name = town->name + SDungeonMap::kTownPortalSuffix;
  SDungeonMap* holder = nullptr;
  const SMapEntry* portal = world->FindEntry(name.c_str(), &holder);
  // The entry must lie in the town's own map; one of the same name found in another map does not
  // count.
  if (portal == nullptr || holder != town) return false;
  QueueTravel(name.c_str(), 1);
  return true;
}

// ---- Recharging and enchanting.

namespace {

// The item choice opened by a spell: no merchant, the spell's power and whether it recharges a wand.
void OpenEnchantItemDialog(SStateGame& state, int32_t power, bool recharge) {
  if (state.game == nullptr) return;
  SDialogEnchantItem& dialog = state.enchantItemDialog;
  dialog.Attach(state.game);
  dialog.parent = &state;
  dialog.Open(nullptr, power, recharge);
  state.activeDialog = &dialog;
  state.playMode = 15;
}

}  // namespace

// Any threat counter other than 0 refuses the spell before the dialog opens. Recharging passes a
// power of 0, while enchanting passes on the power that came with the event.
void SStateGame::OpenRechargeFromSpell() {
  if (threatCounter != 0) {
    QueueMessage(kNoRecharge, 1, nullptr);
    return;
  }
  OpenEnchantItemDialog(*this, 0, true);
}

void SStateGame::OpenEnchantFromSpell(int32_t power) {
  if (threatCounter != 0) {
    QueueMessage(kNoEnchant, 1, nullptr);
    return;
  }
  OpenEnchantItemDialog(*this, power, false);
}

// ---- Monster information.

void SStateGame::ShowMonsterInfo(SDungeonMap* infoMap, SMonster* monster, int32_t power) {
  // The power decides how much is told, and the limits are strict. At 20 the maximum health joins
  // the current one, above 30 the experience, above 40 the attributes and above 50 the effects. A
  // power of 45 thus shows everything but the effects.
  if (monster == nullptr || monster->type == nullptr) return;
  const SMonsterType& type = *monster->type;
  const char* name = type.displayName != nullptr ? type.displayName : "";
  std::string text;
  std::string line;
  // Persons have a shorter text without level or health: the name alone up to a power of 20, and
  // the perception from 21.
  if (type.category == kSpellEventsPersonCategory) {
    text = std::string(name) + "\r";
    if (power > 20) {
      String::Format(line, "Perception: %u", unsigned(type.perception));
      text += line;
    }
    QueueMessage(text.c_str(), 1, nullptr);
    return;
  }
  text = std::string(name) + "\r" + kLevelLabel + ": " + std::to_string(unsigned(type.level)) + "\r";
  if (power < 20) {
    // Health below zero is shown as 0; printed as unsigned, -3 would become a huge number.
    String::Format(line, "Sant$: %u\r", unsigned(std::max<int32_t>(0, monster->hitPoints)));
    text += line;
    QueueMessage(text.c_str(), 1, nullptr);
    return;
  }
  String::Format(line, "Sant$ %u/%u\r", unsigned(std::max<int32_t>(0, monster->hitPoints)),
                 unsigned(type.maxHitPoints));
  text += line;
  if (power > 30) {
    String::Format(line, "Experience provided: %u\r", unsigned(type.experience));
    text += line;
  }
  if (power > 40) {
    // Strength and dexterity add the effects the map holds for this monster and stay at 1 or more:
    // 10 with a bonus of -12 shows 1. Without a map the bonus is 0. Endurance and intelligence
    // come from the type's own methods and may go down to 0.
    const int32_t strength =
        std::max(1, int32_t(type.strength) +
                        (infoMap != nullptr ? infoMap->SumMonsterEffectBonus(monster->id, 2, 1) : 0));
    const int32_t dexterity =
        std::max(1, int32_t(type.dexterity) +
                        (infoMap != nullptr ? infoMap->SumMonsterEffectBonus(monster->id, 2, 2) : 0));
    String::Format(line, "Strength: %u\rDexterity: %u\rEndurance: %u\rIntelligence: %u\r", unsigned(strength),
                   unsigned(dexterity), unsigned(std::max(0, type.GetEndurance(infoMap, *monster))),
                   unsigned(std::max(0, type.GetIntelligence(infoMap, *monster))));
    text += line;
  }
  // The effects are read from the map by the monster's id, so without a map this part is left out
  // whatever the power.
  if (power > 50 && infoMap != nullptr) {
    std::string effects;
    infoMap->DescribeMonsterEffects(monster->id, effects);
    text += kEffectsLabel + effects;
  }
  QueueMessage(text.c_str(), 1, nullptr);
}
