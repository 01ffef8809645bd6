// The player's actions besides walking: the spellbook and potions, resting and camping, ship travel,
// the inventory, containers and piles, talking, locks and traps, weapon sets and the world map.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Core/Preferences.h"
#include "Core/Random.h"
#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaStore.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjectDoor.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSounds.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"

namespace {

// Tested against the flags of the map the player is on: this bit keeps the spellbook shut, and the
// one below it refuses a rest.
constexpr uint16_t kFlagMagicForbidden = 0x02;
constexpr uint16_t kFlagNoRest = 0x10;
// Numbers of the game states that this code switches to. OpenInventory returns its number, while
// the container, pile and talk paths hand theirs to SwitchState.
constexpr int32_t kStateInventory = 4;
constexpr int32_t kStateDialog = 2;
constexpr int32_t kStateInterior = 3;
constexpr int32_t kSkillDisarm = 19;
constexpr int32_t kDoorKind = 20;
constexpr int32_t kGateKind = 22;
constexpr uint8_t kShopDoorKind = 11;
// Property bit of a cell's centre object. Where it is set, OpenInventory makes no new pile on that
// cell, though a pile already lying there is still used.
constexpr uint32_t kCentreObjectNoPile = 0x40000;
constexpr int32_t kCategoryMagicImmunity = 17;

constexpr const char* kMagicForbidden = "Magic is forbidden on this map.";
constexpr const char* kMagicImmunity = "You have active magic immunity effect.";
constexpr const char* kParalysedCast = "While paralysed you can only cast spells on yourself.";
constexpr const char* kNoMana = "You do not have enough mana to cast this spell.";
constexpr const char* kNoPotion = "You have no potion.";
constexpr const char* kSecondPermanent =
    "You cannot drink another potion of this kind before your next level.";
constexpr const char* kNoRestHere = "You cannot rest here.";
constexpr const char* kThreatened = "You cannot rest while enemies are near.";
constexpr const char* kPoisoned = "You cannot rest while you are poisoned.";
constexpr const char* kIll = "You are too ill to rest.";
constexpr const char* kNoFood = "You need food and water to rest.";
constexpr const char* kNoFoodUndead =
    "You need food and water to rest. Only the undead can eat spoiled food, and you have none.";
constexpr const char* kNoAnswer = "Nobody answers.";
constexpr const char* kClosedAtNight = "The shop is closed for the night.";
constexpr const char* kClosedToday = "The shop is closed today.";
// The media record of the scratch NPC type that a creature talks through.
constexpr const char* kMonsterMediaRecord = "bres_monster";
constexpr const char* kSaveFailed = "The game could not be saved.";

// The flags that a lock question and a door answer with.
constexpr int32_t kAnswerCancel = 2;
// These values are separate bits, so that one number can carry a whole set of buttons: cancel,
// open and force together are 2 + 128 + 512 = 642.
constexpr int32_t kAnswerOpen = 128;
constexpr int32_t kAnswerDisarm = 256;
constexpr int32_t kAnswerForce = 512;

// The trap spells by trap kind 1..7.
constexpr const char* kTrapSpells[8] = {nullptr,
                                        "base_spellfireball",
                                        "base_spelllightningbolt",
                                        "base_spellharmundead",
                                        "base_spellplague",
                                        "base_spellwarrt",
                                        "base_spellpoisontouch",
                                        "base_spellcurse"};

// The index of a map in its world, from 1; 0 when it is not there.
int32_t MapNumber(const SDungeonWorld* world, const SDungeonMap* wanted) {
  // The match is by address, so a map that belongs to another world gives 0 even if it looks the
  // same. Counting from 1 keeps 0 free to mean "none" in entryParams.
  if (world == nullptr || wanted == nullptr) return 0;
  for (size_t i = 0; i < world->maps.size(); ++i)
    if (world->maps[i].get() == wanted) return int32_t(i + 1);
  return 0;
}

// Numbers a map entry within its map in the same way as MapNumber: the first entry is 1, and 0
// stands for a null argument or an entry that the map does not hold.
int32_t EntryNumber(const SDungeonMap* holder, const SMapEntry* entry) {
  if (holder == nullptr || entry == nullptr) return 0;
  for (size_t i = 0; i < holder->entries.size(); ++i)
    if (holder->entries[i].get() == entry) return int32_t(i + 1);
  return 0;
}

// The class alone is not enough: a type of the potion class with flag 0x10 set does not count, so
// a bag holding nothing else is told it has no potion.
bool IsPotion(const SItemEntry& entry) {
  return entry.type != nullptr && entry.type->itemClass == SItemType::kClassPotion &&
         (entry.type->flags & 0x10) == 0;
}

// The spell an item casts: the first effect of the type's list for scrolls and wands, of the entry's
// own for blank scrolls and empty wands.
const SEnchantment* CastingEffect(const SItemEntry& item) {
  if (item.type == nullptr) return nullptr;
  const SEnchantmentList* list = nullptr;
  switch (item.type->subclass) {
    case SItemType::kMagicScroll:
    case SItemType::kMagicWand:
      list = item.type->effects.get();
      break;
    case SItemType::kMagicBlankScroll:
    case SItemType::kMagicEmptyWand:
      list = item.effects.get();
      break;
    default:
      return nullptr;
  }
  // A missing list and an empty one both give null, which CastFromSpellbook takes as nothing to
  // cast and leaves without using up a turn.
  return list != nullptr && !list->Empty() ? list->First() : nullptr;
}

// One of three things is enough to make an NPC worth addressing: a conversation, a nonzero byteA
// or an interior. A conversations object whose two lists are both empty counts as no conversation.
bool HasNothingToSay(const SNpcType& npc) {
  const bool conversations = npc.conversations != nullptr &&
                             (!npc.conversations->topics.empty() || !npc.conversations->named.empty());
  return !conversations && npc.byteA == 0 && npc.interiorName == nullptr;
}

}  // namespace

