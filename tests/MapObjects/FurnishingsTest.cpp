// Decorations, plants, persons, shop doors, containers and signs: blocking, events and views.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SMediaVariant.h"
#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObjectFlower.h"
#include "Objects/SEnchantment.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/SSpell.h"
#include "support/FatalHook.h"

namespace {

using Furnishings = OrvaneTest::MapObjectsGame;

// Crosses five kinds with the object's flag and the entry's flags. An object blocks only if it
// carries kFlagBlocks and its entry, when there is one, has bit 0x01. No entry counts as visible,
// so a flagged object blocks without one. Bit 0x02 makes no difference: 0x03 blocks just as 0x01
// does.
TEST_F(Furnishings, StandingObjectsBlockWithTheFlagWhileVisible) {
  struct Row {
    int kind;
    bool flagged;
    int entryFlags;  // -1: no entry
    bool blocks;
  };
  std::vector<Row> rows;
  for (int kind : {7, 8, 26, 38, 41}) {
    rows.push_back({kind, true, -1, true});
    rows.push_back({kind, true, 0x01, true});
    rows.push_back({kind, true, 0x03, true});
    rows.push_back({kind, true, 0x00, false});
    rows.push_back({kind, false, -1, false});
    rows.push_back({kind, false, 0x01, false});
  }
  int n = 0;
  for (const Row& row : rows) {
    // Each kind has its own least number of picture slots. Null names are enough to fill them,
    // because IsBlocking is asked here without resolving the pictures.
    std::vector<const char*> pictures(static_cast<size_t>(SMapObjects::MinimumImageNames(row.kind)), nullptr);
    SMapObject& object = AddObject(row.kind, ("stand" + std::to_string(n++)).c_str(), pictures);
    object.flags = row.flagged ? SMapObject::kFlagBlocks : 0;
    SMapEntry entry;
    // The marker -1 does not fit an unsigned byte, so the entry gets 0 instead. That value goes
    // unused, since the check below passes null for such a row.
    entry.flags = static_cast<uint8_t>(row.entryFlags < 0 ? 0 : row.entryFlags);
    EXPECT_EQ(object.IsBlocking(row.entryFlags < 0 ? nullptr : &entry), row.blocks)
        << "kind " << row.kind << " flagged " << row.flagged << " flags " << row.entryFlags;
  }
}

// Fixture for tests that need a player, recoloured pictures and ingredients. SetUp fills the media
// store and the item types; a test then adds its objects, resolves them if it looks at pictures,
// and drives them through OnEvent, ScriptMethod or the Fill methods. Results are read from the
// view, the entry, the player or the requests recorded by host.
class Furnishing : public OrvaneTest::MapObjectsGame {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the lines after it already use game.
    MapObjectsGame::SetUp();
    // A static pointer without ownership. TearDown sets it back to null before the base class
    // cleans up, so that it does not stay aimed at this test's store.
    SGame::mediaStoreTable = &game->mediaStore;
    game->player.AttachGame(game.get());
    red = AddVariant("v_redleaf", "plant_red");
    redTexture = AddVariant("t_redbush", "plant_red");
    blueTexture = AddVariant("t_bluebush", "plant_blue");
    // Table order matters: the first match wins.
    AddIngredient("Swordleaf", "herb", nullptr, 1);
    // Swordleaf comes first and has the class name "herb" too, but its item class is 1. A search
    // that ends at Plain Herb therefore shows that class 7 is required besides the name.
    AddIngredient("Plain Herb", "herb", nullptr, 7);
    AddIngredient("Red Herb", "herb", "v_redleaf", 7);
    AddIngredient("Mushroom", "fungus", nullptr, 7);
  }
  void TearDown() override {
    SGame::mediaStoreTable = nullptr;
    MapObjectsGame::TearDown();
  }

