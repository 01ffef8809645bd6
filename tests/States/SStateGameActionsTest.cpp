// The player's actions on the sample game: their refusals in order, casting from the spellbook,
// potions, camping, the inventory, shop hours, disarming and traps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/GameKey.h"
#include "Controls/SMessageBox.h"
#include "Core/Preferences.h"
#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMapCell.h"
#include "Game/SMapEntry.h"
#include "Game/SMarkSlot.h"
#include "Game/SMediaObject.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversation.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSpells.h"
#include "States/SStateDialog.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/FatalHook.h"
#include "support/SampleGameTest.h"

namespace {

class Actions : public OrvaneTest::SampleGameTest {
 protected:
  // The first room of the level below the village, facing north.
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 2, 3);
    return s;
  }
  void AddEffect(int category) {
    auto effect = std::make_unique<SPlayerEffect>();
    effect->category = uint8_t(category);
    game().player.effects[category].push_back(std::move(effect));
  }
  // The casts the statistics counted.
  int32_t SpellsCast() const { return stats->stats[StatsAndAchievements::kSpellCastCount]; }
  // The last queued message, or "" without one.
  std::string LastText(const SStateGame& s) { return s.events.empty() ? "" : s.events.back().text; }
  // Frames of 10 ms until the first-person actions are over; whether the portrait showed a picture.
  bool RunActions(SStateGame& s) {
    // The book closes before the hands rise.
    s.activeDialog = nullptr;
    s.playMode = 1;
    bool portrait = false;
    for (int i = 0; i < 600 && !s.fpsActions.empty(); ++i) {
      Frame(10);
      portrait = portrait || s.portrait.overlay != nullptr;
    }
    return portrait;
  }
  // Opens the book on the healing page with its first spell chosen.
  const SSpell* ChooseHealing(SStateGame& s) {
    s.OpenSpellbook();
    s.spellbookDialog.tab = 1;
    s.spellbookDialog.Fill();
    return s.spellbookDialog.GetChosenSpell();
  }
};

TEST_F(Actions, TheSpellbookRefusesOnAMagicFreeMapAndUnderMagicImmunity) {
  SStateGame& s = Start();
  s.map->flags |= 0x02;
  s.OpenSpellbook();
  EXPECT_EQ(LastText(s), "Magic is forbidden on this map.");
  EXPECT_EQ(s.activeDialog, nullptr);
  s.map->flags &= ~0x02;
  s.events.clear();
  AddEffect(17);
  s.OpenSpellbook();
  EXPECT_EQ(LastText(s), "You have active magic immunity effect.");
  EXPECT_EQ(s.activeDialog, nullptr);
  game().player.effects[17].clear();
  s.events.clear();
  s.OpenSpellbook();
  EXPECT_EQ(s.activeDialog, &s.spellbookDialog);
  EXPECT_EQ(s.playMode, 6);
  EXPECT_TRUE(s.events.empty());
}

TEST_F(Actions, HealingFromTheSpellbookCostsItsManaOnlyWhenPaid) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  const SSpell* spell = ChooseHealing(s);
  ASSERT_NE(spell, nullptr) << "the new character knows a healing spell";
  const int32_t cost = spell->GetManaCost(game());
  ASSERT_GT(cost, 0);
  player.mana = uint16_t(cost - 1);
  player.health = 5;
  const uint32_t minutes = s.gameMinutes;
  s.CastFromSpellbook();
  EXPECT_EQ(LastText(s), "You do not have enough mana to cast this spell.");
  EXPECT_EQ(player.mana, cost - 1) << "no mana taken";
  EXPECT_EQ(player.health, 5);
  EXPECT_EQ(SpellsCast(), 0);

  s.events.clear();
  player.mana = uint16_t(cost + 3);
  s.CastFromSpellbook();
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(player.mana, 3);
  EXPECT_EQ(player.health, 5) << "the hands rise first";
  EXPECT_TRUE(RunActions(s)) << "the spell's picture over the portrait";
  EXPECT_GT(player.health, 5) << "the spell healed";
  EXPECT_EQ(SpellsCast(), 1);
  EXPECT_EQ(s.gameMinutes, minutes + 1) << "only the cast takes a minute";
}