// ---- Magic and potions.

void SStateGame::OpenSpellbook() {
  // The refusals come before the sound and the change of mode, so a refused opening leaves the
  // current mode and dialog as they were.
  if (IsBusy() || game == nullptr) return;
  SGameContext context(game);
  if (map != nullptr && (map->flags & kFlagMagicForbidden) != 0) {
    QueueMessage(kMagicForbidden, 1, nullptr);
    return;
  }
  // The effects are grouped by category, and a single active entry in this group is enough to
  // refuse.
  if (!context.Player().effects[kCategoryMagicImmunity].empty()) {
    QueueMessage(kMagicImmunity, 1, nullptr);
    return;
  }
  context.Sounds().Play("bsnd_bookopen", 10, false);
  // playMode and activeDialog are changed together whenever a dialog opens. The modes set here are
  // 6 for the spellbook, 7 the world map, 8 potions, 9 a lock question, 10 lockpicks, 12 the camp
  // and 16 the voyage.
  playMode = 6;
  // Entering the state attaches the book; it opens on the tab last shown.
  if (spellbookDialog.game != game) spellbookDialog.Attach(game);
  spellbookDialog.parent = this;
  // Filled on each opening, even when the attach was skipped, because the player's spells and
  // items may have changed since the last one.
  spellbookDialog.Fill();
  activeDialog = &spellbookDialog;
  buttons[kSpellbook].state &= ~SCtrl::kPressed;
}

// The tab decides the way to pay. Wands and scrolls go through the item's own effect and cost no
// mana, while the other tabs cast the chosen spell for mana. Both ways meet at the end, where a
// cast that went through costs a turn.
void SStateGame::CastFromSpellbook() {
  if (game == nullptr) return;
  SGameContext context(game);
  SPlayer& player = context.Player();
  const bool paralysed = !player.effects[SPlayer::kCategoryParalysis].empty();
  const SSpells& spells = SGameContext::Spells(*game);
  bool cast = false;
  if (spellbookDialog.tab == SDialogSpellbook::kWandTab ||
      spellbookDialog.tab == SDialogSpellbook::kScrollTab) {
    SItemEntry* item = spellbookDialog.GetChosenItem();
    const SEnchantment* effect = item != nullptr ? CastingEffect(*item) : nullptr;
    // The item leads to an effect, the effect to a name and the name to a spell. If a link is
    // missing, spell is null and the method ends with no message and no turn.
    const SSpell* spell = effect != nullptr && effect->name != nullptr ? spells.Find(effect->name) : nullptr;
    if (spell == nullptr) return;
    // Target kind 1 is the one kind open to a paralysed player. The test stands before the cast,
    // so a refusal leaves the item unused.
    if (paralysed && spell->targetKind != 1) {
      QueueMessage(kParalysedCast, 1, nullptr);
    } else {
      // A spell from an item was not paid for: cancelling what it opens gives no mana back.
      context.LastCastPaidWithMana() = 0;
      StartItemCast(item);
      cast = true;
    }
  } else {
    const SSpell* spell = spellbookDialog.GetChosenSpell();
    if (spell == nullptr) return;
    if (paralysed && spell->targetKind != 1) {
      QueueMessage(kParalysedCast, 1, nullptr);
    } else {
      // The price is asked of the spell at the moment of casting. Having exactly the cost is
      // enough: 10 mana pays for a spell of 10, and 9 does not.
      const int32_t cost = spell->GetManaCost(*game);
      if (int32_t(player.mana) < cost) {
        QueueMessage(kNoMana, 1, nullptr);
      } else {
        // Payment, practice and the paid mark all come before StartSpellCast, so whatever the cast
        // opens already finds the mana taken and knows that a cancel has something to give back.
        player.AddMana(-cost, false);
        // A school may have no skill to practise; a result of 0 or less means that, and the cast
        // goes on without practice.
        const int32_t skill = spells.GetCategorySkill(spell->school);
        if (skill > 0) player.PracticeSkill(skill);
        context.LastCastPaidWithMana() = 1;
        StartSpellCast(*spell);
        StatsAndAchievements::OnSpellCast();
        cast = true;
      }
    }
  }
  // A cast is a turn: the monsters answer it, and a minute passes.
  if (!cast) return;
  // Reached from both branches, but not after a refusal for paralysis or lack of mana, which costs
  // no time.
  PlanMonsterTurn(false, 0, 0);
  AdvanceMinute();
}