  // Hands the variant over to the store and returns the number by which GetVariant finds it and
  // cells refer to it. For a harvest the base picture counts, not the name: v_redleaf and
  // t_redbush differ in name but share plant_red.
  uint16_t AddVariant(const char* name, const char* base) {
    auto variant = std::make_unique<SMediaVariant>();
    variant->SetName(name);
    variant->baseImageName = base;
    return game->mediaStore.AddVariant(std::move(variant));
  }
  void AddIngredient(const char* name, const char* className, const char* variant, uint8_t itemClass) {
    SItemType& type = AddItemType(name, itemClass);
    type.className = className;
    type.iconVariantName = variant;
  }
  // Returns a flower ready for use. The text is the class name of the ingredient it yields. The
  // cast relies on AddObject building an SMapObjectFlower for kind 13, and Resolve must run before
  // ImageAt or a view is used. Each call adds one more flower to the table.
  SMapObjectFlower& Flower(std::vector<const char*> pictures, const char* text = "herb") {
    auto& flower = static_cast<SMapObjectFlower&>(AddObject(13, "bres_flower", pictures));
    flower.text = text;
    Resolve();
    return flower;
  }
  static std::string NameOf(const SItemType* type) { return type != nullptr ? type->name.name : "(none)"; }

  uint16_t red = 0, redTexture = 0, blueTexture = 0;
  SMapCell cell;
  SMapEntry entry;
};

TEST_F(Furnishing, HarvestItemIsMatchedByClassNameAndTheTexturesBasePicture) {
  SMapObjectFlower& flower = Flower({"fl_plant", "fl_cut"});
  // The red texture and Red Herb's variant both rest on plant_red, so they meet. No herb has a
  // variant based on plant_blue, so blue yields nothing; it does not fall back to Plain Herb.
  const struct {
    const SMediaVariant* texture;
    const char* expected;
  } cases[] = {
      {nullptr, "Plain Herb"},  // no texture: the type without a recolouring
      {game->mediaStore.GetVariant(redTexture), "Red Herb"},
      {game->mediaStore.GetVariant(blueTexture), "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(flower.FindHarvestItem(c.texture)), c.expected);

  // With two pictures the same call would find Plain Herb. A flower with a single picture has none
  // to show once cut, and it yields nothing.
  EXPECT_EQ(NameOf(Flower({"fl_single"}).FindHarvestItem(nullptr)), "(none)") << "one named picture";
  EXPECT_EQ(NameOf(Flower({"fl_a", "fl_b"}, nullptr).FindHarvestItem(nullptr)), "(none)") << "no text";
  EXPECT_EQ(NameOf(Flower({"fl_c", "fl_d"}, "fungus").FindHarvestItem(nullptr)), "Mushroom");

}

TEST_F(Furnishing, FlowerIsHarvestedOnceAndThenShowsItsCutPicture) {
  SMapObjectFlower& flower = Flower({"fl_plant", "fl_cut"});
  // The texture in the cell's section 3 decides what is picked, not the flower itself: this same
  // flower gives Red Herb here and nothing once the cell turns blue further down.
  cell.section3Texture = redTexture;
  ViewObject view = EmptyView();
  uint16_t light = 256;
  EXPECT_EQ(flower.FillSectionView(&entry, &cell, view, light), 18);
  EXPECT_EQ(view.image[0], flower.ImageAt(0));
  EXPECT_EQ(view.code, 18);

  bool changed = false;
  // One use has four effects, checked below: changed is raised, the entry is marked as harvested,
  // the player gets one herb and a message is requested.
  flower.OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed);
  EXPECT_TRUE(changed);
  EXPECT_NE(entry.flags & SMapObjectFlower::kEntryHarvested, 0);
  EXPECT_EQ(game->player.CountItems("Red Herb"), 1);
  // The expected text is built with the player's own formatter, so the check holds whatever
  // wording it chooses for a single item.
  std::string name;
  game->player.FormatItemName(game->itemTypes.FindType("Red Herb"), 1, name);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].text, "You find " + name + ".");

  // Cleared by hand, because a true left over from the first use would hide whether the second one
  // raised it.
  changed = false;
  flower.OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(game->player.CountItems("Red Herb"), 1) << "a second use gives nothing";
  EXPECT_EQ(host.requests.size(), 1u);

  // The harvested mark is kept in the entry, not in the flower, so the picture changes from 0 to 1
  // for this placement only.
  view = EmptyView();
  flower.FillSectionView(&entry, &cell, view, light);
  EXPECT_EQ(view.image[0], flower.ImageAt(1));

  // A flower with no matching ingredient stays as it is.
  SMapEntry bare;
  cell.section3Texture = blueTexture;
  // The mark must stay clear when the search fails; otherwise the flower would look cut although
  // the player received nothing. The variable changed is still false from the second use above.
  flower.OnEvent(SMapObject::kEventUse, nullptr, &bare, &cell, 0, 0, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(bare.flags & SMapObjectFlower::kEntryHarvested, 0);
}