TEST_F(Actions, WhileParalysedOnlySpellsOnOneselfAreCast) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  player.AddSpell("base_spellfirebolt", false);
  AddEffect(SPlayer::kCategoryParalysis);
  player.mana = 100;
  s.OpenSpellbook();
  s.spellbookDialog.tab = 3;
  s.spellbookDialog.Fill();
  const SSpell* bolt = s.spellbookDialog.GetChosenSpell();
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(bolt->targetKind, 1);
  s.CastFromSpellbook();
  EXPECT_EQ(LastText(s), "While paralysed you can only cast spells on yourself.");
  EXPECT_EQ(player.mana, 100);
  EXPECT_EQ(SpellsCast(), 0);
  s.events.clear();
  s.spellbookDialog.tab = 1;
  s.spellbookDialog.Fill();
  s.CastFromSpellbook();
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(SpellsCast(), 1) << "healing is cast on oneself";
}

TEST_F(Actions, ASecondPermanentPotionWaitsForTheNextLevel) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  // The two elixirs of might the cyclops' cave holds.
  SItemType* elixir = game().FindItemType("base_permstrength");
  ASSERT_NE(elixir, nullptr);
  for (int i = player.inventory.Count() - 1; i >= 0; --i) {
    SItemEntry* entry = player.inventory.GetEntry(i);
    if (entry->type != nullptr && entry->type->itemClass == SItemType::kClassPotion)
      player.RemoveEntry(entry).reset();
  }
  player.AddItems(elixir, 2);
  const uint16_t strength = player.attributes[1];

  auto drinkFirst = [&] {
    Settle(s);  // the monsters' answer to the last drink
    s.events.clear();
    s.activeDialog = nullptr;
    s.playMode = 1;
    ASSERT_TRUE(ChooseFirstPotion(s));
    s.DrinkSelectedPotion();
  };
  const int count = player.inventory.Count();
  drinkFirst();
  EXPECT_EQ(player.inventory.Count(), count - 1);
  EXPECT_EQ(player.permanentPotions, 1);
  EXPECT_EQ(player.attributes[1], strength + 1) << "strength, for good";
  drinkFirst();
  EXPECT_EQ(player.inventory.Count(), count - 1) << "refused, still carried";
  EXPECT_EQ(player.attributes[1], strength + 1);
  EXPECT_EQ(LastText(s), "You cannot drink another potion of this kind before your next level.");
  player.permanentPotions = 0;  // what a level up does
  drinkFirst();
  EXPECT_EQ(player.inventory.Count(), count - 2);
}

// A cast from the book and a drink are turns: the monsters near plan their answer, as after a step.
TEST_F(Actions, ACastOrADrinkLetsTheMonstersPlan) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  for (bool drink : {false, true}) {
    SCOPED_TRACE(drink ? "a drink" : "a cast");
    Settle(s);
    ASSERT_NE(PlaceNewMonster(s, "base_rat", s.cellX + 2, s.cellY), nullptr);
    ASSERT_TRUE(s.activeMonsterList.empty());
    ASSERT_FALSE(s.monsterTurnPending);
    if (drink) {
      // What the turn leaves behind may still name the potion's type after this block: it outlives the test.
      static SItemType potion;
      potion.itemClass = SItemType::kClassPotion;
      potion.subclass = 1;
      player.AddItems(&potion, 1);
      ASSERT_TRUE(ChooseFirstPotion(s));
      s.activeDialog = nullptr;
      s.playMode = 1;
      s.DrinkSelectedPotion();
    } else {
      ASSERT_NE(ChooseHealing(s), nullptr);
      player.mana = 100;
      s.activeDialog = nullptr;
      s.playMode = 1;
      s.CastFromSpellbook();
    }
    EXPECT_TRUE(!s.activeMonsterList.empty() || s.monsterTurnPending) << "the rat answers";
    RunActions(s);
    Settle(s);
  }
}

TEST_F(Actions, WithoutPotionsTheListDoesNotOpen) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  for (int i = player.inventory.Count() - 1; i >= 0; --i) {
    SItemEntry* entry = player.inventory.GetEntry(i);
    if (entry->type != nullptr && entry->type->itemClass == SItemType::kClassPotion)
      player.RemoveEntry(entry).reset();
  }
  s.OpenPotions();
  EXPECT_EQ(LastText(s), "You have no potion.");
  EXPECT_EQ(s.activeDialog, nullptr);
}