void SStateGame::OpenPotions() {
  if (IsBusy() || game == nullptr) return;
  SGameContext context(game);
  const SItemList& inventory = context.Player().inventory;
  bool found = false;
  // The loop ends at the first potion found, since the question is just whether there is something
  // to list.
  for (int32_t i = 0; i < inventory.Count() && !found; ++i) found = IsPotion(*inventory.GetEntry(i));
  if (!found) {
    QueueMessage(kNoPotion, 1, nullptr);
    return;
  }
  if (context.GetPreferences().clickSoundIsEnabled) context.Sounds().Play("bsnd_click", 8, false);
  playMode = 8;
  // Entering the state attaches the list; it opens on the category last shown.
  if (potionDialog.game != game) potionDialog.Attach(game);
  potionDialog.parent = this;
  potionDialog.Fill();
  activeDialog = &potionDialog;
  buttons[kPotion].state &= ~SCtrl::kPressed;
}

// The potion's first effect supplies the spell that is shown, while UseItemEffects works on the
// whole entry. The turn at the end passes even if nothing was chosen or the potion was refused.
void SStateGame::DrinkSelectedPotion() {
  if (game == nullptr) return;
  SGameContext context(game);
  SPlayer& player = context.Player();
  SItemEntry* potion = potionDialog.GetChosenItem();
  if (potion != nullptr && potion->type != nullptr) {
    bool refused = false;
    // Potions with a permanent increase are rationed by permanentPotions. The first one sets the
    // mark and is drunk; while the mark stands, another is refused and stays in the inventory.
    if (potion->type->FindPermanentIncrease(*potion) != nullptr) {
      if (player.permanentPotions != 0) {
        if (context.GetPreferences().clickSoundIsEnabled) context.Sounds().Play("bsnd_click", 8, false);
        QueueMessage(kSecondPermanent, 1, nullptr);
        refused = true;
      } else {
        player.permanentPotions = 1;
      }
    }
    if (!refused) {
      context.Sounds().Play("bsnd_drink", 10, false);
      const SEnchantmentList* effects = potion->GetEffects();
      const SEnchantment* first = effects != nullptr && !effects->Empty() ? effects->First() : nullptr;
      const SSpell* spell = first != nullptr && first->name != nullptr
                                ? SGameContext::Spells(*game).Find(first->name)
                                : nullptr;
      if (spell != nullptr) ShowPotionEffect(*spell);
      // The effects must be used before the entry goes. The removal hands the entry over and reset
      // destroys it, so potion, effects and first must not be touched after that.
      player.UseItemEffects(*potion);
      player.RemoveEntry(potion).reset();
    }
  }
  PlanMonsterTurn(false, 0, 0);
  AdvanceMinute();
}

// ---- Resting, camping and ship travel.

void SStateGame::TryRest() {
  // The checks form one chain, so the player hears a single reason, the earliest that applies:
  // someone poisoned with an enemy near is told about the enemy. Nothing is eaten and no time
  // passes here, as that is left to Camp.
  if (IsBusy() || game == nullptr) return;
  SPlayer& player = SGameContext(game).Player();
  if (map != nullptr && (map->flags & kFlagNoRest) != 0)
    QueueMessage(kNoRestHere, 1, nullptr);
  else if (IsEnemyNear())
    QueueMessage(kThreatened, 1, nullptr);
  else if (player.GetPoisonDamage() > 0)
    QueueMessage(kPoisoned, 1, nullptr);
  else if (player.IsSeriouslyIll())
    QueueMessage(kIll, 1, nullptr);
  else if (player.HasFoodAndWater()) {
    // The camp question; its Yes makes camp.
    SGameEvent question;
    question.kind = SGameEvent::kCampQuestion;
    question.text = "Do you want to camp here?";
    QueueEvent(question);
  } else
    QueueMessage(player.race == SPlayer::kUndeadRace ? kNoFoodUndead : kNoFood, 1, nullptr);
}