TEST_F(Furnishing, HittingAPersonIsACrimeAndUsingOneTalks) {
  SMapObject& person = AddObject(12, "bres_person", {"pe_man"});
  auto hostile = std::make_unique<SSpell>();
  hostile->name.SetName("firebolt");
  auto burn = std::make_unique<SEnchantment>();
  // This effect of type 25 is what sets firebolt apart: "light" is added with no effects at all
  // and so does not count as an attack.
  burn->type = 25;
  hostile->effects.entries.Add(std::move(burn));
  game->spells.records.Add(std::move(hostile));
  auto harmless = std::make_unique<SSpell>();
  harmless->name.SetName("light");
  game->spells.records.Add(std::move(harmless));
  // The spell event carries no spell in its arguments. The handler learns it from eventSpellName,
  // so the manager must exist and the name must be set before each such event.
  game->engineManager = std::make_unique<SEngineManager>();

  const uint32_t crime = game->player.crime;
  bool changed = false;
  person.OnEvent(SMapObject::kEventHit, nullptr, &entry, &cell, 0, 0, changed);
  person.OnEvent(SMapObject::kEventHit, nullptr, &entry, &cell, 0, 0, changed);
  // Each hit counts anew, even on the same entry: two hits add 5 each and make one request each.
  EXPECT_EQ(game->player.crime, crime + 10);
  EXPECT_EQ(host.requests.size(), 2u);

  game->engineManager->eventSpellName = "light";
  person.OnEvent(SMapObject::kEventSpell, nullptr, &entry, &cell, 0, 0, changed);
  EXPECT_EQ(game->player.crime, crime + 10) << "a harmless spell is no attack";
  game->engineManager->eventSpellName = "firebolt";
  person.OnEvent(SMapObject::kEventSpell, nullptr, &entry, &cell, 0, 0, changed);
  // Only firebolt adds to the 10 from the hits, giving 15. The request count likewise goes from 2
  // to 3, so "light" caused neither a crime nor a request.
  EXPECT_EQ(game->player.crime, crime + 15);
  EXPECT_EQ(host.requests.size(), 3u);

  host.requests.clear();
  host.talkResult = 2;
  // The result of the talk is passed back as the result of the event, hence the 2 set just above.
  EXPECT_EQ(person.OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed), 2);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].kind, "talk");
}

// Using the door first asks the host to talk and then, only if the person answered, sends a "door"
// request. The talk result is returned in both cases: 3 with an answer, 0 without. The exact list
// of kinds also fixes the order of the two requests.
TEST_F(Furnishing, ShopDoorMarksTheVisitOnlyWhenTheNpcAnswers) {
  SMapObject& door = AddObject(11, "bres_shopdoor", {"sd_door"});
  for (bool silent : {false, true}) {
    host.requests.clear();
    host.npcSilent = silent;
    host.talkResult = silent ? 0 : 3;
    bool changed = false;
    EXPECT_EQ(door.OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed), silent ? 0 : 3);
    std::vector<std::string> kinds;
    for (const auto& request : host.requests) kinds.push_back(request.kind);
    const std::vector<std::string> expected =
        silent ? std::vector<std::string>{"talk"} : std::vector<std::string>{"talk", "door"};
    EXPECT_EQ(kinds, expected);
  }
}

