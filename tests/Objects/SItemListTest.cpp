/*
 * Checks item lists in the two forms they are stored in, the save form and the world form, and
 * then the operations on their entries in memory. A save names an item type by its number in the
 * save manager's dictionary. Writing a list enters its types there, and reading looks the numbers
 * up again, so tests reset the dictionary before they write and read with the same one. Types that
 * no longer resolve are dropped without disturbing the entries around them.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Game/SSaveManager.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::Effect;
using OrvaneTest::FatalHead;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

class ItemLists : public OrvaneTest::TablesGame {
 protected:
  // The entry only points at its type, so the type has to outlive it; the fixture's tables hold
  // the types used here.
  static std::unique_ptr<SItemEntry> Entry(const SItemType& type, uint16_t value) {
    auto entry = std::make_unique<SItemEntry>();
    entry->type = &type;
    entry->value = value;
    return entry;
  }

  SSaveManager& saves() { return game->saveManager; }

  // Reads the bytes into the list with a checking archive; answers whether the read held.
  bool LoadChecked(SItemList& list, const Bytes& bytes, const SMapBounds& bounds = SItemList::kAnyCell) {
    // A refused read shows up as the archive's failure, which is what the return value reports.
    // The default bounds accept any cell.
    PdbRecord record = RecordOf(bytes);
    SArchive archive(nullptr);
    archive.SetChecking(true);
    archive.AttachRecord(record);
    list.LoadState(archive, saves(), bounds);
    return !archive.HasFailed();
  }
};

// Gives the types in list order as pointers, so a comparison checks identity and order together.
std::vector<const SItemType*> TypesOf(const SItemList& list) {
  std::vector<const SItemType*> types;
  for (const SItemEntry* entry : list.entries) types.push_back(entry->type);
  return types;
}

TEST_F(ItemLists, SaveFormByHand) {
  SItemType& ring = AddItemType("base_ring", 4, 0);
  SItemType& sword = AddItemType("base_sword", 1, 1);
  SItemList pile;
  pile.id = 7;
  pile.flags = SItemList::kFlagPersistent;
  pile.x = 3;
  pile.y = 4;
  pile.AddEntry(Entry(ring, 0));
  auto enchanted = Entry(sword, 30);
  enchanted->effects = std::make_unique<SEnchantmentList>();
  enchanted->effects->value = 9;
  pile.AddEntry(std::move(enchanted));
  // Numbering starts over, so the first type written, the ring, gets 1 and the sword 2.
  saves().ResetDictionaries();
  // The presence byte adds up the parts that follow: 1 for flags, 2 for a cell, 4 for entries,
  // here 7. An entry's own flags work alike, 1 for a value and 4 for effects, so the sword has 5.
  // The ring's value of 0 is left out and has to come back as 0. Numbers are stored low byte
  // first.
  const Bytes bytes = {7,  7, 1, 3, 4, 0,   // id, presence, flags, cell, pad
                       2,  0,               // count
                       1,  0, 0, 0,         // the ring: its type's number and no flags; pad
                       2,  0, 5, 0,         // the sword: number, value and effects; pad
                       30, 0, 0, 0,         // value, pad
                       9,  0, 0, 0, 0, 0};  // the effect list's value and no effects
  EXPECT_EQ(Written([&](SArchive& a) { pile.SaveState(a, saves()); }), bytes);

  SItemList read;
  // Works because the write above has entered both types in the dictionary.
  ASSERT_TRUE(LoadChecked(read, bytes));
  EXPECT_EQ(read.id, 7);
  EXPECT_EQ(read.flags, 1);
  EXPECT_EQ(read.x, 3);
  EXPECT_EQ(read.y, 4);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.GetEntry(0)->type, &ring);
  EXPECT_EQ(read.GetEntry(0)->value, 0);
  EXPECT_EQ(read.GetEntry(0)->effects, nullptr);
  EXPECT_EQ(read.GetEntry(1)->value, 30);
  ASSERT_NE(read.GetEntry(1)->effects, nullptr);
  EXPECT_EQ(read.GetEntry(1)->effects->value, 9);
}

TEST_F(ItemLists, RoundTripDropsUnresolvedTypesAndKeepsTheRest) {
  SItemType& ring = AddItemType("base_ring", 4, 0);
  SItemType& gone = AddItemType("isle_gone", 4, 0);
  SItemType& sword = AddItemType("base_sword", 1, 1);
  SItemList pile;
  pile.id = 3;
  pile.AddEntry(Entry(ring, 5));
  // The entry that will be lost carries a value and an effect. Reading must step over both, or the
  // sword behind it would be read from the wrong place.
  auto lost = Entry(gone, 77);
  lost->effects = std::make_unique<SEnchantmentList>();
  lost->effects->entries.Add(Effect(3, 10));
  pile.AddEntry(std::move(lost));
  auto kept = Entry(sword, 500);
  kept->effects = std::make_unique<SEnchantmentList>();
  kept->effects->entries.Add(Effect(7, 25, 1, 2, "base_burn"));
  pile.AddEntry(std::move(kept));
  pile.AddEntry(Entry(ring, 0));
  saves().ResetDictionaries();
  const Bytes bytes = Written([&](SArchive& a) { pile.SaveState(a, saves()); });
  // The world that defined the middle type is gone.
  for (auto& entry : saves().itemTypes.entries)
    if (entry->record == &gone) entry->record = nullptr;

  // The saved numbers still exist in the dictionary, but the middle one now leads to no type.
  SItemList read;
  ASSERT_TRUE(LoadChecked(read, bytes));
  EXPECT_EQ(TypesOf(read), (std::vector<const SItemType*>{&ring, &sword, &ring}));
  EXPECT_EQ(read.GetEntry(0)->value, 5);
  EXPECT_EQ(read.GetEntry(1)->value, 500);
  ASSERT_NE(read.GetEntry(1)->effects, nullptr);
  // The sword was third in the saved pile and is second here, since the entry before it was
  // dropped.
  EXPECT_TRUE(read.GetEntry(1)->effects->Equals(pile.GetEntry(2)->effects.get()));
  EXPECT_EQ(read.GetEntry(2)->value, 0);
  EXPECT_EQ(read.x, 255) << "no cell";
  EXPECT_EQ(read.flags, 0);
}

TEST_F(ItemLists, APileWithoutFlagsCellOrEntries) {
  SItemList pile;
  pile.id = 9;
  EXPECT_EQ(Written([&](SArchive& a) { pile.SaveState(a, saves()); }), (Bytes{9, 0}));
  SItemList read;
  // Leftovers from earlier use: parts absent from the save must be set back to their defaults, not
  // left as they were.
  read.flags = 2;
  read.x = read.y = 1;
  ASSERT_TRUE(LoadChecked(read, {9, 0}));
  EXPECT_EQ(read.flags, 0);
  EXPECT_EQ(read.x, 255);
  EXPECT_EQ(read.y, 255);
}

// Wear and repair keep an item's condition within its type's maximum, which a later version of the
// worlds may have lowered: a condition above it is brought to it, with a line; a count or charges have
// no maximum.
TEST_F(ItemLists, AConditionPastItsTypesMaximumIsBroughtToIt) {
  SItemType& sword = AddItemType("base_sword", 1, 1);
  SItemType& ring = AddItemType("base_ring", 4, 0);
  // The cases below are written for a maximum of 1000.
  ASSERT_EQ(sword.maxCondition, 1000);
  saves().ResetDictionaries();
  // This test writes no list, so the two types are entered by asking for their numbers, 1 and 2,
  // which the hand-made bytes then use.
  ASSERT_EQ(saves().GetItemTypeIndex("base_sword", &sword), 1);
  ASSERT_EQ(saves().GetItemTypeIndex("base_ring", &ring), 2);
  struct Case {
    uint8_t type;
    uint16_t value;
    uint16_t read;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, 1000, 1000, {}},
      {1,
       1001,
       1000,
       {", but the item \"base_sword\" in condition 1001 is brought to its type's most, 1000"}},
      {1,
       65512,
       1000,
       {", but the item \"base_sword\" in condition 65512 is brought to its type's most, 1000"}},
      {2, 65512, 65512, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The lines gather in the save manager, so those of the case before must go.
    saves().dropped.clear();
    // Pile 1 with one entry: its type's number, a value, pad, the value.
    const Bytes bytes = {1, 4, 1, 0, c.type, 0, 1, 0, uint8_t(c.value), uint8_t(c.value >> 8)};
    PdbRecord record = RecordOf(bytes);
    SArchive archive(nullptr);
    archive.SetChecking(true);
    archive.AttachRecord(record);
    SItemList read;
    read.LoadState(archive, saves(), SItemList::kAnyCell);
    // Lowering a condition is a repair with a note and not a failed read.
    EXPECT_EQ(archive.GetFailure(), "");
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.GetEntry(0)->value, c.read);
    EXPECT_EQ(saves().dropped, c.lines);
  }
}

TEST_F(ItemLists, DamagedOrMisplacedSavesAreRefused) {
  AddItemType("base_ring", 4, 0);
  SItemList read;
  const SMapBounds map{35, 35};
  // A map of 35 by 35 has cells 0 to 34, so 34 is the last that fits and 35 the first that does
  // not.
  EXPECT_TRUE(LoadChecked(read, {1, 2, 34, 34}, map));
  EXPECT_FALSE(LoadChecked(read, {1, 2, 35, 0}, map)) << "a cell past the map";
  EXPECT_TRUE(LoadChecked(read, {1, 2, 255, 255}, map)) << "no cell, spelled out";
  // The count claims 65535 entries while three bytes remain.
  EXPECT_FALSE(LoadChecked(read, {1, 4, 0xFF, 0xFF, 1, 0, 0})) << "more entries than bytes";
  // The entry's flag 4 announces effects, and the last two bytes claim 65535 of them with nothing
  // behind.
  EXPECT_FALSE(LoadChecked(read, {1, 4, 1, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0xFF, 0xFF})) << "effects cut short";
  // An index the dictionary never had was never written, nor the empty name of index 0.
  EXPECT_FALSE(LoadChecked(read, {1, 4, 1, 0, 40, 0, 0})) << "an index past the dictionary";
  EXPECT_FALSE(LoadChecked(read, {1, 4, 1, 0, 0, 0, 0})) << "the empty name";
}

TEST_F(ItemLists, TheInventoryHandsEntriesToTheirSlots) {
  SItemType& ring = AddItemType("base_ring", 4, 0);
  SItemType& gone = AddItemType("isle_gone", 4, 0);
  SItemType& sword = AddItemType("base_sword", 1, 1);
  SItemList inventory;
  inventory.AddEntry(Entry(ring, 1));
  inventory.AddEntry(Entry(gone, 2));
  inventory.AddEntry(Entry(sword, 3));
  saves().ResetDictionaries();
  const Bytes bytes = Written([&](SArchive& a) { inventory.SaveState(a, saves()); });
  for (auto& entry : saves().itemTypes.entries)
    if (entry->record == &gone) entry->record = nullptr;

  // Holds for each slot the place of its entry in the saved list, with 0xFFFF for an empty slot.
  std::array<uint16_t, 26> positions;
  positions.fill(0xFFFF);
  positions[0] = 2;   // the sword, wielded
  positions[4] = 1;   // the lost type: its slot stays empty
  positions[13] = 0;  // set B
  std::array<SItemEntry*, 26> slots{};
  PdbRecord record = RecordOf(bytes);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SItemList read;
  read.LoadState(archive, saves(), positions, slots);
  ASSERT_EQ(read.Count(), 2);
  // The positions count entries as saved, including the dropped one: the sword was saved at 2 but
  // now sits at 1, so slots have to be matched while reading and not by indexing the finished
  // list.
  EXPECT_EQ(slots[0], read.GetEntry(1));
  EXPECT_EQ(slots[13], read.GetEntry(0));
  EXPECT_EQ(slots[4], nullptr);
  // A position is cleared once its entry has been handed over; one that keeps its number tells the
  // caller that the entry was lost.
  EXPECT_EQ(positions[0], 0xFFFF);
  EXPECT_EQ(positions[13], 0xFFFF);
  EXPECT_EQ(positions[4], 1) << "unmatched";
}

TEST_F(ItemLists, WorldFormByHand) {
  const Bytes bytes = {'K', 4, 1, 2, 3, 0,  // tag, id, persistent, cell, pad
                       1,   0,              // one loot specification
                       24,  0, 2, 0, 3, 1, 50, 75};
  PdbRecord record = RecordOf(bytes, "OrvaneBase record 4104");
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SItemList pile;
  // The same call reads here and writes further down, depending on the archive, so one layout
  // serves both directions.
  pile.Serialize(archive, 133, SMapBounds{16, 12});
  EXPECT_EQ(pile.id, 4);
  EXPECT_EQ(pile.flags, 1);
  EXPECT_EQ(pile.x, 2);
  EXPECT_EQ(pile.y, 3);
  ASSERT_EQ(pile.lootSpecs.Size(), 1);
  EXPECT_EQ(pile.lootSpecs[0]->typeNumber, 2);
  EXPECT_EQ(pile.lootSpecs[0]->quality, 75);
  EXPECT_EQ(pile.Count(), 0) << "a world stores no entries";
  EXPECT_EQ(Written([&](SArchive& a) { pile.Serialize(a, 133, SMapBounds{16, 12}); }), bytes);

  SItemList outside;
  // Attached again so that the record is read from its start. On a map 2 wide the columns are 0
  // and 1, so x = 2 alone makes the cell invalid; y = 3 still fits.
  archive.AttachRecord(record);
  EXPECT_FATAL_DETAIL(outside.Serialize(archive, 133, SMapBounds{2, 12}), FatalHead("Game/SItemList", 170),
                      "Item pile 4 lies at (2, 3) outside the map in \"OrvaneBase record 4104\"");
}

TEST_F(ItemLists, AddingCountingAndRemoving) {
  SItemType& arrows = AddItemType("base_arrows", 1, 11);
  SItemType& mail = AddItemType("base_mail", 2, 0);
  mail.maxCondition = 700;
  SItemType& wand = AddItemType("base_wand", 9, 4);
  wand.effects = std::make_unique<SEnchantmentList>();
  wand.effects->entries.Add(Effect(3, 12));
  SItemType& book = AddItemType("base_book", 5, 1);

  SItemList list;
  list.AddItems(&arrows, 1);
  list.AddItems(&mail, 1);
  list.AddItems(&wand, 1);
  list.AddItems(&book, 1);
  // A null type adds nothing, whatever the count.
  list.AddItems(nullptr, 3);
  ASSERT_EQ(list.Count(), 4);
  // The starting value depends on the type: arrows get a random count from 10 to 19, mail its
  // maximum condition of 700, the wand the 12 of its effect, and the book 0.
  EXPECT_GE(list.GetEntry(0)->value, 10);
  EXPECT_LT(list.GetEntry(0)->value, 20);
  EXPECT_EQ(list.GetEntry(1)->value, 700);
  EXPECT_EQ(list.GetEntry(2)->value, 12);
  EXPECT_EQ(list.GetEntry(3)->value, 0);
  EXPECT_FATAL_DETAIL(list.GetEntry(4), FatalHead("Game/SItemList", 150), "Item 4 of a list of 4");
  EXPECT_FATAL_DETAIL(list.GetEntry(-1), FatalHead("Game/SItemList", 150), "Item -1 of a list of 4");

  // Five books among other things: removing three takes the last three.
  SItemList shelf;
  for (int i = 0; i < 5; ++i) {
    shelf.AddEntry(Entry(book, uint16_t(i)));
    shelf.AddEntry(Entry(mail, 100));
  }
  shelf.RemoveItems(&book, 0);
  shelf.RemoveItems(nullptr, 3);
  EXPECT_EQ(shelf.CountType(&book), 5);
  // Books 4, 3 and 2 go, counted from the end. Book 0 stays at index 0, and book 1 at index 2
  // behind the first mail.
  shelf.RemoveItems(&book, 3);
  EXPECT_EQ(shelf.CountType(&book), 2);
  EXPECT_EQ(shelf.CountType(&mail), 5);
  EXPECT_EQ(shelf.GetEntry(0)->value, 0);
  EXPECT_EQ(shelf.GetEntry(2)->value, 1);
  // Asking for more than the list holds removes what is there and is no fault.
  shelf.RemoveItems(&book, 10);
  EXPECT_EQ(shelf.CountType(&book), 0);
}

TEST_F(ItemLists, MovingEntriesBetweenLists) {
  SItemType& ring = AddItemType("base_ring", 4, 0);
  SItemList from, to;
  to.AddEntry(Entry(ring, 9));
  for (uint16_t v : {1, 2, 3}) from.AddEntry(Entry(ring, v));
  SItemEntry* middle = from.GetEntry(1);
  // Detaching passes ownership to the caller, so the pointer stays valid for the second, failing
  // attempt below.
  std::unique_ptr<SItemEntry> detached = from.DetachEntry(middle);
  EXPECT_EQ(detached.get(), middle);
  EXPECT_EQ(from.DetachEntry(middle), nullptr) << "no longer held";
  from.AddEntry(std::move(detached));
  // Entries are appended in their order: the re-added 2 stands last in the source, so 9 is
  // followed by 1, 3 and 2.
  to.TakeAllFrom(from);
  EXPECT_EQ(from.Count(), 0);
  ASSERT_EQ(to.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(to.GetEntry(i)->value, (std::array<int, 4>{9, 1, 3, 2})[i]);

  // A borrowed list lets its entries go when it goes.
  SItemEntry* shared = to.GetEntry(0);
  {
    SItemList view;
    // Without this mark the view would delete an entry that the other list still owns, and the
    // read after the block would touch freed memory.
    view.borrowed = 1;
    view.entries.Add(std::unique_ptr<SItemEntry>(shared));
  }
  EXPECT_EQ(to.GetEntry(0)->value, 9);
}

TEST_F(ItemLists, FindingTheSameEntryAndAStack) {
  SItemType& arrows = AddItemType("base_arrows", 1, 11);
  SItemType& ring = AddItemType("base_ring", 4, 0);
  SItemList quiver;
  quiver.AddEntry(Entry(ring, 12));
  quiver.AddEntry(Entry(arrows, 12));
  auto loose = Entry(arrows, 5);

  // Stacking does not compare counts: 5 loose arrows find the stack of 12.
  EXPECT_EQ(quiver.FindStackable(loose.get()), quiver.GetEntry(1)) << "arrows that cannot be enchanted";
  // Changes the type that the stored stack and the loose arrows share, so it affects both at once.
  arrows.enchantCapacity = 20;
  EXPECT_EQ(quiver.FindStackable(loose.get()), nullptr) << "arrows that can";
  arrows.effects = std::make_unique<SEnchantmentList>();
  EXPECT_EQ(quiver.FindStackable(loose.get()), quiver.GetEntry(1)) << "the type's own effects settle it";

  auto fiery = Entry(arrows, 5);
  fiery->effects = std::make_unique<SEnchantmentList>();
  fiery->effects->entries.Add(Effect(3, 10));
  EXPECT_EQ(quiver.FindStackable(fiery.get()), nullptr);
  auto fieryStack = Entry(arrows, 20);
  fieryStack->effects = fiery->effects->Clone();
  // The fiery arrows match this stack through equal effects, although the lists are separate
  // copies.
  quiver.AddEntry(std::move(fieryStack));
  EXPECT_EQ(quiver.FindStackable(fiery.get()), quiver.GetEntry(2));

  EXPECT_EQ(quiver.FindSameEntry(&arrows, fiery.get()), nullptr) << "a different value";
  fiery->value = 20;
  EXPECT_EQ(quiver.FindSameEntry(&arrows, fiery.get()), quiver.GetEntry(2));
  EXPECT_EQ(quiver.FindSameEntry(&ring, loose.get()), nullptr);
  loose->value = 12;
  // The type to look for comes from the first argument, while the entry supplies just the value
  // and effects: loose is a bundle of arrows, yet its 12 finds the ring with value 12.
  EXPECT_EQ(quiver.FindSameEntry(&ring, loose.get()), quiver.GetEntry(0));
  EXPECT_EQ(quiver.FindSameEntry(&arrows, loose.get()), quiver.GetEntry(1));
}

}  // namespace