TEST_F(Actions, TheBookAndThePotionsOpenWhereTheyWereLeft) {
  SStateGame& s = Start();
  s.OpenSpellbook();
  s.spellbookDialog.tab = 3;
  s.activeDialog = nullptr;
  s.playMode = 1;
  s.OpenSpellbook();
  EXPECT_EQ(s.spellbookDialog.tab, 3) << "the tab last shown";
  s.activeDialog = nullptr;
  s.playMode = 1;
  s.OpenPotions();
  ASSERT_EQ(s.activeDialog, &s.potionDialog);
  s.potionDialog.tab = 4;
  s.activeDialog = nullptr;
  s.playMode = 1;
  s.OpenPotions();
  EXPECT_EQ(s.potionDialog.tab, 4) << "the category last shown";
  // Entering the exploration state again starts both on their first page.
  s.activeDialog = nullptr;
  s.Enter(0, 0, 0, 0);
  EXPECT_EQ(s.spellbookDialog.tab, 1);
  EXPECT_EQ(s.potionDialog.tab, 1);
}

TEST_F(Actions, RecallNeedsASlotWithAWorld) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  player.marks.clear();
  auto slot = std::make_unique<SMarkSlot>();
  slot->mapName = "base_d1";  // a map without its world is no mark
  player.marks.push_back(std::move(slot));
  s.OpenRecall();
  EXPECT_EQ(LastText(s), "Vous n'avez m$moris$ aucun endroit avec le sort de marque.");
  EXPECT_EQ(s.activeDialog, nullptr);
  s.events.clear();
  player.marks[0]->worldId = "base";
  s.OpenRecall();
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.activeDialog, &s.markRecallDialog);
}

TEST_F(Actions, RestingRefusalsComeInOrder) {
  struct Case {
    const char* what;
    bool noRestFlag, threat, poisoned;
    const char* message;
  };
  const Case cases[] = {
      {"the map forbids it", true, true, true, "You cannot rest here."},
      {"the threat before poison", false, true, true, "You cannot rest while enemies are near."},
      {"poison", false, false, true, "You cannot rest while you are poisoned."},
  };
  SStateGame& s = Start();
  const uint16_t flags = s.map->flags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.events.clear();
    game().player.effects[SPlayer::kCategoryPoison].clear();
    s.map->flags = c.noRestFlag ? uint16_t(flags | 0x10) : uint16_t(flags & ~0x10);
    // At the foot of the stairs the wolf waits six cells north behind its door; the first room is
    // out of its reach.
    GoTo("base_d1", c.threat ? 19 : 2, c.threat ? 8 : 3);
    ASSERT_EQ(s.threatCounter, 0) << "no creature stands next to the player";
    if (c.poisoned) {
      auto poison = std::make_unique<SPlayerEffect>();
      poison->category = SPlayer::kCategoryPoison;
      poison->value = 5;
      game().player.effects[SPlayer::kCategoryPoison].push_back(std::move(poison));
    }
    s.TryRest();
    EXPECT_EQ(LastText(s), c.message);
  }
}

TEST_F(Actions, CampingInTheRainOnTheSurfaceRestoresHalfOfWhatIsMissing) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16);
  SPlayer& player = game().player;
  const int32_t maxHealth = player.GetMaxHealth();
  const int32_t maxMana = player.GetMaxMana();
  player.SetHealth(10, false);
  player.SetMana(0, false);
  s.rainStrength = 500;
  s.Camp();
  EXPECT_EQ(s.playMode, 12);
  EXPECT_EQ(s.activeDialog, &s.restDialog);
  EXPECT_EQ(s.restDialog.rain, 1);
  EXPECT_EQ(player.health, 10 + (maxHealth - 10) / 2);
  EXPECT_EQ(player.mana, maxMana / 2);

  s.activeDialog = nullptr;
  s.playMode = 1;
  GoTo("base_d1", 2, 3);  // under a dungeon roof
  s.rainStrength = 0;
  player.SetHealth(10, false);
  player.SetMana(0, false);
  s.Camp();
  EXPECT_EQ(s.restDialog.rain, 0);
  EXPECT_EQ(player.health, player.GetMaxHealth());
  EXPECT_EQ(player.mana, player.GetMaxMana());
}

// Eight hours of camping load the window anew: a creature that came near while the player slept
// stands in its cell.
TEST_F(Actions, CampingLoadsTheWindowAnew) {
  SStateGame& s = Start();
  const SMonsterType* type = game().monsterTypes.FindType("base_wolf");
  ASSERT_NE(type, nullptr);
  const int32_t x = s.cellX + 2, y = s.cellY;
  ASSERT_EQ(s.GetCell(x, y)->occupantSlots, 0u);
  SMonster* wolf = s.map->SpawnMonster(type, s.WindowToMapX(x, y), s.WindowToMapY(x, y));
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(s.GetCell(x, y)->occupantSlots, 0u) << "not in the window yet";
  s.Camp();
  EXPECT_NE(s.GetCell(x, y)->occupantSlots, 0u);
  s.activeDialog = nullptr;
  s.playMode = 1;
}