// Chest and shelf share most of their behaviour but differ in the result: the chest returns the
// host's container result, 4, while the shelf returns 0 even when it opens. Without an entry there
// is nothing to open, so no request is made, yet changed is still raised.
TEST_F(Furnishing, ContainersOpenWithAnEntryAndAlwaysReportChanged) {
  SMapObject& chest = AddObject(14, "bres_chest", {"ch_chest"});
  SMapObject& shelf = AddObject(17, "bres_shelf", {"sh_shelf"});
  host.containerResult = 4;
  for (SMapObject* object : {&chest, &shelf}) {
    // The cast gives both elements one type; a bare nullptr would keep the compiler from deducing
    // the list.
    for (SMapEntry* used : {&entry, static_cast<SMapEntry*>(nullptr)}) {
      host.requests.clear();
      bool changed = false;
      const int result = object->OnEvent(SMapObject::kEventUse, nullptr, used, &cell, 0, 0, changed);
      EXPECT_TRUE(changed);
      EXPECT_EQ(host.requests.size(), used != nullptr ? 1u : 0u) << int(object->kind);
      EXPECT_EQ(result, object == &chest && used != nullptr ? 4 : 0) << int(object->kind);
    }
    // A fresh flag shows that only use reports a change; a hit on either container leaves it
    // false.
    bool changed = false;
    object->OnEvent(SMapObject::kEventHit, nullptr, &entry, &cell, 0, 0, changed);
    EXPECT_FALSE(changed);
  }
}

TEST_F(Furnishing, SignShowsItsEntrysTextAsIs) {
  SMapObject& sign = AddObject(19, "bres_sign", {"sg_sign"});
  bool changed = false;
  sign.OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed);
  EXPECT_TRUE(host.requests.empty()) << "a sign without text";
  // The first use ran with names still null, which the sign must accept by showing nothing. The
  // entry owns the block made here.
  entry.names = std::make_unique<SMapEntryNames>();
  // The text holds a "%s" so that the test fails if the sign ever passes it through a formatter
  // instead of showing it unaltered.
  entry.names->npcKey = "Mind the %s step";
  sign.OnEvent(SMapObject::kEventUse, nullptr, &entry, &cell, 0, 0, changed);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].text, "Mind the %s step");
}

// The cauldron does not use a pile of its own entry: the script methods reach the pile named by
// pileSlot in the cell the host reports for the player. An entry must still be given, or nothing
// is added and the count is 0.
TEST_F(Furnishing, CauldronPileMethodsWorkOnThePlayersCell) {
  SMapObject& cauldron = AddObject(4, "bres_cauldron", {"ca_1", "ca_2"});
  AddItemType("Newt Eye", 7);
  SDungeonMap map;
  SItemList* pile = map.NewItemPile();
  ASSERT_NE(pile, nullptr);
  SMapCell playerCell;
  playerCell.pileSlot = pile->id;
  host.playerCell = &playerCell;
  // Runs one script method on the cauldron and returns its number, or -1 if it set no value. That
  // keeps "no value" apart from a real count of 0.
  auto call = [&](int id, const char* name, int n, SMapEntry* on) {
    SScriptValue first = SScriptValue::FromText(name), second(n), third(0);
    std::optional<SScriptValue> result;
    bool changed = false;
    cauldron.ScriptMethod(&map, on, 0, 0, id, first, second, third, result, changed);
    return result.has_value() ? result->GetInt() : -1;
  };
  call(138, "Newt Eye", 3, &entry);
  call(139, "Newt Eye", 2, &entry);
  // Methods 138 and 139 both add here, so 3 + 2 gives 5. Method 140 then takes 4 away and leaves
  // 1.
  EXPECT_EQ(call(141, "Newt Eye", 0, &entry), 5);
  call(140, "Newt Eye", 4, &entry);
  EXPECT_EQ(call(141, "Newt Eye", 0, &entry), 1);
  EXPECT_EQ(call(141, "No Such", 0, &entry), 0);
  call(138, "Newt Eye", 3, nullptr);
  EXPECT_EQ(call(141, "Newt Eye", 0, nullptr), 0) << "without an entry";
  // Asks the pile directly, since 141 answers 0 without an entry and could not show whether the
  // 138 call had added three more.
  EXPECT_EQ(pile->CountType(game->itemTypes.FindType("Newt Eye")), 1);
  playerCell.pileSlot = 0;
  EXPECT_EQ(call(141, "Newt Eye", 0, &entry), 0) << "a cell without a pile";
}