namespace {

// The automatic save before a camp or a voyage; a failed save leaves the old slot and says so.
void AutoSaveBeforeRest(SStateGame& state, SGameContext context) {
  // Nothing is written when the player has autosave off, when no game is running or when the
  // player's health is 0, so a dead character does not replace the save in slot 0.
  if (!context.GetPreferences().autosaveIsEnabled || state.gameRunning == 0) return;
  if (context.Player().health == 0) return;
  if (!context.SaveToSlot(0)) state.QueueMessage(kSaveFailed, 1, nullptr);
}

}  // namespace

// The save is made first, before the hours pass and the food is eaten, so slot 0 holds the party
// as it was before the camp. OpenShipTravel does the reverse and saves after the journey.
void SStateGame::Camp() {
  if (game == nullptr) return;
  SGameContext context(game);
  SPlayer& player = context.Player();
  AutoSaveBeforeRest(*this, context);
  playMode = 12;
  restDialog.Attach(game);
  restDialog.parent = this;
  restDialog.Open(nullptr);
  activeDialog = &restDialog;
  const bool surface = map != nullptr && map->IsSurfaceTile();
  // The rain is read before the hours advance and again afterwards, because that step can change
  // the weather. Rain at either end makes a camp on the surface wet; away from the surface it has
  // no say.
  const bool rainedBefore = rainStrength > 0;
  AdvanceHours(8);
  player.ConsumeFoodAndWater();
  // Eight hours move the monsters and the townsfolk: the window is loaded anew around the camp.
  LoadWindow();
  RebuildTownsfolk();
  const bool wet = surface && (rainedBefore || rainStrength > 0);
  restDialog.rain = wet ? 1 : 0;
  // A dry night leaves the recovery to the player's own restore methods and ends here. The rest of
  // the method deals with a wet one.
  if (!wet) {
    player.RestoreHealth(false);
    player.RestoreMana(false);
    return;
  }
  // Read after the eight hours and the meal, so that whatever those changed is part of the
  // starting values.
  const int32_t h = player.health, m = player.mana;
  // A wet night gives back half of what is missing, rounded down: with health 30 of 81, 51 are
  // missing, 25 come back and the player wakes with 55. Mana follows the same rule.
  player.SetHealth(h + (player.GetMaxHealth() - h) / 2, false);
  player.SetMana(m + (player.GetMaxMana() - m) / 2, false);
  const int32_t maximum = player.GetMaxMana();
  // The test for a maximum of 0 avoids a division by zero, and the cap keeps the gauge within its
  // length if mana exceeds the maximum. For example, 45 of 60 gives 75 percent.
  const int32_t percent = maximum > 0 ? std::min<int32_t>(100, int32_t(player.mana) * 100 / maximum) : 0;
  std::string label;
  String::Format(label, "Mana %u", unsigned(player.mana));
  SetManaGauge(percent, label);
}

void SStateGame::OpenShipTravel(const char* target, const char* text) {
  if (game == nullptr) return;
  // The voyage is made as its picture opens, and the picture only shows it: a save written while the
  // picture is up (the automatic one here, a quick save, the one on quitting) holds the party at the
  // destination with the fare paid and the hour passed, as the game goes on after it.
  AdvanceHours(1);
  UpdateSky(true);
  // The move has to come before the save below, or slot 0 would hold the party at the port of
  // departure with the hour already gone.
  MoveToMapObject(target, 0);
  AutoSaveBeforeRest(*this, SGameContext(game));
  playMode = 16;
  shipTravelDialog.Attach(game);
  shipTravelDialog.parent = this;
  // Open takes the text first and the target second, the reverse of this method's own parameters.
  // Both are plain strings, so the compiler would not notice a swap.
  shipTravelDialog.Open(text, target);
  activeDialog = &shipTravelDialog;
}

// ---- The inventory, containers and piles.

namespace {

// What every way into the inventory does first: the view captured on black, the bag sound and the
// player's cell refreshed when the inventory closes.
void PrepareInventory(SStateGame& state, SDungeonMap* cellMap, int32_t x, int32_t y) {
  // Run before the switch of state, while the game view is still there to be captured. The pixels
  // go into the state's thumbnail as 16-bit values; without a display or an engine manager that
  // step is skipped.
  SGameContext context(state.game);
  if (Display* display = context.GetDisplay(); display != nullptr)
    display->CaptureView(reinterpret_cast<uint16_t*>(state.thumbnail.data()), 0);
  context.Sounds().Play("bsnd_bagopen", 10, false);
  if (SEngineManager* engine = context.EngineManager(); engine != nullptr)
    engine->QueueCellRefresh(cellMap, x, y, -1, 1);
}

}  // namespace