TEST_F(Actions, YesToTheCampQuestionMakesCampAndNoLeavesThePlayerAwake) {
  SStateGame& s = Start();
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    s.events.clear();
    s.activeDialog = nullptr;
    s.playMode = 1;
    // The rest key with food and water in the pack and nobody near asks first.
    if (!game().player.HasFoodAndWater()) game().player.CreateFood();
    ASSERT_TRUE(game().player.HasFoodAndWater());
    s.TryRest();
    ASSERT_EQ(s.events.size(), 1u);
    s.ProcessEvent(false);
    ASSERT_EQ(s.activeDialog, &s.messageBox);
    const uint32_t minutes = s.gameMinutes;
    EXPECT_EQ(s.RouteDialogResult(yes ? SMessageBox::kYes : SMessageBox::kNo), 0);
    EXPECT_EQ(s.playMode, yes ? 12 : 1);
    EXPECT_EQ(s.activeDialog, yes ? static_cast<SWindow*>(&s.restDialog) : nullptr);
    EXPECT_EQ(s.gameMinutes, minutes + (yes ? 8 * 60 : 0));
  }
}

TEST_F(Actions, TheInventoryMakesNoFloorPileUnderAnObjectThatForbidsIt) {
  SStateGame& s = Start();
  SMapCell* cell = s.GetCell(s.cellX, s.cellY);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(s.FindItemList(s.cellX, s.cellY, uint8_t(cell->pileSlot)), nullptr) << "the start cell is bare";
  SMapObjects& table = *SGame::mapObjectTable;
  ASSERT_GT(table.objects.Size(), 0);
  SMapObject& shelf = *table.objects[0];
  const uint32_t bits = shelf.propertyBits;
  const SMapCell saved = *cell;
  shelf.propertyBits = bits | 0x40000;
  cell->section3Object = 0;
  cell->section3Entry = 0;
  EXPECT_EQ(s.OpenInventory(), 4);
  EXPECT_EQ(s.inventoryPile, nullptr) << "no floor pile under the object";
  EXPECT_EQ(s.entryParams[1], 0);
  shelf.propertyBits = bits;
  *cell = saved;
  EXPECT_EQ(s.OpenInventory(), 4);
  EXPECT_EQ(s.entryParams[0], 1);
  EXPECT_NE(s.inventoryPile, nullptr) << "a bare cell gets an empty floor pile";
  EXPECT_EQ(s.entryParams[1], s.inventoryPile->id);
}

// A creature without an NPC of its own talks through the conversation named after its type, as the
// state's scratch NPC; one without such a conversation does not answer.
TEST_F(Actions, AMonsterWithoutAnNpcTalksThroughItsOwnConversation) {
  SStateGame& s = StartExploring();
  SGame& g = game();
  g.currentState = &s;
  GoTo("base_yewcrypt", 2, 4, 1);
  SMonster* rat = g.currentWorld->FindMap("base_yewcrypt")->FindMonsterById(2);
  ASSERT_NE(rat, nullptr);
  ASSERT_STREQ(rat->type->name.name, "base_oldrat");
  s.OnKeyDown(kKeyUse);
  ASSERT_EQ(g.currentState, static_cast<SState*>(g.stateDialog.get()));
  ASSERT_NE(s.scratchNpc, nullptr);
  EXPECT_EQ(g.stateDialog->npcType, s.scratchNpc.get());
  EXPECT_STREQ(s.scratchNpc->displayName, "Old Grey");
  ASSERT_EQ(s.scratchNpc->conversations->named.size(), 1u);
  EXPECT_STREQ(s.scratchNpc->conversations->named[0]->name.name, "base_oldrat");
  ASSERT_NE(s.scratchNpc->mediaRecord, nullptr);
  EXPECT_STREQ(s.scratchNpc->mediaRecord->name, "bres_monster");
  ASSERT_NE(g.stateDialog->currentConversation, nullptr);
  EXPECT_EQ(g.stateDialog->currentConversation, s.scratchNpc->conversations->named[0]);
  EXPECT_EQ(SGameContext(&g).EngineManager()->contextMonster, rat);
  // Farewell: the exploration comes back and the scratch NPC's list is emptied.
  g.SwitchState(SGameContext::kStateBack);
  EXPECT_EQ(g.currentState, static_cast<SState*>(&s));
  EXPECT_TRUE(s.scratchNpc->conversations->named.empty());

  // The plain rat of the first room has no conversation of its name.
  SMonster* plain = PlaceNewMonster(s, "base_rat", 3, 3);
  ASSERT_NE(plain, nullptr);
  s.events.clear();
  s.TalkToMonster(*s.map, nullptr, *plain);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].kind, SGameEvent::kMessage);
  EXPECT_EQ(g.currentState, static_cast<SState*>(&s));
}