// A side object is drawn on the opposite side from the one passed in: (side + 2) & 3 turns 0, 1,
// 2, 3 into 2, 3, 0, 1. The code is the kind's base plus that seen side, so kind 12 on side 0
// gives 24 + 2 = 26. Of these kinds only 17 stands out.
TEST_F(Furnishing, SideObjectsStandOnTheSeenSideWithTheirMapCodes) {
  const struct {
    int kind;
    uint16_t code;
  } cases[] = {{12, 24}, {14, 11}, {17, 29}, {11, 3}};
  int n = 0;
  for (const auto& c : cases) {
    SMapObject& object = AddObject(c.kind, ("side" + std::to_string(n++)).c_str(), {"sd_pic"});
    Resolve();
    for (int side = 0; side < 4; ++side) {
      ViewSide record{};
      uint16_t light = 256;
      // The texture is set on the side passed in but expected as the variant on the seen side. The
      // first pass proves this, when only side 0 holds the 5.
      cell.sideTexture[side] = 5;
      object.FillSideView(nullptr, &cell, side, record, light);
      const int seen = (side + 2) & 3;
      EXPECT_EQ(record.image[seen], object.ImageAt(0)) << c.kind;
      EXPECT_EQ(record.variant[seen], 5) << c.kind;
      EXPECT_EQ(record.code[seen], c.code + seen) << c.kind << " side " << side;
      EXPECT_EQ((record.position[seen] & ViewSide::kStandsOut) != 0, c.kind == 17) << c.kind;
    }
  }
}

TEST_F(Furnishing, StandingDecorationsDrawTheirPictureAndCode) {
  SMapObject& statue = AddObject(7, "bres_statue", {"st_statue"});
  statue.flags = SMapObject::kFlagBlocks;
  SMapObject& bush = AddObject(38, "bres_bush", {"bu_bush"});
  SMapObject& gate = AddObject(32, "bres_gate", {"gt_closed", "gt_open"});
  Resolve();
  uint16_t light = 256;
  ViewObject view = EmptyView();
  EXPECT_EQ(statue.FillSectionView(nullptr, &cell, view, light), 1);
  EXPECT_EQ(view.kind, ViewKindStanding);
  EXPECT_EQ(view.code, 1) << "a blocking decoration";

  // A bush takes a new size, 98.5 to 101.5 per cent, every time its cell is built.
  game->random->SeedWith(7);
  std::vector<uint16_t> sizes;
  for (int i = 0; i < 6; ++i) {
    view = EmptyView();
    EXPECT_EQ(bush.FillSectionView(nullptr, &cell, view, light), 2);
    // The value x[0] carries the size here, with 32768 as full size: 32268 / 32768 is about 0.985,
    // and 33268 / 32768 about 1.015.
    EXPECT_GE(view.x[0], 32268);
    EXPECT_LT(view.x[0], 33268);
    sizes.push_back(view.x[0]);
    EXPECT_EQ(view.code, 0) << "a bush without the blocking flag";
  }
  // A count of 6 would mean that every build gave the same size. The fixed seed keeps the sequence
  // repeatable.
  EXPECT_NE(std::count(sizes.begin(), sizes.end(), sizes[0]), 6);

  // Visible without the off bit means on, which draws picture 1. Adding the off bit while the
  // entry stays visible switches to picture 0.
  entry.flags = SMapObject::kEntryVisible;
  view = EmptyView();
  gate.FillSectionView(&entry, &cell, view, light);
  EXPECT_EQ(view.image[0], gate.ImageAt(1)) << "on";
  entry.flags |= SMapObject::kEntryOff;
  view = EmptyView();
  gate.FillSectionView(&entry, &cell, view, light);
  EXPECT_EQ(view.image[0], gate.ImageAt(0)) << "off";
}