// Unlike OpenContainer and OpenItemList, this does not switch the state itself. It returns the
// number of the inventory state, or 0 when there is no game, and the caller has to act on it.
int32_t SStateGame::OpenInventory() {
  if (game == nullptr) return 0;
  SMapCell* cell = GetCell(cellX, cellY);
  SItemList* pile = nullptr;
  // Forget the pile of an earlier visit first. These two fields are filled again only if a new
  // pile is made below, so a pile that was already lying here is not marked for removal.
  visitPileMap = nullptr;
  visitPileId = 0;
  if (cell != nullptr) {
    pile = FindItemList(cellX, cellY, uint8_t(cell->pileSlot));
    const SMapObject* centre = cell->GetSection3Object();
    if (pile == nullptr && (centre == nullptr || (centre->propertyBits & kCentreObjectNoPile) == 0)) {
      pile = CreateItemPileAt(cellX, cellY);
      // The inventory's close takes this pile away again when nothing was put on it.
      if (pile != nullptr) {
        visitPileMap = map;
        visitPileId = pile->id;
      }
    }
  }
  PrepareInventory(*this, GetMapAt(cellX, cellY), cellX, cellY);
  inventoryPile = pile;
  inventoryMap = map;
  inventoryContainer = nullptr;
  // The inventory's entry parameters: 1 for the player's own bag and 0 for a container or a pile,
  // then the pile's id, the container's number in its map and the number of the map. A 0 in the
  // last three means none.
  entryParams[0] = 1;
  entryParams[1] = pile != nullptr ? pile->id : 0;
  entryParams[2] = 0;
  entryParams[3] = MapNumber(world, map);
  SState::suspended = 1;
  return kStateInventory;
}

// A container without a pile id is refused before a sound is played or a field is set. If the id
// is there but its pile is not found, the inventory still opens, with a null pile and 0 as its id.
int32_t SStateGame::OpenContainer(SDungeonMap* containerMap, SMapEntry* container) {
  if (game == nullptr || containerMap == nullptr || container == nullptr || container->pileId == 0) return 0;
  SItemList* pile = containerMap->FindItemPileById(container->pileId);
  PrepareInventory(*this, GetMapAt(cellX, cellY), cellX, cellY);
  inventoryPile = pile;
  inventoryMap = containerMap;
  inventoryContainer = container;
  entryParams[0] = 0;
  entryParams[1] = pile != nullptr ? pile->id : 0;
  // The container is passed on as a number within its own map, so the map number in the next
  // parameter is needed to find it again.
  entryParams[2] = EntryNumber(containerMap, container);
  entryParams[3] = MapNumber(world, containerMap);
  SState::suspended = 1;
  SGameContext(game).SwitchState(kStateInventory);
  return 0;
}

// Used for a loose pile: no container is set, and the pile keeps the map it was given, which may
// differ from the one the player stands on. A null pile is allowed and passes as id 0.
int32_t SStateGame::OpenItemList(SDungeonMap* pileMap, SItemList* pile) {
  if (game == nullptr) return 0;
  PrepareInventory(*this, GetMapAt(cellX, cellY), cellX, cellY);
  inventoryPile = pile;
  inventoryMap = pileMap;
  inventoryContainer = nullptr;
  entryParams[0] = 0;
  entryParams[1] = pile != nullptr ? pile->id : 0;
  entryParams[2] = 0;
  entryParams[3] = MapNumber(world, pileMap);
  SState::suspended = 1;
  SGameContext(game).SwitchState(kStateInventory);
  return 0;
}

// Looks for an existing pile under the player and, unlike OpenInventory, does not create one.
// False means that nothing was opened, so the caller can try something else.
bool SStateGame::OpenItemPileHere() {
  SMapCell* cell = GetCell(cellX, cellY);
  SItemList* pile = cell != nullptr ? FindItemList(cellX, cellY, uint8_t(cell->pileSlot)) : nullptr;
  if (pile == nullptr) return false;
  OpenItemList(map, pile);
  return true;
}

// Does the same for a chosen cell. OpenItemList has refreshed only the player's cell, so the cell
// of the pile gets a refresh of its own here.
bool SStateGame::OpenItemPileAt(SDungeonMap* pileMap, int32_t x, int32_t y) {
  SMapCell* cell = GetCell(x, y);
  SItemList* pile = cell != nullptr ? FindItemList(x, y, uint8_t(cell->pileSlot)) : nullptr;
  if (pile == nullptr) return false;
  OpenItemList(pileMap, pile);
  if (game != nullptr)
    if (SEngineManager* engine = SGameContext(game).EngineManager(); engine != nullptr)
      engine->QueueCellRefresh(pileMap, x, y, -1, 1);
  return true;
}

// ---- Talking.