TEST_F(Actions, AContainerWithoutAPileDoesNothing) {
  SStateGame& s = Start();
  SMapEntry chest;
  chest.pileId = 0;
  const SState* before = game().currentState;
  EXPECT_EQ(s.OpenContainer(s.map, &chest), 0);
  EXPECT_EQ(game().currentState, before);
  EXPECT_EQ(s.inventoryContainer, nullptr);
}

TEST_F(Actions, AShopOpenByDayOnlyKeepsItsHours) {
  SStateGame& s = Start();
  SNpcTypes& types = game().npcTypes;
  SNpcType* keeper = nullptr;
  for (int i = 0; i < types.records.Size() && keeper == nullptr; ++i)
    if (types.records[i]->interiorName != nullptr) keeper = types.records[i];
  ASSERT_NE(keeper, nullptr) << "the sample world has a shop";
  keeper->byteB = 1;
  SMapEntry door;
  door.names = std::make_unique<SMapEntryNames>();
  door.names->name = keeper->name.name;
  bool silent = false;
  const SState* before = game().currentState;
  s.gameMinutes = 23 * 60;
  EXPECT_EQ(s.TalkToNpcObject(s.map, &door, nullptr, silent), 0);
  EXPECT_EQ(LastText(s), "The shop is closed for the night.");
  EXPECT_TRUE(silent) << "no answer";
  EXPECT_EQ(game().currentState, before);
  s.events.clear();
  s.gameMinutes = 10 * 60;
  s.TalkToNpcObject(s.map, &door, nullptr, silent);
  EXPECT_TRUE(s.events.empty());
  EXPECT_FALSE(silent);
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateDialogInterior.get()))
      << "the shop's interior opened";
  EXPECT_EQ(s.talkPartner, keeper);
}

TEST_F(Actions, DisarmingWithSkillThirtyAgainstLevelThreeNeedsAFourOrFive) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  player.skills[19] = 30;
  player.effects[SPlayer::kCategorySkill].clear();
  ASSERT_EQ(player.GetSkillValue(19), 30);
  SMapObject trapped;
  trapped.kind = 20;
  trapped.flags = 7 << 4;  // a curse: a failure fires it and harms nothing that is counted here
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    Random roll, expected;
    roll.SeedWith(seed);
    expected.SeedWith(seed);
    const bool succeeds = expected.Next(6) >= 4;
    SMapEntry lock;
    lock.state = uint16_t(3 << 10 | 5);
    s.random = &roll;
    s.events.clear();
    s.lockEntry = &lock;
    s.lockObject = &trapped;
    s.lockKind = 20;
    s.TryDisarm();
    EXPECT_EQ(lock.state == 5, succeeds) << "success clears only the trap level";
    EXPECT_EQ(!s.events.empty() && s.events.back().text == "Vous avez d$sarm$ la porte.", succeeds);
  }
  s.random = nullptr;
  EXPECT_EQ(player.practice[19], 24);
}

// A trap without a level does nothing (a plain locked door is forced through the same call); a
// level on an object that names no trap kind is broken data.
TEST_F(Actions, ATrapWithoutLevelDoesNothingAndOneWithoutKindIsFatal) {
  SStateGame& s = Start();
  SPlayer& player = game().player;
  const uint16_t health = player.health;
  SMapObject door;
  door.kind = 20;
  SMapEntry entry;
  entry.state = 0;
  door.flags = 1 << 4;  // a fire trap with no level left
  s.FireTrap(&entry, &door);
  door.flags = 0;  // no trap at all
  s.FireTrap(&entry, &door);
  EXPECT_EQ(player.health, health);
  EXPECT_TRUE(s.events.empty());

  // The sample's trapped door with its trap kind taken away: Open to its lock question.
  GoTo("base_d1", 1, 10, 3);
  SMapCell* cell = s.GetCell(s.cellX + 1, s.cellY);
  ASSERT_NE(cell, nullptr);
  SMapObject* trapped = cell->GetSection3Object();
  ASSERT_NE(trapped, nullptr);
  const uint16_t flags = trapped->flags;
  trapped->flags = uint16_t(flags & ~(7u << 4));
  s.OnKeyDown(kKeyUse);
  Frame(20);
  EXPECT_EQ(s.playMode, 9) << "the lock question";
  EXPECT_FATAL_DETAIL(s.OnDialogResult(SMessageBox::kOpen), OrvaneTest::FatalHead("States/SStateGame", 3783),
                      "The trap of the map object \"base_doortrapped\" has no kind in the world \"base\"");
  trapped->flags = flags;
}