// The object of kind 27 fills the view, but the pictures come from the column that section 3 names
// by its table index. Each set corner bit takes the next free slot, so corners 0 and 2 land in
// slots 0 and 1 and slot 2 stays empty.
TEST_F(Furnishing, CornerPicturesFollowTheCellsCornerBits) {
  SMapObject& column = AddObject(41, "bres_column", {"co_0", "co_1", "co_2"});
  column.frameCount = 3;
  SMapObject& corners = AddObject(27, "bres_corners", {"cr_0"});
  Resolve();
  for (int i = 0; i < game->mapObjects.objects.Size(); ++i)
    if (game->mapObjects.objects[i] == &column) cell.section3Object = static_cast<uint16_t>(i);
  cell.section3Extra = 0x05;  // north-west and south-east
  // The corner number is added to the counter, so that corners differ in phase: corner 0 shows (0
  // + 1) % 3 = 1 and corner 2 shows (2 + 1) % 3 = 0.
  game->animationCounters[0] = 1;
  ViewObject view = EmptyView();
  uint16_t light = 256;
  corners.FillSectionView(nullptr, &cell, view, light);
  EXPECT_EQ(view.kind, ViewKindDecorations);
  EXPECT_EQ(view.image[0], column.ImageAt(1));
  EXPECT_EQ(view.image[1], column.ImageAt(0)) << "corner 2 + counter 1, modulo 3";
  EXPECT_EQ(view.x[0], SGame::kCornerPositions[0][0]);
  EXPECT_EQ(view.y[1], SGame::kCornerPositions[2][1]);
  EXPECT_EQ(view.image[2], 0);
}