void SStateGame::QueueTalkToNpc(const char* npcName) {
  ReleaseHeldInput();
  // Recorded before the NPC is looked up, so the name is kept even when nobody answers; a null
  // name is stored as an empty string.
  pendingTalk = npcName != nullptr ? npcName : "";
  const SNpcType* npc =
      game != nullptr && npcName != nullptr ? SGameContext(game).NpcTypes().Find(npcName) : nullptr;
  // Stricter than HasNothingToSay: here an NPC needs a topic or a named conversation, and an
  // interior or byteA alone does not help.
  const bool conversations = npc != nullptr && npc->conversations != nullptr &&
                             (!npc->conversations->topics.empty() || !npc->conversations->named.empty());
  if (!conversations) {
    QueueMessage(kNoAnswer, 0, nullptr);
    return;
  }
  SGameEvent event;
  event.kind = SGameEvent::kTalk;
  // The name cannot be null at this point, because a null name finds no NPC and has left the
  // method above.
  event.target = npcName;
  QueueEvent(event);
}

// Starts the talk without asking whether the NPC has something to say. The engine gets its dialog
// context first, and no map entry is involved, so the entry parameter will be 0.
void SStateGame::StartConversation(const char* npcName) {
  if (game == nullptr || npcName == nullptr) return;
  SGameContext context(game);
  SNpcType* npc = context.NpcTypes().Find(npcName);
  if (npc == nullptr) return;
  if (SEngineManager* engine = context.EngineManager(); engine != nullptr) engine->SetDialogContext(npc);
  StartTalk(map, npc, nullptr);
}

int32_t SStateGame::StartTalk(SDungeonMap* where, SNpcType* npc, SMapEntry* entry) {
  if (game == nullptr || npc == nullptr) return 0;
  SGameContext context(game);
  // The conversation states take the NPC type by its number in the table.
  const SNpcTypes& types = context.NpcTypes();
  // The table is searched by address and -1 means not found. The scratch type is recognised
  // separately and gets its reserved number, which the next test lets through even if it is
  // negative.
  int32_t number = -1;
  for (int32_t i = 0; i < types.records.Size(); ++i)
    if (types.records[i] == npc) number = i;
  if (npc == scratchNpc.get()) number = kScratchNpcNumber;
  if (number < 0 && number != kScratchNpcNumber) {
    QueueMessage(kNoAnswer, 1, nullptr);
    return 0;
  }
  // The partner, entry and map are kept as plain pointers beside the numbers in entryParams, so
  // they must stay alive for as long as the talk uses them.
  talkPartner = npc;
  talkEntry = entry;
  talkMap = where;
  entryParams[0] = 0;
  entryParams[1] = number;
  entryParams[2] = EntryNumber(where, entry);
  entryParams[3] = MapNumber(world, where);
  SState::suspended = 1;
  // An NPC with an interior is met in the interior state, and one without goes straight to the
  // dialog.
  context.SwitchState(npc->interiorName != nullptr ? kStateInterior : kStateDialog);
  return 0;
}

int32_t SStateGame::TalkToNpcObject(SDungeonMap* where, SMapEntry* entry, SMapObject* object,
                                    bool& noAnswer) {
  if (game == nullptr) return 0;
  SGameContext context(game);
  const char* name = entry != nullptr && entry->names != nullptr ? entry->names->name : nullptr;
  SNpcType* npc = name != nullptr ? context.NpcTypes().Find(name) : nullptr;
  // A shop door sounds its own closed door.
  const bool silent = object != nullptr && object->kind == kShopDoorKind;
  // Assume failure until the checks are passed, so that each early return below reports it. It
  // turns false just before the talk starts, and the return value of 0 says nothing either way.
  noAnswer = true;
  if (npc == nullptr || HasNothingToSay(*npc)) {
    QueueMessage(kNoAnswer, 1, silent ? "" : nullptr);
    return 0;
  }
  // Opening hours concern NPCs with an interior. In byteB, bit 1 opens by day and bit 2 by night:
  // a value of 1 is shut at night, 2 is shut by day, 3 is open at both times and 0 at neither.
  if (npc->interiorName != nullptr) {
    if (IsNight() && (npc->byteB & 2) == 0) {
      QueueMessage(kClosedAtNight, 1, nullptr);
      return 0;
    }
    if (!IsNight() && (npc->byteB & 1) == 0) {
      QueueMessage(kClosedToday, 1, nullptr);
      return 0;
    }
  }
  int32_t x = 0, y = 0, side = -1, layer = 1;
  // Fills in the position, side and layer that the engine context needs; the values above are what
  // remains if the search sets nothing.
  LocateMapObject(where, entry, x, y, side, layer);
  if (SEngineManager* engine = context.EngineManager(); engine != nullptr)
    engine->SetObjectContext(32, entry, where, GetCell(x, y), object, x, y, side, layer,
                             SEngineManager::kContextConversation);
  noAnswer = false;
  return StartTalk(where, npc, entry);
}