// The sample's trapped door asks, and each answer of the lock question is carried out: Cancel leaves
// the door shut and the trap set, Open sets off the fireball and opens the door (the trap stays for
// the next time), Disarm with a skill far above the trap clears it.
TEST_F(Actions, TheLockQuestionsAnswersAreCarriedOut) {
  const struct {
    int32_t answer;
    bool burns, opens, trapLeft;
  } cases[] = {{SMessageBox::kCancel, false, false, true},
               {SMessageBox::kOpen, true, true, true},
               {SMessageBox::kDisarm, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SStateGame& s = StartExploring();
    GoTo("base_d1", 1, 10, 3);
    SPlayer& player = game().player;
    player.skills[19] = 100;
    player.SetHealth(player.GetMaxHealth(), false);
    const uint16_t health = player.health;
    SMapEntry* door = s.map->FindEntryByName("base_d1_trappeddoor");
    ASSERT_NE(door, nullptr);
    s.OnKeyDown(kKeyUse);
    Frame(20);  // the question's turn in the queue
    ASSERT_EQ(s.playMode, 9) << "the lock question";
    ASSERT_EQ(s.activeDialog, &s.messageBox);
    EXPECT_EQ(s.messageBox.buttonMask & (SMessageBox::kOpen | SMessageBox::kDisarm),
              SMessageBox::kOpen | SMessageBox::kDisarm);
    s.OnDialogResult(c.answer);
    EXPECT_EQ(s.playMode, 1);
    EXPECT_EQ(s.activeDialog, nullptr);
    for (int i = 0; i < 300; ++i) Frame(10);
    EXPECT_EQ(player.health < health, c.burns);
    EXPECT_EQ((door->flags & SMapObject::kEntryOff) == 0 || (door->flags & 0x20) != 0, c.opens)
        << "the door opens";
    EXPECT_EQ(((door->state >> 10) & 15) != 0, c.trapLeft);
  }
}

TEST_F(Actions, TheWorldMapWaitsForTheStepToEnd) {
  SStateGame& s = Start();
  s.stepping = true;
  s.OpenGameMap();
  EXPECT_EQ(s.activeDialog, nullptr);
  s.stepping = false;
  s.OpenGameMap();
  EXPECT_EQ(s.activeDialog, &s.gameMapDialog);
  EXPECT_EQ(s.playMode, 7);
}

// A spell on the scarecrow of the warden's yard reaches its entry's program, which answers in the
// monster's own context: it takes the damage and says so; the spell that takes the last straw brings
// the program's word on its fall and the fall itself.
TEST_F(Actions, ASpellOnTheScarecrowReachesItsProgram) {
  SStateGame& s = StartExploring();
  GoTo("base_yewyard", 2, 2, 0);
  SMonster* scarecrow = s.map->FindMonsterById(1);
  ASSERT_NE(scarecrow, nullptr);
  const SSpell* spell = SGameContext::Spells(game()).Find("base_spellfirebolt");
  ASSERT_NE(spell, nullptr);
  const int32_t straw = scarecrow->hitPoints;
  s.events.clear();
  s.CastSpell(*spell, 0, true, false, s.cellX, s.cellY - 1, -1);
  EXPECT_EQ(game().engineManager->contextMonster, scarecrow) << "the program ran for the scarecrow";
  EXPECT_EQ(scarecrow->hitPoints, straw - game().engineManager->eventDamage);
  ASSERT_FALSE(s.events.empty());
  EXPECT_EQ(s.events.back().text, "The spell singes the scarecrow's straw.");
  s.events.clear();
  s.CastSpell(*spell, 100, true, false, s.cellX, s.cellY - 1, -1);
  EXPECT_EQ(s.map->FindMonsterById(1), nullptr) << "fallen";
  ASSERT_FALSE(s.events.empty());
  EXPECT_EQ(s.events.back().text, "The scarecrow falls apart in a heap of straw.");
}

// ---- Casts of each target kind on the live window, north of the player.

class Casting : public Actions {
 protected:
  SStateGame& Ready() {
    SStateGame& s = Start();
    s.facing = 0;
    for (int i = 0; i <= 8; ++i) {
      SMapCell* cell = s.GetCell(s.cellX, s.cellY - i);
      if (cell == nullptr) continue;
      if (i > 0) cell->section3Object = SMapCell::kNone;
      cell->occupantSlots = 0;
    }
    for (int i = 0; i < SGame::mapObjectTable->objects.Size() && wall < 0; ++i)
      if (SGame::mapObjectTable->objects[i]->kind == 5) wall = i;
    EXPECT_GE(wall, 0) << "the sample world has walls";
    return s;
  }
  void WallAhead(SStateGame& s, int cells) {
    s.GetCell(s.cellX, s.cellY - cells)->section3Object = uint16_t(wall);
    s.GetCell(s.cellX, s.cellY - cells)->section3Entry = 0;
  }
  // A damaging spell of the target kind whose effect reaches the cells around its target.
  static std::unique_ptr<SSpell> Blast(uint8_t targetKind) {
    auto spell = std::make_unique<SSpell>();
    spell->targetKind = targetKind;
    auto damage = std::make_unique<SEnchantment>();
    damage->type = 25;
    damage->strength = 20;
    damage->mode = 4;
    damage->range = 1;
    spell->effects.entries.Add(std::move(damage));
    return spell;
  }
  int wall = -1;
};

TEST_F(Casting, SplashReachesThePlayerBesideTheStruckCell) {
  struct Case {
    const char* what;
    uint8_t targetKind;
    int wallAt;  // 0: none
    bool hurt;
  };
  const Case cases[] = {
      {"a touch in front", 2, 0, true},
      {"a missile without picture into the wall in front", 3, 1, true},
      {"a missile striking a wall three cells off", 3, 3, false},
      {"a missile that finds nothing within seven cells", 3, 0, false},
      {"a wave facing a wall", 4, 1, false},
      {"a wave whose first cell lies beside the player", 4, 3, true},
  };
  SStateGame& s = Ready();
  SPlayer& player = game().player;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 1; i <= 8; ++i)
      if (SMapCell* cell = s.GetCell(s.cellX, s.cellY - i); cell != nullptr)
        cell->section3Object = SMapCell::kNone;
    if (c.wallAt != 0) WallAhead(s, c.wallAt);
    player.SetHealth(player.GetMaxHealth(), false);
    const std::unique_ptr<SSpell> spell = Blast(c.targetKind);
    s.CastSpell(*spell, 40, false, false, 0, 0, 0);
    EXPECT_EQ(player.health < player.GetMaxHealth(), c.hurt);
  }
}

