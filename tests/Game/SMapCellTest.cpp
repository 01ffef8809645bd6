/*
 * Decodes map cells and their optional layers from hand-laid little-endian bytes, then writes the
 * same streams back and compares them. Numbers in a stream are local to one world: reading turns
 * them into indexes of the shared object table and media store, while writing puts out whatever
 * numbers the fields hold. The fixture fills both shared tables before the world builds its index
 * lists, and points the static tables of SGame at them for the accessors. A layer is read from the
 * same archive, right after its cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMediaStore.h"
#include "Game/SMediaVariant.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SSounds.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::FatalHead;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

// A game whose map-object table holds wall, door and planter (indexes 0..2) and whose media store
// holds moss and a flower with its replacement; the world's local tables name them, with gaps.
class MapCells : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->mediaStore.Init(game.get());
    // A cell's accessors are handed no table, so they look through these static pointers. TearDown
    // sets them back to null before the base fixture's own TearDown runs.
    SGame::mapObjectTable = &game->mapObjects;
    SGame::mediaStoreTable = &game->mediaStore;
    for (const char* name : {"bres_wall", "bres_door", "bres_planter"}) objects.push_back(AddObject(name));
    objects[1]->sound1 = "bres_creak";
    for (const char* name : {"bres_moss", "bres_flower06red", "base_flower06red2"})
      variants.push_back(AddVariant(name));
    // Local number 1 becomes object index 0, 3 becomes 1 and 5 becomes 2, while 4 is outside the
    // shared table and reads as kNone. For variants, 1 is the moss and 3 the flower; the
    // replacement has no local number and is reached by its name alone.
    world.localMapObjects = {nullptr, objects[0], nullptr, objects[1], &stranger, objects[2]};
    world.localMediaVariants = {nullptr, variants[0], nullptr, variants[1]};
    // The index lists are worked out from the shared tables, so this has to come after every
    // AddObject and AddVariant above.
    world.BuildLocalIndexes(game->mapObjects, game->mediaStore);
  }
  void TearDown() override {
    SGame::mapObjectTable = nullptr;
    SGame::mediaStoreTable = nullptr;
    TablesGame::TearDown();
  }

  SMapObject* AddObject(const char* name) {
    auto object = std::make_unique<SMapObject>();
    object->name.SetName(name);
    object->game = game.get();
    // The plain pointer is taken before the move, which leaves the unique_ptr null. The table owns
    // the object from then on.
    SMapObject* kept = object.get();
    game->mapObjects.objects.Add(std::move(object));
    return kept;
  }
  SMediaVariant* AddVariant(const char* name) {
    auto variant = std::make_unique<SMediaVariant>();
    variant->SetName(name);
    // The returned index is used because slot 0 counts as taken from the start: the first variant
    // added gets index 1, not 0.
    const uint16_t index = game->mediaStore.AddVariant(std::move(variant));
    return game->mediaStore.variants[index];
  }
  uint16_t VariantIndex(int i) const { return game->mediaStore.IndexOfVariant(variants[i]); }

  // Reads one cell (and its layer when flagged) from the bytes; answers the bytes consumed.
  uint32_t ReadCell(const Bytes& bytes, int version, SMapCell& cell, SMapCellLayer* layer = nullptr) {
    PdbRecord record = RecordOf(bytes, "OrvaneBase record 4100");
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    // The cell's flag word tells whether a layer follows. The layer starts where the cell ended,
    // so both have to use this one archive, and the offset returned includes the layer only if it
    // was read.
    const uint16_t flags = cell.Read(archive, world, version);
    if ((flags & SMapCell::kHasLayer) && layer != nullptr) layer->Read(archive, world, version);
    return archive.GetOffset();
  }

  SMapObject stranger;  // a record the shared table does not hold
  std::vector<SMapObject*> objects;
  std::vector<SMediaVariant*> variants;
  SDungeonWorld world;
};

TEST_F(MapCells, AnEmptyFlagWordReadsTwoBytes) {
  SMapCell cell;
  // Read touches only the flagged parts and clears nothing first, so the 7 survives an empty flag
  // word. A cell that is used again keeps old values unless its caller clears it.
  cell.section1Object = 7;
  EXPECT_EQ(ReadCell({0, 0, 0xAA, 0xBB}, 133, cell), 2u);
  EXPECT_EQ(cell.section1Object, 7);
}

// Version 33 stores the texture of section 1 without a flag of its own, and version 34 stores it
// only with bit 0x1000. With flags 0x0001 in version 34 the numbers 1 and 3 are therefore the two
// objects, and the texture stays kNone.
TEST_F(MapCells, TexturesOfOldAndNewStreams) {
  struct Case {
    int version;
    Bytes bytes;
    uint16_t texture;
  };
  const uint16_t moss = VariantIndex(0);
  const std::vector<Case> cases = {
      {33, {0x01, 0x00, 1, 0, 1, 0, 3, 0}, moss},
      {34, {0x01, 0x00, 1, 0, 3, 0}, SMapCell::kNone},
      {34, {0x01, 0x10, 1, 0, 1, 0, 3, 0}, moss},
  };
  for (const Case& c : cases) {
    SMapCell cell;
    EXPECT_EQ(ReadCell(c.bytes, c.version, cell), c.bytes.size()) << c.version;
    EXPECT_EQ(cell.section1Object, 0);
    EXPECT_EQ(cell.section1Texture, c.texture) << c.version;
    EXPECT_EQ(cell.section1Object2, 1);
    // Write does not map shared indexes back, so a copy of the cell is given the local numbers 1,
    // 1 and 3. In the second case the texture is set as well but stays out of the stream, since
    // the flags lack bit 0x1000.
    EXPECT_EQ(Written([&](SArchive& a) {
                SMapCell local = cell;
                local.section1Object = 1;
                local.section1Texture = 1;
                local.section1Object2 = 3;
                local.Write(a, uint16_t(c.bytes[0] | c.bytes[1] << 8), c.version);
              }),
              c.bytes);
  }
  // The section-3 extra byte from 43 on.
  SMapCell old;
  // Flags 0x4004 are section 3 and its texture bit. The last byte is padding in version 42 and the
  // extra value in version 43, so the size is 8 bytes both times.
  EXPECT_EQ(ReadCell({0x04, 0x40, 5, 0, 1, 0, 9, 0}, 42, old), 8u);
  EXPECT_EQ(old.section3Entry, 9);
  EXPECT_EQ(old.section3Extra, 0);
  SMapCell current;
  EXPECT_EQ(ReadCell({0x04, 0x40, 5, 0, 1, 0, 9, 4}, 43, current), 8u);
  EXPECT_EQ(current.section3Object, 2);
  EXPECT_EQ(current.section3Extra, 4);
}

// Flags 0x8FFE leave out section 1 and the texture bits 0x1000 to 0x4000. Section 4, the sides and
// the overlays carry a texture number without a bit for it, and number 0 there means none. The
// cell takes 54 bytes and the layer 10.
TEST_F(MapCells, EveryPartOfACellAndItsLayer) {
  const Bytes bytes = {
      0xFE, 0x8F,              // sections 2, 3, 4, every side and overlay, the layer
      3,    0,    1, 0,        // section 2: door, second object wall (no texture bit)
      5,    0,    3, 0,        // section 3: planter, its entry, no extra at 42; pad
      1,    0,    1, 0,        // section 4: wall, moss
      1,    0,    1, 0, 1, 0,  // side 0: wall, moss, entry 1; pad
      3,    0,    0, 0, 2, 0,  // side 1: door, no texture, entry 2
      0,    0,    3, 0, 3, 0,  // side 2
      1,    0,    1, 0, 4, 0,  // side 3
      4,    0,    1, 0,        // overlay 0: a record the table lacks
      1,    0,    0, 0,        // overlays 1..3
      1,    0,    0, 0,        //
      3,    0,    3, 0,        //
      0x18, 0x00,              // layer: section 4 without its texture bit, side 0
      5,    0,                 // section 4: planter only
      1,    0,    3, 0, 7, 0,  // side 0 with entry 7; pad
  };
  SMapCell cell;
  SMapCellLayer layer;
  EXPECT_EQ(ReadCell(bytes, 42, cell, &layer), bytes.size());
  EXPECT_EQ(cell.section1Object, SMapCell::kNone);
  EXPECT_EQ(cell.section2Object, 1);
  EXPECT_EQ(cell.section2Object2, 0);
  EXPECT_EQ(cell.section3Object, 2);
  EXPECT_EQ(cell.section3Entry, 3);
  EXPECT_EQ(cell.section4Texture, VariantIndex(0));
  EXPECT_EQ(cell.sideObject[1], 1);
  EXPECT_EQ(cell.sideTexture[1], SMapCell::kNone);
  EXPECT_EQ(cell.sideTexture[2], VariantIndex(1));
  EXPECT_EQ((std::vector<int>(cell.sideEntry, cell.sideEntry + 4)), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(cell.sideOverlayObject[0], SMapCell::kNone) << "a record the table does not hold";
  EXPECT_EQ(cell.sideOverlayObject[1], 0);
  EXPECT_EQ(cell.sideOverlayObject[2], 0);
  EXPECT_EQ(cell.sideOverlayTexture[3], VariantIndex(1));
  EXPECT_EQ(layer.section4Object, 2);
  // Bit 0x8000 has two meanings: in a cell's flags it announces a layer, in a layer's own flags it
  // announces the texture of section 4. This layer's flags are 0x0018, so side 0 follows the
  // planter directly.
  EXPECT_EQ(layer.section4Texture, SMapCellLayer::kNone) << "only with bit 0x8000";
  EXPECT_EQ(layer.sideEntry[0], 7);
  EXPECT_EQ(layer.sideTexture[0], VariantIndex(1));

  // Written back with the local numbers, the stream is the same.
  SMapCell local;
  local.section2Object = 3;
  local.section2Object2 = 1;
  local.section3Object = 5;
  local.section3Entry = 3;
  local.section4Object = 1;
  local.section4Texture = 1;
  const uint16_t sideObjects[4] = {1, 3, 0, 1}, sideTextures[4] = {1, 0, 3, 1};
  const uint16_t overlayObjects[4] = {4, 1, 1, 3}, overlayTextures[4] = {1, 0, 0, 3};
  for (int i = 0; i < 4; ++i) {
    local.sideObject[i] = sideObjects[i];
    local.sideTexture[i] = sideTextures[i];
    local.sideEntry[i] = uint8_t(i + 1);
    local.sideOverlayObject[i] = overlayObjects[i];
    local.sideOverlayTexture[i] = overlayTextures[i];
  }
  SMapCellLayer localLayer;
  localLayer.section4Object = 5;
  localLayer.sideObject[0] = 1;
  localLayer.sideTexture[0] = 3;
  localLayer.sideEntry[0] = 7;
  // The flag words are passed in, as they decide which fields are written; neither class works
  // them out from its fields.
  EXPECT_EQ(Written([&](SArchive& a) {
              local.Write(a, 0x8FFE, 42);
              localLayer.Write(a, 0x0018, 42);
            }),
            bytes);

  cell.Clear();
  EXPECT_EQ(cell.section2Object, SMapCell::kNone);
  EXPECT_EQ(cell.sideEntry[0], 0);
  layer.Clear();
  EXPECT_EQ(layer.section4Object, SMapCellLayer::kNone);
}

TEST_F(MapCells, ALayerWithSection4AndNoTextureBit) {
  for (int version : {33, 133}) {
    SMapCell cell;
    SMapCellLayer layer;
    // Six bytes are the cell's flags 0x8000, the layer's flags 0x0008 and object number 3, which
    // becomes index 1. Unlike section 1 of a cell, the layer's section 4 has no texture without
    // its bit even in version 33.
    EXPECT_EQ(ReadCell({0x00, 0x80, 0x08, 0x00, 3, 0}, version, cell, &layer), 6u) << version;
    EXPECT_EQ(layer.section4Object, 1);
    EXPECT_EQ(layer.section4Texture, SMapCellLayer::kNone);
  }
}

TEST_F(MapCells, ANumberPastTheLocalTableIsFatal) {
  SMapCell cell;
  // The local tables have six and four entries, so 6 and 4 are the first numbers outside them. The
  // second stream starts with a valid object so that the read gets as far as the texture.
  EXPECT_FATAL_DETAIL(ReadCell({0x08, 0x00, 6, 0, 1, 0}, 133, cell), FatalHead("Game/SDungeonWorld", 460),
                      "Map object number 6 is not in the local table in \"OrvaneBase record 4100\"");
  EXPECT_FATAL_DETAIL(ReadCell({0x08, 0x00, 1, 0, 4, 0}, 133, cell), FatalHead("Game/SDungeonWorld", 461),
                      "Media variant number 4 is not in the local table in \"OrvaneBase record 4100\"");
}

TEST_F(MapCells, AccessorsAndThePlantTable) {
  SMapCell cell;
  cell.section1Object = 1;
  cell.section2Object = 3;  // past the table
  cell.sideObject[2] = 2;
  EXPECT_EQ(cell.GetSection1Object(), objects[1]);
  EXPECT_EQ(cell.GetSection2Object(), nullptr);
  EXPECT_EQ(cell.GetSection3Object(), nullptr);
  uint16_t raw = 0;
  EXPECT_EQ(cell.GetSideObject(2, &raw), objects[2]);
  EXPECT_EQ(raw, 2);

  cell.section1Texture = VariantIndex(0);
  cell.section3Texture = VariantIndex(1);
  EXPECT_EQ(cell.GetSection1Texture(), variants[0]);
  EXPECT_EQ(cell.GetSection2Texture(), nullptr);
  EXPECT_EQ(cell.GetSection3Texture(), variants[2]) << "the flower shows its replacement";
  // Moss has no replacement and is shown as itself.
  cell.section3Texture = VariantIndex(0);
  EXPECT_EQ(cell.GetSection3Texture(), variants[0]);
  // The replacement is found by name, so renaming it breaks the link. The accessor then answers
  // null and does not fall back to the flower.
  variants[2]->SetName("base_other");
  cell.section3Texture = VariantIndex(1);
  EXPECT_EQ(cell.GetSection3Texture(), nullptr) << "a replacement the store lacks";
  // An object index past its table gives null, but a texture index that is not kNone and not
  // stored is fatal.
  cell.sideTexture[0] = 0xFFFE;
  EXPECT_FATAL_AT(cell.GetSideTexture(0), "Game/SMediaStore", 681);
  EXPECT_STREQ(SMapCell::PlantReplacement("bres_bush04bgreen"), "base_bush04bgreen2");
  EXPECT_EQ(SMapCell::PlantReplacement(nullptr), nullptr);
}

TEST_F(MapCells, MarkingTheSoundsOfACellsObjects) {
  auto creak = std::make_unique<SSound>();
  creak->name.SetName("bres_creak");
  SSound* sound = creak.get();
  game->sounds.entries.Add(std::move(creak));
  SMapCellLayer layer;
  // Index 1 is the door, whose sound SetUp named bres_creak, so marking goes from the layer
  // through the object to the sound.
  layer.sideOverlayObject[3] = 1;
  layer.sideObject[0] = 40;  // past the table: nothing to mark
  layer.MarkObjectsUsed();
  EXPECT_EQ(sound->needed, 1);
  EXPECT_EQ(objects[1]->soundsMarked, 1);
  EXPECT_EQ(objects[0]->soundsMarked, 0);
  SMapCell cell;
  // Index 0 is a real object, the wall; an empty field holds kNone instead.
  cell.section1Object2 = 0;
  cell.MarkObjectsUsed();
  EXPECT_EQ(objects[0]->soundsMarked, 1);
  EXPECT_EQ(objects[2]->soundsMarked, 0);
}

}  // namespace