int32_t SStateGame::TalkToMonster(SDungeonMap& where, SMapEntry* entry, SMonster& monster) {
  if (game == nullptr || monster.type == nullptr) return 0;
  SGameContext context(game);
  const SMonsterType& type = *monster.type;
  SNpcType* npc = type.npcName != nullptr ? context.NpcTypes().Find(type.npcName) : nullptr;
  SEngineManager* engine = context.EngineManager();
  // An NPC named by the monster's type comes first. If it has nothing to say the talk ends there,
  // without falling back on the conversation named after the type.
  if (npc != nullptr) {
    if (HasNothingToSay(*npc)) {
      QueueMessage(kNoAnswer, 1, nullptr);
      return 0;
    }
    if (engine != nullptr)
      engine->SetMonsterContext(32, entry, &where, &monster, SEngineManager::kContextConversation);
    return StartTalk(&where, npc, entry);
  }
  // A monster without an NPC of its own talks through the conversation named after its type, as the
  // scratch NPC type.
  SNpcConversation* conversation = context.NpcConversations().Find(type.name.name);
  if (conversation == nullptr) {
    QueueMessage(kNoAnswer, 1, nullptr);
    return 0;
  }
  // One scratch type serves all such monsters, so both lists are emptied before the new
  // conversation goes in; otherwise the creature would also offer what the last one had to say.
  SNpcType& scratch = *ScratchNpcType();
  scratch.displayName = type.displayName;
  scratch.conversations->named.clear();
  scratch.conversations->topics.clear();
  scratch.conversations->named.push_back(conversation);
  scratch.mediaRecord = context.Media().FindImage(kMonsterMediaRecord);
  if (engine != nullptr)
    engine->SetMonsterContext(32, entry, &where, &monster, SEngineManager::kContextConversation);
  return StartTalk(&where, &scratch, entry);
}

// Made on first use and then kept, so its address stays the same and StartTalk can recognise it.
// The game is set again on each call, since the object may outlive the game it was made for.
SNpcType* SStateGame::ScratchNpcType() {
  if (scratchNpc == nullptr) {
    scratchNpc = std::make_unique<SNpcType>();
    // The list refers to the world's conversations and owns none of them.
    scratchNpc->conversations = std::make_unique<SNpcConversations>(false);
  }
  scratchNpc->game = game;
  scratchNpc->conversations->SetGame(game);
  return scratchNpc.get();
}

// ---- Locks and traps.

void SStateGame::QueueLockQuestion(const char* text, SDungeonMap*, SMapEntry* entry, SMapCell*,
                                   SMapObject* object, bool offerDisarm, bool offerForce, bool offerOpen) {
  // The question waits behind what was queued before it.
  SGameEvent event;
  // The text is copied, but the entry and the object are kept as pointers and must still exist
  // when the event is processed. The map and cell arguments are not used.
  event.kind = SGameEvent::kLockQuestion;
  event.text = text != nullptr ? text : "";
  event.entry = entry;
  event.object = object;
  event.offerDisarm = offerDisarm ? 1 : 0;
  event.offerForce = offerForce ? 1 : 0;
  event.offerOpen = offerOpen ? 1 : 0;
  events.push_back(std::move(event));
}

void SStateGame::AskLockQuestion(const char* text, SMapEntry* entry, SMapObject* object, SMapObjectDoor* door,
                                 bool offerDisarm, bool offerForce, bool offerOpen) {
  // Cancel is part of the set whatever is offered. With disarm and force as well, the value is 2 +
  // 256 + 512 = 770.
  int32_t buttons = kAnswerCancel;
  if (offerOpen) buttons |= kAnswerOpen;
  if (offerDisarm) buttons |= kAnswerDisarm;
  if (offerForce) buttons |= kAnswerForce;
  QueueMessage(text, buttons, "");
  ProcessEvent(true);
  // Remembered for the answer: OpenLock, TryDisarm and OpenLockpick take no arguments and work on
  // these fields. Without an object the kind is 0, which OpenLock ignores.
  lockEntry = entry;
  lockObject = object;
  lockDoor = door;
  lockKind = object != nullptr ? object->kind : 0;
  // The answer comes back only from a box that is showing.
  if (activeDialog != nullptr) playMode = 9;
}

void SStateGame::OpenLock() {
  if (lockKind != kDoorKind) return;
  // The trap goes off before the door moves. After a successful disarm its level is 0, so the same
  // call passes without effect.
  FireTrap(lockEntry, lockObject);
  if (lockDoor != nullptr && lockEntry != nullptr) lockDoor->StartOpening(lockEntry, GetMapX(), GetMapY());
}