TEST_F(Casting, AScrollIsUsedUpAndAWandKeepsItsLastEmptyCharge) {
  SStateGame& s = Ready();
  SPlayer& player = game().player;
  const SItemType* scrollType = game().itemTypes.FindType("base_scrollburninghand");
  ASSERT_NE(scrollType, nullptr);
  SItemEntry* scroll = player.AddItems(scrollType, 1);
  ASSERT_NE(scroll, nullptr);
  const int count = player.inventory.Count();
  s.StartItemCast(scroll);
  RunActions(s);
  EXPECT_EQ(player.inventory.Count(), count - 1);

  SItemType wandType;
  wandType.itemClass = SItemType::kClassMagicItem;
  wandType.subclass = SItemType::kMagicWand;
  wandType.effects = std::make_unique<SEnchantmentList>();
  auto heal = std::make_unique<SEnchantment>();
  heal->name = "base_spellheal";
  heal->strength = 1;
  heal->strengthPerLevel = 30;
  heal->mode = 2;
  wandType.effects->entries.Add(std::move(heal));
  SItemEntry* wand = player.AddItems(&wandType, 1);
  ASSERT_NE(wand, nullptr);
  wand->value = 1;
  player.SetHealth(5, false);
  s.StartItemCast(wand);
  RunActions(s);
  EXPECT_GT(player.health, 5) << "cast at the wand's level";
  EXPECT_EQ(wand->value, 0);
  s.StartItemCast(wand);
  RunActions(s);
  EXPECT_EQ(wand->value, 0) << "never below 0";
  EXPECT_EQ(player.inventory.Count(), count) << "the empty wand stays";
  player.RemoveEntry(wand).reset();
}