// Each row asks one object for its sound in a cell of its own. The statue needs a fire in section
// 4, the corners need a column in section 3, and the cauldron needs more than one frame. The off
// bit silences each of them tested with it, and kFlagDaySilent does so only by day in a surface
// window.
TEST_F(Furnishing, LoopingSoundsFollowTheEntryTheFireAndTheDaylight) {
  SMapObject& fire = AddObject(4, "bres_fire", {"fi_1", "fi_2"});
  fire.frameCount = 2;
  SMapObject& statue = AddObject(7, "bres_statue", {"st_1"});
  SMapObject& lamp = AddObject(7, "bres_lamp", {"la_1"});
  lamp.flags = SMapObject::kFlagDaySilent;
  SMapObject& column = AddObject(41, "bres_column", {"co_1", "co_2"});
  column.flags = SMapObject::kFlagDaySilent;
  SMapObject& corners = AddObject(27, "bres_corners", {"cr_1"});
  SMapObject& cauldron = AddObject(4, "bres_cauldron", {"ca_1", "ca_2"});
  Resolve();
  // These five share one sound name, so a row tells whether a sound comes back, not which object
  // supplied it.
  for (SMapObject* object : {&statue, &lamp, &column, &corners, &cauldron}) object->sound1 = "loop";
  const auto index = [&](const SMapObject& object) { return game->mapObjects.IndexOf(&object); };

  enum Centre { kNothing, kFire, kColumn, kStatue, kStill, kBubbling };
  const struct {
    SMapObject* object;
    Centre centre;  // section 3 for kinds 27 and 4, section 4 for kind 7
    bool off, surface;
    int hour;
    bool sounds;
  } cases[] = {
      {&statue, kFire, false, false, 12, true},     {&statue, kFire, true, false, 12, false},
      {&statue, kNothing, false, false, 12, false}, {&lamp, kFire, false, true, 12, false},
      {&lamp, kFire, false, true, 23, true},        {&lamp, kFire, false, false, 12, true},
      {&column, kNothing, false, true, 12, false},  {&column, kNothing, false, false, 12, true},
      {&column, kNothing, true, false, 12, false},  {&corners, kColumn, false, false, 12, true},
      {&corners, kStatue, false, false, 12, false}, {&cauldron, kBubbling, false, false, 12, true},
      {&cauldron, kStill, false, false, 12, false}, {&cauldron, kBubbling, true, false, 12, false},
  };
  for (const auto& c : cases) {
    SMapCell at;
    switch (c.centre) {
      case kFire:
        at.section4Object = index(fire);
        break;
      case kColumn:
        at.section3Object = index(column);
        break;
      case kStatue:
        at.section3Object = index(statue);
        break;
      case kStill:
        // This changes the one shared cauldron, not the row, so both cauldron cases set the count
        // afresh and do not depend on the order of the rows.
        cauldron.frameCount = 1;
        at.section3Object = index(cauldron);
        break;
      case kBubbling:
        cauldron.frameCount = 2;
        at.section3Object = index(cauldron);
        break;
      case kNothing:
        break;
    }
    SMapEntry placed;
    placed.flags = c.off ? SMapObject::kEntryOff : 0;
    host.surfaceWindow = c.surface ? 1 : 0;
    // The clock runs in minutes: noon is 720 and 23 o'clock is 1380.
    host.gameMinutes = static_cast<uint32_t>(c.hour * 60);
    EXPECT_EQ(c.object->GetAmbientSound(&placed, &at) != nullptr, c.sounds)
        << c.object->GetName() << " centre " << c.centre << " off " << c.off << " surface " << c.surface
        << " hour " << c.hour;
  }
}

// The brazier draws itself in slot 0 and the fire of section 4 in slot 1, at its own place0 and
// place1. The day flag sits on the fire, so at noon on the surface the brazier remains while the
// fire and its light are gone. No entry is passed, which counts as lit.
TEST_F(Furnishing, StandingObjectsDrawTheirFireBrighterByNightAndNotByDayOutside) {
  SMapObject& fire = AddObject(4, "bres_fire", {"fi_1", "fi_2", "fi_3"});
  fire.frameCount = 3;
  fire.flags = SMapObject::kFlagDaySilent;
  SMapObject& brazier = AddObject(7, "bres_brazier", {"br_1"});
  brazier.place0 = 11;
  brazier.place1 = 22;
  Resolve();
  SMapCell at;
  at.section4Object = game->mapObjects.IndexOf(&fire);
  // Counter 4 modulo the fire's 3 frames is 1, hence the fire's picture 1 below.
  game->animationCounters[2] = 4;
  const struct {
    bool surface;
    int hour;
    bool drawn;
  } cases[] = {{false, 12, true}, {true, 23, true}, {true, 12, false}};
  for (const auto& c : cases) {
    host.surfaceWindow = c.surface ? 1 : 0;
    host.gameMinutes = static_cast<uint32_t>(c.hour * 60);
    ViewObject view = EmptyView();
    uint16_t light = 256;
    EXPECT_EQ(brazier.FillSectionView(nullptr, &at, view, light), 1);
    EXPECT_EQ(view.image[0], brazier.ImageAt(0));
    EXPECT_EQ(view.image[1], c.drawn ? fire.ImageAt(1) : 0) << c.surface << " " << c.hour;
    if (c.drawn) {
      EXPECT_GE(light, 512 + 16) << "a lit fire brightens the cell";
      EXPECT_EQ(view.x[1], 11);
      EXPECT_EQ(view.y[1], 22);
    } else {
      // The light goes in as 256 and must come out untouched when the fire is not drawn.
      EXPECT_EQ(light, 256);
    }
  }
}

}  // namespace