void SStateGame::TryDisarm() {
  if (game == nullptr || lockEntry == nullptr) return;
  SGameContext context(game);
  SPlayer& player = context.Player();
  // The trap level sits in bits 10 to 13 of the entry's state, so it runs from 0 to 15 and the
  // difficulty from 0 to 150 in steps of 10.
  const int32_t difficulty = ((lockEntry->state >> 10) & 15) * 10;
  // The skill with its fortify effects, as the player's rules count them.
  const int32_t skill = player.GetSkillValue(kSkillDisarm);
  Random* draw = random != nullptr ? random : context.GetRandom();
  // Nine tenths of the skill are certain and the draw, bounded by a fifth of it, adds the luck.
  // Skill 50 gives 45 plus the draw: a level 4 trap (40) yields without luck, while level 5 (50)
  // needs a draw above 5. With no generator the draw counts as 0.
  const int32_t roll = (draw != nullptr ? draw->Next(skill / 5) : 0) + skill * 9 / 10;
  // A roll equal to the difficulty is a failure.
  if (roll > difficulty) {
    std::string text;
    const char* word = lockKind == kDoorKind || lockKind == kGateKind ? "porte" : "serrure";
    String::Format(text, "Vous avez d$sarm$ la %s.", word);
    AppendToLastMessage(text.c_str(), 1);
    context.Sounds().Play("bsnd_lockdisarmok", 10, false);
    // Clears the four level bits and keeps the rest: 0x1405, a level 5 trap, becomes 0x0005.
    // FireTrap reads the same bits and finds nothing to fire from then on.
    lockEntry->state = uint16_t(lockEntry->state & ~(15u << 10));
  } else {
    context.Sounds().Play("bsnd_lockdisarmtry", 10, false);
    // A failed attempt sets the trap off but leaves its level in place, so it can go off again.
    FireTrap(lockEntry, lockObject);
  }
  // Success and failure both count as practice, up to the limit.
  if (player.practice[kSkillDisarm] < SPlayer::kPracticeLimit) ++player.practice[kSkillDisarm];
}

void SStateGame::OpenLockpick() {
  if (game == nullptr) return;
  playMode = 10;
  lockpickDialog.Attach(game);
  lockpickDialog.parent = this;
  // The entry was stored by AskLockQuestion. It is set before the layout and the list, so that the
  // dialog already knows its lock when it works out what to show.
  lockpickDialog.door = lockEntry;
  lockpickDialog.Layout();
  activeDialog = &lockpickDialog;
  // Drop the choice from an earlier lock before the list is filled; the selected pick and the
  // chance are shown last, once the new list is there.
  lockpickDialog.selection = -1;
  lockpickDialog.FillLockpickList();
  lockpickDialog.ShowSelectedLockpick();
  lockpickDialog.ShowChance();
}

// A trap without a level does nothing: a locked door without a trap is forced with the same call.
// A trap level on an object that names no trap is broken world data.
void SStateGame::FireTrap(SMapEntry* entry, const SMapObject* object) {
  if (game == nullptr || entry == nullptr || object == nullptr) return;
  const int32_t level = (entry->state >> 10) & 15;
  // Three bits give 0 to 7, which fits the eight slots of kTrapSpells. Object flags of 0x20 give
  // kind 2, the lightning bolt.
  const int32_t kind = (object->flags >> 4) & 7;
  // This test must stay ahead of the one for kind 0: an object without a trap may well have kind
  // 0, and it would otherwise end in the fatal error.
  if (level == 0) return;
  if (kind == 0) {
    const SDungeonWorld* current = SGameContext(game).CurrentWorld();
    // The world id holds at most four characters and may fill its field with no terminating zero,
    // so the length is bounded.
    const std::string world = current != nullptr ? std::string(current->id, strnlen(current->id, 4)) : "";
    const char* name = object->GetName() != nullptr ? object->GetName() : "";
    FATAL_ERROR_DETAIL("States/SStateGame", 3783,
                       "The trap of the map object \"%s\" has no kind in the world \"%s\"", name,
                       world.c_str());
  }
  // Slot 0 of the table is null, so kind 0 has to be caught above.
  const SSpell* spell = SGameContext::Spells(*game).Find(kTrapSpells[kind]);
  if (spell == nullptr) return;
  // The lightning bolt gets half the strength of the other traps: at level 6 it strikes with 30, a
  // fireball with 60.
  ShowSpellEffect(*spell, kind == 2 ? level * 5 : level * 10);
}

// ---- Weapon sets and the world map.

void SStateGame::SwitchWeapons() {
  if (game == nullptr) return;
  SGameContext context(game);
  context.Sounds().Play("bsnd_wear", 10, false);
  // The sets are swapped first, and the hand sprites and buttons are updated afterwards so that
  // they show the new weapons.
  context.Player().SwapWeaponSet();
  UpdateHandSprites();
  UpdateWeaponSetButtons();
}

void SStateGame::OpenGameMap() {
  // The map stays shut during a step, a bump or a turn and while actions are pending, so it does
  // not open over a half-finished move.
  if (game == nullptr || stepping || bumping || turning || pendingActions != 0) return;
  playMode = 7;
  gameMapDialog.Attach(game);
  gameMapDialog.parent = this;
  gameMapDialog.Open();
  activeDialog = &gameMapDialog;
  SGameContext(game).Sounds().Play("bsnd_letteropenclose", 10, false);
}