// Closing the inventory tells the cell that its items changed: always over a container, over a floor pile
// only under a kind-4 object with an entry. The sample has no such object, so the held plate's object
// stands in as one while the player stands on the plate, over the chain mail.
TEST_F(Actions, ClosingTheInventoryTellsContainersAndMarkedPilesTheirItemsChanged) {
  SStateGame& s = StartExploring();
  SEngineManager& engine = *game().engineManager;
  SStateInventory& inventory = *game().stateInventory;
  SDungeonMap* level = game().worldList.FindMap("base_d1");
  ASSERT_NE(level, nullptr);
  const SMapEntry* chest = level->FindEntryByName("base_d1_chest");
  ASSERT_NE(chest, nullptr);
  // Closes as the close button does; whether the item-change event ran, and on which entry.
  const auto closeFires = [&](const SMapEntry** entry) {
    EXPECT_EQ(game().currentState, static_cast<SState*>(&inventory));
    engine.eventCode = 0;
    engine.contextEntry = nullptr;
    game().SwitchState(inventory.OnCommand(SStateInventory::kCommandClose));
    EXPECT_EQ(game().currentState, static_cast<SState*>(&s));
    if (entry != nullptr) *entry = engine.contextEntry;
    return engine.eventCode == SEngineManager::kEventItemChange;
  };

  // The chest, opened by the use key in front of it.
  game().currentState = &s;
  GoTo("base_d1", 1, 4, 1);
  Frame(10);
  s.OnKeyDown(kKeyUse);
  ASSERT_TRUE(driver->RunFrames(2));
  ASSERT_NE(inventory.containerObject, nullptr);
  const SMapEntry* told = nullptr;
  EXPECT_TRUE(closeFires(&told)) << "a container";
  EXPECT_EQ(told, chest);

  // A floor pile on a bare cell, and on the plate's cell under its plate: no event.
  GoTo("base_d1", 2, 3, 0);
  game().SwitchState(s.OpenInventory());
  EXPECT_FALSE(closeFires(nullptr)) << "a bare cell";
  const SMapEntry* plate = level->FindEntryByName("base_d1_heldplate");
  ASSERT_NE(plate, nullptr);
  GoTo("base_d1", 4, 10, 0);
  SMapCell* cell = s.GetCell(s.cellX, s.cellY);
  ASSERT_NE(cell, nullptr);
  SMapObject* centre = cell->GetSection3Object();
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(cell->section3Entry, 0);
  game().SwitchState(s.OpenInventory());
  EXPECT_FALSE(closeFires(nullptr)) << "an object of another kind";
  // Under a kind-4 object with an entry the pile's close is told.
  const uint8_t kind = centre->kind;
  centre->kind = 4;
  game().SwitchState(s.OpenInventory());
  EXPECT_TRUE(closeFires(&told)) << "a kind-4 object with an entry";
  EXPECT_EQ(told, plate);
  // Without its entry it is not.
  const uint8_t entryId = cell->section3Entry;
  cell->section3Entry = 0;
  game().SwitchState(s.OpenInventory());
  EXPECT_FALSE(closeFires(nullptr)) << "a kind-4 object without an entry";
  cell->section3Entry = entryId;
  centre->kind = kind;
}

}  // namespace

namespace {

// The lock question answered at the vault's easy door: Force opens the lockpick dialog on the door
// asked about; Cancel only closes the box.
TEST_F(Actions, ForceAtTheLockQuestionOpensTheLockpickOnThatDoor) {
  SStateGame& s = StartExploring();
  game().player.ReceiveItem("base_key_lockpickmaster", 1, false);
  struct Case {
    int32_t x, answer, mode;
    const SWindow* dialog;
  };
  const Case cases[] = {{6, SMessageBox::kForce, 10, &s.lockpickDialog},
                        {6, SMessageBox::kCancel, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    GoTo("base_vault", c.x, 3, 0);
    s.UseFront(-1, s.selectedTarget);
    s.ProcessEvent(false);
    ASSERT_EQ(s.activeDialog, &s.messageBox);
    ASSERT_EQ(s.playMode, 9);
    EXPECT_EQ(s.RouteDialogResult(c.answer), 0);
    EXPECT_EQ(s.playMode, c.mode);
    EXPECT_EQ(s.activeDialog, c.dialog);
    if (c.dialog != nullptr) {
      EXPECT_EQ(s.lockpickDialog.door, s.map->FindEntryByName("base_vault_door2"));
      EXPECT_EQ(s.lockpickDialog.entries.size(), 1u);
      s.activeDialog = nullptr;
      s.playMode = 1;
    }
    s.events.clear();
  }
}

}  // namespace
