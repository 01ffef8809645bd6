/*
 * Covers item types from their stored form to their rules in play. The first half lays chunk
 * records by hand or has the writer make them, reads them through SItemTypes at many world
 * versions and compares fields, written bytes and the messages of refused records. The second half
 * builds types directly in a TablesGame and checks random tables, item creation, loot, prices,
 * condition, damage and charges. Expected random results come from a second generator with the
 * same seed that must make the same draws in the same order. Chunks are read as pictures,
 * animations, classes and types, since a class names a picture and a type names a class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Objects/SItemList.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "common/ItemTypeChunks.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::Effect;
using OrvaneTest::ReadChunkFixture;
using OrvaneTest::Written;

// The fixture numbers records from here, so pictures are in record 4000, animations in 4001,
// classes in 4002 and types from 4003 on. The expected error messages rely on these numbers.
constexpr uint32_t kFirst = 4000;

// Reads the item chunks from records 4000 on; answers the cursor after them.
uint32_t ReadItemChunks(SItemTypes& table, const std::vector<Bytes>& records, int version) {
  // The table is not emptied first, so several calls on the same table act like several worlds
  // opened one after the other.
  return ReadChunkFixture(records, [&](PdbFile& db, uint32_t& cursor, SArchive& a) {
    table.LoadFromWorld(db, cursor, a, version);
  });
}

// The records the writer makes of a table at a version.
std::vector<Bytes> WrittenChunks(SItemTypes& table, int version) {
  // Numbering starts at the same record as in ReadItemChunks, so the result can be read straight
  // back at the same version.
  OrvaneTools::ChunkRecords out(version, kFirst);
  OrvaneTools::ItemTypeChunks(table)(out);
  return out.records;
}

// A chunk starts with its identifier and a count, both 16 bits with the low byte first. Pictures
// and animations end with a variant block, here two zero bytes; classes have none.
const Bytes kEmptyPictures = {22, 0, 0, 0, 0, 0};
const Bytes kEmptyAnimations = {56, 0, 0, 0, 0, 0};
const Bytes kEmptyClasses = {18, 0, 0, 0};

// ---- Hand-laid chunk records ----

TEST(ItemChunks, PicturesWithTheSpareByteOfVersions45And46) {
  // Names end with a zero byte, and a pad byte brings the next 16-bit value to an even offset. The
  // spare byte of version 45 therefore needs a pad of its own; a reader that did not skip it would
  // take 0x77 and 0 for 119 variant names.
  const Bytes pictures133 = {22, 0,   1,   0,                                     // chunk, count 1
                             23, 'b', 'r', 'e', 's', '_', 'i', 'p', 'o', 't', 0,  // tag, name
                             0,                                                   // noImage 0
                             1,  0,   'b', 'r', 'e', 's', '_', 'r', 0,   0,       // one variant name
                             0,  0};                                              // variant block: none
  const Bytes pictures45 = {22,   0, 1, 0,   23,  'b', 'r', 'e', 's', '_', 'i', 'p', 'o', 't', 0,
                            0,     // noImage 0
                            0x77,  // the spare byte
                            0,    1, 0, 'b', 'r', 'e', 's', '_', 'r', 0,   0,   0,   0};
  for (const auto& [version, bytes] : std::map<int, Bytes>{{133, pictures133}, {45, pictures45}}) {
    SItemTypes table;
    // The last record is a type chunk with a count of 0, so the read goes through all four chunks
    // although only pictures are of interest.
    ReadItemChunks(table, {bytes, kEmptyAnimations, kEmptyClasses, {20, 0, 0, 0}}, version);
    ASSERT_EQ(table.pictures.Size(), 1) << version;
    const SItemPicture* picture = table.FindPicture("bres_ipot");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->noImage, 0);
    ASSERT_EQ(picture->mediaVariants.Size(), 1);
    EXPECT_STREQ(picture->mediaVariants.At(0), "bres_r");
  }
}

TEST(ItemChunks, AnAnimationWithEveryField) {
  // Almost every field has a value of its own, so two fields read in the wrong order would show.
  // 0x2C and 1 make 1 x 256 + 44 = 300.
  const Bytes animations = {56,   0,   1,   0,                                          // chunk, count 1
                            57,   'b', 'r', 'e', 's', '_', 's', 'w', 'i', 'n', 'g', 0,  // tag, name
                            4,                                                          // kind
                            't',  0,   0,                                               // text3, pad
                            0x2C, 1,   7,   0,                                          // 300, 7
                            2,    8,   9,   11,  12,      // rest, two bytes, places
                            'v',  0,   's', 0,   0,       // variant, sound, pad
                            9,    0,   'a', 0,   'b', 0,  // nine frames
                            'c',  0,   'd', 0,   'e', 0,   'f', 0,   'g', 0,   'h', 0,
                            'i',  0,   0,   0,  // no variant names
                            0,    0};           // variant block: none
  SItemTypes table;
  ReadItemChunks(table, {kEmptyPictures, animations, kEmptyClasses, {20, 0, 0, 0}}, 133);
  const SItemAnimation* swing = table.animations.FindItemByName("bres_swing");
  ASSERT_NE(swing, nullptr);
  EXPECT_EQ(swing->kind, 4);
  EXPECT_STREQ(swing->text3, "t");
  EXPECT_EQ(swing->numbers[0], 300);
  EXPECT_EQ(swing->numbers[1], 7);
  EXPECT_EQ(swing->restFrame, 2);
  EXPECT_EQ(swing->furtherBytes[0], 8);
  EXPECT_EQ(swing->furtherBytes[1], 9);
  EXPECT_EQ(swing->placeA, 11);
  EXPECT_EQ(swing->placeB, 12);
  EXPECT_STREQ(swing->variantName, "v");
  EXPECT_STREQ(swing->soundName, "s");
  ASSERT_EQ(swing->imageNames.Size(), 9);
  EXPECT_STREQ(swing->imageNames.At(1), "b");
  EXPECT_STREQ(swing->imageNames.At(8), "i");
  // Writing the table back must give the same bytes, pads included, so reader and writer agree on
  // the layout.
  EXPECT_EQ(Written([&](SArchive& a) { table.SerializeAnimations(a, 133); }), animations);
}

// The hand at rest shows its animation's rest frame and a strike starts at its second sequence's first
// frame (255: none): a frame the animation lacks leaves the hand blank, so the world's open refuses it.
TEST(ItemChunks, AnAnimationThatRestsOrStrikesPastItsFramesIsFatal) {
  struct Case {
    uint8_t rest, second;
    const char* refusal;  // null where the animation is read
  };
  // Nine frames are numbered 0 to 8, so 8 is the last one accepted and 9 the first one refused,
  // both for the rest frame and for the start of the second sequence. Only the latter may be 255.
  const Case cases[] = {
      {9, 255, "rests on frame 9, but its frames go from 0 to 8"},
      {8, 9, "starts its second sequence on frame 9, but its frames go from 0 to 8"},
      {8, 255, nullptr},
      {0, 8, nullptr},
  };
  for (const Case& c : cases) {
    // The bytes are turned into strings because a uint8_t would be printed as a character.
    SCOPED_TRACE(std::to_string(c.rest) + " " + std::to_string(c.second));
    // The start of the second sequence is the first of the two bytes after the rest frame, the one
    // read into furtherBytes[0].
    Bytes animations = {56,     0,        1,   0,                                          // chunk, count 1
                        57,     'b',      'r', 'e', 's', '_', 's', 'w', 'i', 'n', 'g', 0,  // tag, name
                        4,      't',      0,   0,                                          // kind, text3, pad
                        0x2C,   1,        7,   0,                                          // 300, 7
                        c.rest, c.second, 0,   0,   0,                           // rest, two bytes, places
                        0,      0,        0,                                     // variant, sound, pad
                        9,      0,        'a', 0,   'b', 0,   'c', 0,   'd', 0,  // nine frames
                        'e',    0,        'f', 0,   'g', 0,   'h', 0,   'i', 0,   0,   0,
                        0,      0};  // no variant names, variant block: none
    // A fresh table per case keeps an animation from an earlier case out of the next one.
    SItemTypes table;
    if (c.refusal == nullptr) {
      ReadItemChunks(table, {kEmptyPictures, animations, kEmptyClasses, {20, 0, 0, 0}}, 133);
      EXPECT_EQ(table.animations[0]->FrameFault(), "");
      continue;
    }
    // The animations are the second chunk, hence record 4001 in the message.
    EXPECT_FATAL_DETAIL(
        ReadItemChunks(table, {kEmptyPictures, animations, kEmptyClasses, {20, 0, 0, 0}}, 133),
        OrvaneTest::FatalHead("Objects/SItemTypes", 316),
        std::string("OrvaneTest record 4001: item animation \"bres_swing\" ") + c.refusal);
  }
}

// One picture "p" without an image, and no variants.
const Bytes kPictureP = {22, 0, 1, 0, 23, 'p', 0, 1, 0, 0, 0, 0};

// The strings end at offset 21, so three pad bytes bring the 32-bit number to offset 24. In the
// shorter record of class "c" they end at 12 and no pad is needed.
const Bytes kClassSword = {18,  0,   1,   0,                                     // chunk, count 1
                           'b', 'r', 'e', 's', '_', 's', 'w', 'o', 'r', 'd', 0,  // name
                           'p', 0,   'i', 0,   'a', 0,                           // picture, icon, animation
                           0,   0,   0,                                          // pad
                           77,  0,   0,   0,                                     // the 32-bit number
                           1,   0,   2,   0,   3,   0,   4,   0,   5,   0,   6, 0,  // six 16-bit numbers
                           8,   9};                                                 // two bytes

// The class "c" the types below name, with the picture "p".
const Bytes kClassC = {18,  0, 1,   0,                            // chunk, count 1
                       'c', 0,                                    // name
                       'p', 0, 'i', 0, 'a', 0,                    // picture, icon, animation
                       77,  0, 0,   0,                            // the 32-bit number
                       1,   0, 2,   0, 3,   0, 4, 0, 5, 0, 6, 0,  // six 16-bit numbers
                       8,   9};                                   // two bytes

// Unlike pictures, animations and types, a class starts with its name directly after the count.
TEST(ItemChunks, AClassHasNoRecordTag) {
  const Bytes& classes = kClassSword;
  SItemTypes table;
  ReadItemChunks(table, {kPictureP, kEmptyAnimations, classes, {20, 0, 0, 0}}, 133);
  const SItemClass* sword = table.FindItemClass("bres_sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_STREQ(sword->pictureName, "p");
  EXPECT_STREQ(sword->iconName, "i");
  EXPECT_STREQ(sword->animationName, "a");
  EXPECT_EQ(sword->number, 77);
  EXPECT_EQ(sword->numbers[5], 6);
  EXPECT_EQ(sword->bytes[1], 9);
  EXPECT_EQ(Written([&](SArchive& a) { table.SerializeClasses(a, 133); }), classes);
}

// An item type before version 48: inside the chunk record.
Bytes TypeChunk47(uint8_t level = 2, uint8_t itemClass = 1, uint8_t subclass = 2, uint8_t alignment = 1,
                  uint8_t priceTop = 0) {
  // Several helpers below patch this record by fixed offset, so its length and order must not
  // change without them. The price is four bytes, low byte first: a top byte of 0xFF turns 250
  // into -16776966.
  return {20,    0,         1,        0,                            // chunk, count 1
          21,    'b',       'a',      's',       'e', '_', 'x', 0,  // tag, name
          0,     'c',       0,        'X',       0,                 // text1, class, display name
          0,     0,         0,                                      // text4, icon variant, weapon sprite
          0,     0,         0,        0,                            // no effects, pad
          250,   0,         0,        priceTop,                     // price
          150,   0,         3,        0,         9,   0,   0,   0,
          40,    0,         0x20,     3,              // weight .. maximum condition 800
          level, itemClass, subclass, alignment, 2};  // level, class, subclass, alignment, flags
}

// From version 48 the chunk record holds the count and the type has a record of its own: here at
// version 133 with an effect list, text8, workmanship and frequency.
const Bytes kType133 = {
    21,  'b', 'a', 's', 'e', '_', 'x', 0,                        // tag, name
    0,   'c', 0,   'X', 0,                                       // text1, class, display name
    0,   0,   0,   '8', 0,                                       // text4, icon variant, weapon sprite, text8
    1,   6,   50,  0,   0,   0,   1,   0,                        // effects: list tag, value 50, one effect
    5,   0,   5,   0,   0,   0,   0,   0, 0,  0, 7,    3, 1, 0,  // fortify skill 7
    250, 0,   0,   0,                                            // price
    150, 0,   3,   0,   9,   0,   0,   0, 40, 0, 0x20, 3,        // weight .. maximum
    2,   1,   2,   1,   2,   6,   3};  // level, class, subclass, alignment, flags, work, frequency

// Version 62 to 72 store one more text after the display name.
const Bytes kType62 = {21,  'b', 'a', 's', 'e', '_', 'x', 0, 0,    'c', 0, 'X', 0, 'o', 'l',
                       'd', 0,   0,   0,   0,   0,   0,   0, 0,    250, 0, 0,   0, 150, 0,
                       3,   0,   9,   0,   0,   0,   40,  0, 0x20, 3,   2, 1,   2, 1,   2};

// The type with its name emptied: text1 takes the name's bytes, so nothing after them moves.
Bytes Nameless(Bytes chunk) {
  // Offset 5 comes after the four bytes of the chunk head and the tag. The leading zero ends the
  // name at once, and "base_x" then becomes text1 within the same eight bytes.
  const Bytes moved = {0, 'b', 'a', 's', 'e', '_', 'x', 0};
  std::copy(moved.begin(), moved.end(), chunk.begin() + 5);
  return chunk;
}

// The chunk of TypeChunk47 with other damage bounds.
Bytes WithDamage(Bytes chunk, uint8_t least, uint8_t most) {
  // These are the low bytes of two 16-bit values. Their high bytes stay 0, so the bounds are
  // exactly the arguments.
  chunk[30] = least;
  chunk[32] = most;
  return chunk;
}

// The type of TypeChunk47 with its shown name emptied: text4 takes the letter, so nothing after it moves.
Bytes Unshown(Bytes chunk) {
  // The zero at 15 ends the shown name at once, and the zero already at 17 ends the "X" that now
  // belongs to text4.
  chunk[15] = 0;
  chunk[16] = 'X';
  return chunk;
}

// The type of TypeChunk47 of the class "b".
Bytes OfClassB(Bytes chunk) {
  chunk[13] = 'b';
  return chunk;
}

// kType133 with its effects worth that much gold.
Bytes WithWorth(Bytes type, int32_t gold) {
  // The value starts at offset 20, behind the strings and the two bytes that open the list. Going
  // through unsigned makes the shift well defined for negative amounts: -250 becomes 0x06, 0xFF,
  // 0xFF, 0xFF.
  for (int i = 0; i < 4; ++i) type[20 + i] = uint8_t(uint32_t(gold) >> (8 * i));
  return type;
}

// kType133 as a ring, whose price does not follow its condition.
Bytes AsRing(Bytes type) {
  // The record ends with seven single bytes: level, class, subclass, alignment, flags, workmanship
  // and frequency. Counting from the end finds the class whatever comes before it.
  const size_t itemClass = type.size() - 6;
  type[itemClass] = 4;
  type[itemClass + 1] = 2;
  return type;
}

// The three layouts store the same type, so one set of expectations serves them all. A failed
// assertion only leaves this function; the calling test goes on.
void ExpectTypeX(const SItemType* type, int version) {
  ASSERT_NE(type, nullptr) << version;
  EXPECT_STREQ(type->className, "c");
  EXPECT_STREQ(type->displayName, "X");
  EXPECT_EQ(type->price, 250);
  EXPECT_EQ(type->weight, 150);
  EXPECT_EQ(type->damageMin, 3);
  EXPECT_EQ(type->damageMax, 9);
  EXPECT_EQ(type->enchantCapacity, 40);
  EXPECT_EQ(type->maxCondition, 800);
  EXPECT_EQ(type->level, 2);
  EXPECT_EQ(type->itemClass, 1);
  EXPECT_EQ(type->subclass, 2);
  EXPECT_EQ(type->alignment, 1);
  EXPECT_EQ(type->flags, 2);
}

TEST(ItemChunks, TypesInTheChunkRecordBefore48AndInTheirOwnFrom48) {
  {
    SItemTypes table;
    // Before version 48 the type sits inside its chunk record, so four records are read and the
    // cursor ends at 4004.
    EXPECT_EQ(ReadItemChunks(table, {kPictureP, kEmptyAnimations, kClassC, TypeChunk47()}, 47), kFirst + 4);
    ASSERT_EQ(table.types.Size(), 1);
    ExpectTypeX(table.FindType("base_x"), 47);
    EXPECT_EQ(table.types[0]->effects, nullptr);
    EXPECT_EQ(table.types[0]->frequency, 1) << "no frequency before 85";
    EXPECT_EQ(table.keptRecords.Size(), 4);
  }
  {
    SItemTypes table;
    // Here the count stands alone in a record and the type follows in the next one, so the same
    // content takes five records.
    EXPECT_EQ(ReadItemChunks(table, {kPictureP, kEmptyAnimations, kClassC, {20, 0, 1, 0}, kType62}, 62),
              kFirst + 5);
    ExpectTypeX(table.FindType("base_x"), 62);
    EXPECT_EQ(table.keptRecords.Size(), 4) << "the count record is freed, the type's kept";
  }
  {
    SItemTypes table;
    table.Init(nullptr);
    EXPECT_EQ(ReadItemChunks(table, {kPictureP, kEmptyAnimations, kClassC, {20, 0, 1, 0}, kType133}, 133),
              kFirst + 5);
    const SItemType* type = table.FindType("base_x");
    ExpectTypeX(type, 133);
    EXPECT_STREQ(type->text8, "8");
    EXPECT_EQ(type->workmanship, 6);
    EXPECT_EQ(type->frequency, 3);
    ASSERT_NE(type->effects, nullptr);
    EXPECT_EQ(type->effects->value, 50);
    EXPECT_EQ(type->effects->First()->key, 7);
    // The writer has to split the chunk in the same way: the fourth record holds only the count,
    // and the fifth must equal the bytes that were read.
    const std::vector<Bytes> written = WrittenChunks(table, 133);
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[3], (Bytes{20, 0, 1, 0}));
    EXPECT_EQ(written[4], kType133);
  }
}

TEST(ItemChunks, ValuesOutsideTheirTablesAreFatalNamingTheRecord) {
  // Each refused read gets a table of its own, so nothing from an earlier attempt can affect the
  // next check.
  SItemTypes level7;
  EXPECT_FATAL_DETAIL(ReadItemChunks(level7, {kPictureP, kEmptyAnimations, kClassC, TypeChunk47(7, 1)}, 47),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 305),
                      "Item type \"base_x\" in OrvaneTest record 4003 has level 7; levels go from 0 to 6");
  // The level is 6, the highest allowed, so that only the class can be the reason for the refusal.
  SItemTypes class16;
  EXPECT_FATAL_DETAIL(ReadItemChunks(class16, {kPictureP, kEmptyAnimations, kClassC, TypeChunk47(6, 16)}, 47),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 306),
                      "Item type \"base_x\" in OrvaneTest record 4003 has class 16; classes go from 0 to 15");
  // The kind within the class, the alignment and the sign of the price.
  struct Case {
    Bytes chunk;
    int line;
    const char* detail;
  };
  // Every case spoils one value of an otherwise valid type and expects the message for just that
  // value. The subclass range depends on the class: 0 to 13 for class 1, 1 to 8 for class 2, 1 to
  // 2 for class 11.
  const Case cases[] = {
      {TypeChunk47(2, 1, 14), 307,
       "Item type \"base_x\" in OrvaneTest record 4003 has subclass 14; class 1 has "
       "subclasses 0 to 13"},
      {TypeChunk47(2, 2, 0), 307,
       "Item type \"base_x\" in OrvaneTest record 4003 has subclass 0; class 2 has "
       "subclasses 1 to 8"},
      {TypeChunk47(2, 11, 3), 307,
       "Item type \"base_x\" in OrvaneTest record 4003 has subclass 3; class 11 has "
       "subclasses 1 to 2"},
      {TypeChunk47(2, 1, 2, 128), 308,
       "Item type \"base_x\" in OrvaneTest record 4003 has alignment 128; "
       "alignments go from 0 to 2"},
      {TypeChunk47(2, 11, 2, 0, 0xFF), 309,
       "Item type \"base_x\" in OrvaneTest record 4003 has the price "
       "-16776966; prices are not negative"},
      {Nameless(TypeChunk47()), 310, "An item type in OrvaneTest record 4003 has an empty name"},
      {WithDamage(TypeChunk47(), 10, 9), 311,
       "Item type \"base_x\" in OrvaneTest record 4003 has the damage 10 to 9; the least is above the most"},
      {Unshown(TypeChunk47()), 314, "Item type \"base_x\" in OrvaneTest record 4003 has an empty shown name"},
      {OfClassB(TypeChunk47()), 315,
       "Item type \"base_x\" in OrvaneTest record 4003 has the class \"b\", which no world defines"},
  };
  for (const Case& c : cases) {
    SItemTypes table;
    EXPECT_FATAL_DETAIL(ReadItemChunks(table, {kPictureP, kEmptyAnimations, kClassC, c.chunk}, 47),
                        OrvaneTest::FatalHead("Objects/SItemTypes", c.line), c.detail);
  }
  // A class whose picture no world read so far defines.
  SItemTypes pictureless;
  // The class names the picture "p" while the picture chunk is empty. The error arises with the
  // class, hence record 4002, before any type refers to it.
  EXPECT_FATAL_DETAIL(
      ReadItemChunks(pictureless, {kEmptyPictures, kEmptyAnimations, kClassSword, {20, 0, 0, 0}}, 133),
      OrvaneTest::FatalHead("Objects/SItemTypes", 313),
      "Item class \"bres_sword\" in OrvaneTest record 4002 has the picture \"p\", which no "
      "world defines");
  // The last of each is taken: a bolt quiver, a belt, evil, a lockpick for free, one damage.
  for (const Bytes& chunk : {TypeChunk47(2, 1, 13), TypeChunk47(2, 3, 8), TypeChunk47(2, 1, 2, 2),
                             WithDamage(TypeChunk47(), 9, 9)}) {
    // The limits are inclusive, and equal damage bounds pass because only a least above the most
    // is refused.
    SItemTypes table;
    ReadItemChunks(table, {kPictureP, kEmptyAnimations, kClassC, chunk}, 47);
    EXPECT_EQ(table.types.Size(), 1);
  }
  // A ring whose effects take its whole price is worth nothing; a class may show a picture of a world
  // opened before its own.
  SItemTypes worthless;
  // The ring costs 250 and its effects are worth -250, so the sum is exactly 0.
  ReadItemChunks(worthless,
                 {kPictureP, kEmptyAnimations, kClassC, {20, 0, 1, 0}, WithWorth(AsRing(kType133), -250)},
                 133);
  ASSERT_EQ(worthless.types.Size(), 1);
  EXPECT_EQ(worthless.types[0]->GetPrice(nullptr), 0);
  // ... and a type may name a class of a world opened before its own.
  SItemTypes twoWorlds;
  // Four reads go into one table. The second one's class uses the picture "p" of the first, and
  // the last one's type uses the class "c" of the third, so names are looked up in everything read
  // so far and not only in the current world.
  ReadItemChunks(twoWorlds, {kPictureP, kEmptyAnimations, kEmptyClasses, {20, 0, 0, 0}}, 133);
  ReadItemChunks(twoWorlds, {kEmptyPictures, kEmptyAnimations, kClassSword, {20, 0, 0, 0}}, 133);
  EXPECT_NE(twoWorlds.FindItemClass("bres_sword"), nullptr);
  ReadItemChunks(twoWorlds, {kPictureP, kEmptyAnimations, kClassC, {20, 0, 0, 0}}, 133);
  ReadItemChunks(twoWorlds, {kEmptyPictures, kEmptyAnimations, kEmptyClasses, TypeChunk47()}, 47);
  EXPECT_NE(twoWorlds.FindType("base_x"), nullptr);
  SItemTypes wrongTag;
  Bytes type = kType133;
  // A type record starts with tag 21 (0x15). With 20 (0x14) in its place the archive itself
  // refuses it, in record 4004, because 4003 holds only the count.
  type[0] = 20;
  EXPECT_FATAL_DETAIL(
      ReadItemChunks(wrongTag, {kPictureP, kEmptyAnimations, kClassC, {20, 0, 1, 0}, type}, 133),
      OrvaneTest::FatalHead("Core/SArchive", 140), "OrvaneTest record 4004: expected tag 0x15, found 0x14");
  SItemTypes missing;
  // The count announces two types but only one record follows it.
  EXPECT_THROW(ReadItemChunks(missing, {kPictureP, kEmptyAnimations, kClassC, {20, 0, 2, 0}, kType133}, 133),
               OrvaneTest::FatalErrorException)
      << "a type record the count promises is missing";
}

// Cursed effects worth less than nothing: the type is kept, and no item of it sells for less than nothing.
TEST(ItemChunks, ACursedTypeIsWorthNothingWhereItsEffectsTakeMoreThanItsPrice) {
  // The condition scales the price first, then the worth of the effects is added, and a negative
  // sum becomes 0. At 400 of 800 this is 250 x 400 / 800 - 50 = 75; at 100 it is 31 - 50, so 0.
  // The ring skips the scaling and stays at 250 - 200 = 50 at any condition.
  struct Case {
    Bytes type;
    int condition;  // -1: the type alone
    int32_t price;
  };
  // A long sword of price 250 and best condition 800 (its price follows its condition), and a ring.
  const Case cases[] = {
      {WithWorth(kType133, -50), -1, 200},
      {WithWorth(kType133, -50), 800, 200},
      {WithWorth(kType133, -50), 400, 75},
      {WithWorth(kType133, -50), 100, 0},
      {WithWorth(kType133, -50), 0, 0},
      {WithWorth(AsRing(kType133), -300), -1, 0},
      {WithWorth(AsRing(kType133), -300), 0, 0},
      {WithWorth(AsRing(kType133), -200), -1, 50},
      {WithWorth(AsRing(kType133), -200), 800, 50},
  };
  for (const Case& c : cases) {
    SItemTypes table;
    ReadItemChunks(table, {kPictureP, kEmptyAnimations, kClassC, {20, 0, 1, 0}, c.type}, 133);
    ASSERT_EQ(table.types.Size(), 1);
    const SItemType& type = *table.types[0];
    SItemEntry entry;
    entry.type = &type;
    // For -1 this stores 65535, which does no harm because the entry is then not passed to
    // GetPrice.
    entry.value = uint16_t(c.condition);
    EXPECT_EQ(type.GetPrice(c.condition < 0 ? nullptr : &entry), c.price)
        << "class " << int(type.itemClass) << ", worth " << type.effects->value << ", condition "
        << c.condition;
  }
}

// ---- Every gate, through the writer ----

// A table with one of each record and every field set away from its default.
void Fill(SItemTypes& table) {
  // The records refer to one another by name: the class to this picture and to the animation, the
  // types to the class. The reader refuses a class whose picture is unknown and a type whose class
  // is unknown, so these names must match.
  auto picture = std::make_unique<SItemPicture>();
  picture->name.SetName("bres_ipotion");
  picture->noImage = 0;
  picture->mediaVariants.Add("bres_ipotion_red");
  table.pictures.Add(std::move(picture));

  auto swing = std::make_unique<SItemAnimation>();
  swing->name.SetName("bres_swing");
  swing->kind = 4;
  swing->text3 = "third";
  swing->numbers[0] = 11;
  swing->numbers[1] = 12;
  // The animation has five frames, 0 to 4. Both the rest frame 3 and the first further byte 4 have
  // to stay in that range, or reading the table back would be fatal.
  swing->restFrame = 3;
  swing->furtherBytes[0] = 4;
  swing->furtherBytes[1] = 5;
  swing->placeA = 6;
  swing->placeB = 7;
  swing->variantName = "bres_swingred";
  swing->soundName = "bsnd_swing";
  for (const char* frame : {"bres_swing1", "bres_swing2", "bres_swing3", "bres_swing4", "bres_swing5"})
    swing->imageNames.Add(frame);
  swing->mediaVariants.Add("bres_swingblue");
  table.animations.Add(std::move(swing));

  auto sword = std::make_unique<SItemClass>();
  sword->name.SetName("bres_sword");
  sword->pictureName = "bres_ipotion";
  sword->iconName = "bres_ipotion";
  sword->animationName = "bres_swing";
  // A negative number shows that the sign survives writing and reading.
  sword->number = -5;
  // Gives 20 to 25. The sixth number is the one that older versions do not store.
  for (int i = 0; i < 6; ++i) sword->numbers[i] = int16_t(i + 20);
  sword->bytes[0] = 7;
  table.classes.Add(std::move(sword));

  // The two types differ in their name and in the ring's effects, so each version is read with and
  // without an effect list.
  for (const char* name : {"base_sword", "base_ring"}) {
    auto type = std::make_unique<SItemType>();
    type->name.SetName(name);
    type->text1 = "one";
    type->className = "bres_sword";
    type->displayName = "Sword";
    type->text4 = "four";
    type->iconVariantName = "bres_iv";
    type->weaponSpriteName = "bres_ws";
    type->text8 = "eight";
    type->price = 3;
    type->weight = 1;
    type->damageMin = 2;
    type->damageMax = 3;
    type->armour = 4;
    type->enchantCapacity = 5;
    type->maxCondition = 6;
    type->workmanship = 8;
    type->level = 6;
    type->frequency = 9;
    type->itemClass = 1;
    type->subclass = 11;
    type->alignment = 2;
    type->flags = 16;
    if (std::strcmp(name, "base_ring") == 0) {
      type->effects = std::make_unique<SEnchantmentList>();
      type->effects->value = 99;
      // The last argument is the range, which is stored from version 25 on.
      type->effects->entries.Add(Effect(22, 120, 3, 0, nullptr, 4));
    }
    table.types.Add(std::move(type));
  }
}

TEST(ItemChunks, EveryGateBothWays) {
  // Most of the versions come in neighbours around a change of the format, such as 3 and 4 for the
  // rest frame or 84 and 85 for the frequency, so a gate that is off by one fails on one side.
  const int versions[] = {3,  4,  17, 18, 24, 25, 28, 29, 41, 42, 44, 45, 46, 47,  48,  61,  62,  63,
                          64, 72, 73, 74, 75, 76, 77, 78, 81, 82, 83, 84, 85, 106, 107, 113, 114, 133};
  for (int version : versions) {
    SCOPED_TRACE(version);
    SItemTypes source;
    Fill(source);
    const std::vector<Bytes> records = WrittenChunks(source, version);
    // From version 48 on there are three chunks, one count record and two type records; before
    // that the four chunks hold everything.
    ASSERT_EQ(records.size(), version >= 48 ? 6u : 4u);
    SItemTypes table;
    // The cursor must end right after the last record, so the reader uses exactly as many records
    // as the writer made.
    ASSERT_EQ(ReadItemChunks(table, records, version), kFirst + records.size());

    const SItemPicture* picture = table.FindPicture("bres_ipotion");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->noImage, 0);
    EXPECT_EQ(picture->mediaVariants.Size(), 1);

    const SItemAnimation* swing = table.FindAnimation("bres_swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->kind, 4);
    EXPECT_STREQ(swing->text3, "third");
    EXPECT_EQ(swing->numbers[1], 12);
    // A field that the version does not store keeps the value of a new object. The expectations
    // below name that value on the other side of each gate: mostly 0 or a null string, but 1000
    // for the sixth class number and 1 for the frequency.
    EXPECT_EQ(swing->restFrame, version >= 4 ? 3 : 0);
    EXPECT_EQ(swing->furtherBytes[1], version >= 75 ? 5 : 0);
    EXPECT_EQ(swing->placeA, version >= 77 ? 6 : 0);
    EXPECT_EQ(swing->placeB, version >= 78 ? 7 : 0);
    // EXPECT_STREQ accepts two null pointers as equal, so a name that was not stored must be null
    // and not an empty string.
    EXPECT_STREQ(swing->variantName, version >= 82 ? "bres_swingred" : nullptr);
    EXPECT_STREQ(swing->soundName, version >= 107 ? "bsnd_swing" : nullptr);
    ASSERT_EQ(swing->imageNames.Size(), 5);
    EXPECT_STREQ(swing->imageNames.At(1), "bres_swing2");
    EXPECT_EQ(swing->mediaVariants.Size(), version >= 18 ? 1 : 0);

    const SItemClass* sword = table.FindItemClass("bres_sword");
    ASSERT_NE(sword, nullptr);
    EXPECT_STREQ(sword->animationName, "bres_swing");
    EXPECT_EQ(sword->number, -5);
    EXPECT_EQ(sword->numbers[4], 24);
    EXPECT_EQ(sword->numbers[5], version >= 29 ? 25 : 1000);
    EXPECT_EQ(sword->bytes[0], 7);
    // Fill does not set the second byte, so 3 is the value a class starts with.
    EXPECT_EQ(sword->bytes[1], 3);

    ASSERT_EQ(table.types.Size(), 2);
    for (const SItemType* type : table.types) {
      EXPECT_STREQ(type->text1, "one");
      EXPECT_STREQ(type->displayName, "Sword");
      EXPECT_STREQ(type->text4, "four");
      EXPECT_STREQ(type->weaponSpriteName, "bres_ws");
      EXPECT_STREQ(type->text8, version >= 114 ? "eight" : nullptr);
      EXPECT_EQ(type->price, 3);
      EXPECT_EQ(type->maxCondition, 6);
      EXPECT_EQ(type->workmanship, version >= 64 ? 8 : 0);
      EXPECT_EQ(type->frequency, version >= 85 ? 9 : 1);
      EXPECT_EQ(type->level, 6);
      EXPECT_EQ(type->itemClass, 1);
      EXPECT_EQ(type->subclass, 11);
      EXPECT_EQ(type->alignment, 2);
      EXPECT_EQ(type->flags, 16);
    }
    const SItemType* ring = table.FindType("base_ring");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->effects, nullptr);
    EXPECT_EQ(ring->effects->value, 99);
    EXPECT_EQ(ring->effects->First()->range, version >= 25 ? 4 : 0);
    // A type without effects must come back with no list at all, not with an empty one.
    EXPECT_EQ(table.FindType("base_sword")->effects, nullptr);
  }
}

// ---- The rules ----

class ItemRules : public OrvaneTest::TablesGame {
 protected:
  // Adds the type to the game's table. Level and frequency default to 1, so a type is open to the
  // random tables unless a test says otherwise.
  SItemType& AddType(const char* name, uint8_t itemClass, uint8_t subclass, uint8_t level = 1,
                     uint8_t frequency = 1) {
    SItemType& type = AddItemType(name, itemClass, subclass);
    type.level = level;
    type.frequency = frequency;
    return type;
  }
  void AddWorld(const char* id) {
    auto world = std::make_unique<SDungeonWorld>();
    // Copies exactly four characters and no terminator, so the identifier passed in must have at
    // least four. The world added last is the current one.
    std::memcpy(world->id, id, 4);
    game->worldList.AddWorld(std::move(world));
  }
  // The random tables hold positions in the type table; turning them into names makes a failed
  // comparison readable.
  std::vector<std::string> Names(const std::vector<uint32_t>& indexes) {
    std::vector<std::string> names;
    for (uint32_t index : indexes) names.push_back(game->itemTypes.types[int(index)]->name.name);
    return names;
  }
};

using NameList = std::vector<std::string>;

TEST_F(ItemRules, RandomTablesTakeTheCurrentAndTheBaseWorld) {
  // The order of these calls fixes the positions that the tables store: base_sword is 0 and
  // BASE_bow is 1, the number counted further down.
  AddType("base_sword", 1, 1, 1, 1);
  AddType("BASE_bow", 1, 9, 1, 2);    // the prefix ignores case; frequency 2 weighs 10
  AddType("base_key", 11, 1, 0, 1);   // level 0: never random
  AddType("base_relic", 4, 1, 1, 0);  // frequency 0: never in a shop
  AddType("isle_spear", 1, 1, 1, 1);
  AddType("fens_axe", 1, 1, 1, 1);  // another world's
  AddType("bas", 1, 1, 1, 1);       // too short to carry a prefix
  AddType("isle_potion", 8, 1, 6, 255);
  SItemTypes& items = game->itemTypes;

  items.BuildRandomTables();
  EXPECT_TRUE(items.RandomByLevel(1).empty()) << "no world loaded";

  AddWorld("base");
  AddWorld("isle");  // now the current world
  // The tables are built from the worlds loaded at this moment and do not follow later changes, so
  // each change below is followed by another build.
  items.BuildRandomTables();
  // The table by level lists a type once, whatever its frequency, so the relic with frequency 0 is
  // in it.
  EXPECT_EQ(Names(items.RandomByLevel(1)), (NameList{"base_sword", "BASE_bow", "base_relic", "isle_spear"}));
  EXPECT_TRUE(items.RandomByLevel(0).empty());
  const std::vector<uint32_t>& weapons = items.RandomByLevelAndClass(1, 1);
  // The table by level and class repeats a type by its weight. Frequency 1 counts once, 2 counts
  // 10 times and 255 counts 1275 times, so from 2 on the weight is five times the frequency here.
  EXPECT_EQ(weapons.size(), 1u + 10u + 1u);
  EXPECT_EQ(std::count(weapons.begin(), weapons.end(), 1u), 10) << "the bow ten times";
  EXPECT_TRUE(items.RandomByLevelAndClass(1, 4).empty()) << "frequency 0";
  EXPECT_EQ(items.RandomByLevelAndClass(6, 8).size(), 1275u);
  // A level or class outside the tables answers with an empty list instead of an error, so callers
  // need no range check of their own.
  EXPECT_TRUE(items.RandomByLevelAndClass(7, 1).empty());
  EXPECT_TRUE(items.RandomByLevelAndClass(1, 16).empty());
  EXPECT_TRUE(items.RandomByLevel(-1).empty());

  // Without the base world only the current world's types are random.
  game->worldList.worlds.erase(game->worldList.worlds.begin());
  items.BuildRandomTables();
  EXPECT_EQ(Names(items.RandomByLevel(1)), (NameList{"isle_spear"}));

  // A cell may pass 65,535 entries.
  for (int i = 0; i < 60; ++i) AddType("isle_many", 8, 1, 6, 255);
  // 61 types of weight 1275 make 77,775 entries, more than a 16-bit count can hold.
  items.BuildRandomTables();
  EXPECT_EQ(items.RandomByLevelAndClass(6, 8).size(), 61u * 1275u);
}

TEST_F(ItemRules, CreatingItems) {
  SItemType& sword = AddType("base_sword", 1, 2);
  sword.maxCondition = 1000;
  // A quality of -1 asks for full condition, while any other value is a percentage of the maximum,
  // kept between 0 and 100: 50 gives 500, 255 gives 1000 and -7 gives 0.
  EXPECT_EQ(sword.CreateItem(-1)->value, 1000);
  EXPECT_EQ(sword.CreateItem(50)->value, 500);
  EXPECT_EQ(sword.CreateItem(0)->value, 0);
  EXPECT_EQ(sword.CreateItem(255)->value, 1000) << "a quality past 100 is full";
  EXPECT_EQ(sword.CreateItem(-7)->value, 0);
  EXPECT_EQ(sword.CreateItem(50)->type, &sword);
  EXPECT_EQ(sword.CreateItem(50)->effects, nullptr);
  for (uint8_t itemClass : {2, 3, 6, 11, 12})
    EXPECT_EQ(AddType("c", itemClass, 1).CreateItem(-1)->value, 1000);

  // Uses the seed of the game's own generator, so both yield the same numbers. This only works if
  // the items created above took no draw.
  Random expected;
  expected.SeedWith(20240611);
  std::set<int> seen;
  for (uint8_t subclass : {8, 11, 13}) {
    SItemType& quiver = AddType("base_quiver", 1, subclass);
    for (int i = 0; i < 100; ++i) {
      // For these subclasses the value is a number of pieces. The quality of 50 plays no part, and
      // each item takes one draw for 10 to 19 pieces.
      const int value = quiver.CreateItem(50)->value;
      EXPECT_EQ(value, 10 + expected.Next(10));
      seen.insert(value);
    }
  }
  // Over 300 items both ends of the range must turn up.
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 19);

  SItemType& wand = AddType("base_wand", 9, 4);
  EXPECT_EQ(wand.CreateItem(-1)->value, 0) << "no effect, no charges";
  wand.effects = std::make_unique<SEnchantmentList>();
  wand.effects->entries.Add(Effect(31, 12, 2, 0, "base_spellheal"));
  // A wand starts with as many charges as its effect has strength, and -1 does not change that.
  EXPECT_EQ(wand.CreateItem(-1)->value, 12);
  wand.effects->entries[0]->strength = -4;
  EXPECT_EQ(wand.CreateItem(-1)->value, 0) << "no charges, not 65,532";
  // Items without condition, pieces or charges start with the value 0.
  for (auto [itemClass, subclass] :
       std::vector<std::pair<uint8_t, uint8_t>>{{8, 1}, {10, 1}, {9, 1}, {4, 2}, {15, 1}})
    EXPECT_EQ(AddType("x", itemClass, subclass).CreateItem(-1)->value, 0);
}

TEST_F(ItemRules, LootFromNamedAndRandomSpecifications) {
  SItemType& sword = AddType("base_sword", 1, 2, 1);
  sword.maxCondition = 1000;
  AddType("base_ring", 4, 2, 1);
  AddType("base_amulet", 4, 1, 2);
  AddWorld("base");
  game->itemTypes.BuildRandomTables();

  PointerArray<SLootSpec> specs;
  auto add = [&](const char* name, uint8_t count, uint8_t level, uint8_t chance, uint8_t quality) {
    auto spec = std::make_unique<SLootSpec>();
    spec->typeName = name;
    spec->count = count;
    spec->level = level;
    spec->chance = chance;
    spec->quality = quality;
    specs.Add(std::move(spec));
  };
  // The lines cover, in this order, a sure named item, an unknown name, a named item with chance
  // 0, a random item with an even chance and two random items whose level offers nothing.
  add("base_sword", 3, 1, 100, 40);
  add("base_missing", 5, 1, 100, 100);
  add("base_sword", 4, 1, 0, 100);
  add(nullptr, 6, 1, 50, 100);
  add(nullptr, 2, 5, 100, 100);  // no types of level 5
  add(nullptr, 2, 9, 100, 100);  // no such level
  SItemList pile;
  game->itemTypes.GenerateLoot(specs, pile);

  ASSERT_GE(pile.Count(), 3);
  // Named items come first because loot is added in the order of its lines. Quality 40 of a
  // maximum of 1000 gives 400.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pile.GetEntry(i)->type, &sword);
    EXPECT_EQ(pile.GetEntry(i)->value, 400);
  }
  // Replay the draws: each random item takes one draw for its chance and one for its pick.
  Random replay;
  replay.SeedWith(20240611);
  // Three draws belong to the swords with chance 100 and four to those with chance 0. The unknown
  // type takes none, so its five pieces are left out of the count.
  for (int i = 0; i < 3 + 4; ++i) replay.Next(100);
  std::vector<const SItemType*> randomItems;
  for (int i = 0; i < 6; ++i) {
    // A draw below the chance means a hit. A miss takes no second draw, so the replay has to skip
    // the pick as well.
    if (replay.Next(100) >= 50) continue;
    // Level 1 has two types, the sword and the ring, hence a pick out of 2.
    randomItems.push_back(
        game->itemTypes.types[int(game->itemTypes.RandomByLevel(1)[size_t(replay.Next(2))])]);
  }
  for (int i = 0; i < 4; ++i) replay.Next(100);  // the specs without types still draw their chances
  ASSERT_EQ(pile.Count(), 3 + int(randomItems.size()));
  for (size_t i = 0; i < randomItems.size(); ++i) EXPECT_EQ(pile.GetEntry(int(3 + i))->type, randomItems[i]);
  // If both generators give the same next number, loot creation made exactly the draws replayed
  // here. An extra or dropped draw would shift every later random event.
  EXPECT_EQ(game->random->Next(1000000), replay.Next(1000000)) << "no draw more, no draw less";
  // The last valid position is Count() - 1, so asking for Count() is the first one that is fatal.
  EXPECT_FATAL_DETAIL(
      pile.GetEntry(pile.Count()), OrvaneTest::FatalHead("Game/SItemList", 150),
      "Item " + std::to_string(pile.Count()) + " of a list of " + std::to_string(pile.Count()));
}

TEST_F(ItemRules, LootSpecificationsNameTheirTypesThroughTheWorldsTable) {
  // A u16 count, then per loot entry: tag 24, the local type number, count, level, chance and quality.
  const Bytes specs28 = {2, 0, 24, 0, 2, 0, 3, 1, 50, 75, 24, 0, 0, 0, 1, 4, 100, 20};
  // The first line of the record reads: tag 24, a pad, type number 2, count 3, level 1, chance 50,
  // quality 75. The second one has type number 0 and level 4.
  PdbRecord record = OrvaneTest::RecordOf(specs28);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SItemList pile;
  // Reading only yields type numbers. The names follow in ResolveLootSpecs, once the table of the
  // world's types is at hand.
  pile.SerializeLootSpecs(archive, 28);
  ASSERT_EQ(pile.lootSpecs.Size(), 2);
  EXPECT_EQ(pile.lootSpecs[0]->typeNumber, 2);
  EXPECT_EQ(pile.lootSpecs[0]->count, 3);
  EXPECT_EQ(pile.lootSpecs[0]->chance, 50);
  EXPECT_EQ(pile.lootSpecs[0]->quality, 75);
  EXPECT_EQ(pile.lootSpecs[1]->level, 4);
  EXPECT_EQ(Written([&](SArchive& a) { pile.SerializeLootSpecs(a, 28); }), specs28);

  // A random item's level is a row of the random tables.
  Bytes level7 = specs28;
  // Byte 7 is the level of the first line: two bytes of count, then tag, pad, two bytes of type
  // number and the piece count. That line names type 2, so the level is checked for named items as
  // well.
  level7[7] = 7;
  PdbRecord wrongLevel = OrvaneTest::RecordOf(level7, "OrvaneTest record 4040");
  SArchive levelArchive(nullptr);
  levelArchive.AttachRecord(wrongLevel);
  SItemList levelPile;
  EXPECT_FATAL_DETAIL(levelPile.SerializeLootSpecs(levelArchive, 28),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 299),
                      "OrvaneTest record 4040: a loot line has level 7; levels go from 0 to 6");

  // This entry ends after the chance, so a reader that expected a quality byte would run past the
  // record.
  const Bytes specs27 = {1, 0, 24, 0, 2, 0, 3, 1, 50};
  PdbRecord old = OrvaneTest::RecordOf(specs27);
  SArchive oldArchive(nullptr);
  oldArchive.AttachRecord(old);
  SItemList oldPile;
  oldPile.SerializeLootSpecs(oldArchive, 27);
  EXPECT_EQ(oldPile.lootSpecs[0]->quality, 100) << "no quality before 28";

  SItemType& sword = AddType("base_sword", 1, 1);
  // A type number is a position in this list. 2 finds the sword, 0 stands for a random item and is
  // not looked up, and 1 is an empty place.
  std::vector<SItemType*> local = {nullptr, nullptr, &sword};
  pile.ResolveLootSpecs(local, "OrvaneIsle record 6004");
  EXPECT_STREQ(pile.lootSpecs[0]->typeName, "base_sword");
  EXPECT_EQ(pile.lootSpecs[1]->typeName, nullptr) << "0 is a random item";

  // The list has three places, so 3 is the first number behind its end. It fails in the same way
  // as the empty place 1.
  SLootSpec beyond;
  beyond.typeNumber = 3;
  EXPECT_FATAL_DETAIL(beyond.Resolve(local, "OrvaneIsle record 6004"),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 298),
                      "A loot line in \"OrvaneIsle record 6004\" names item type 3, which the world's local "
                      "table lacks");
  SLootSpec none;
  none.typeNumber = 1;
  EXPECT_FATAL_DETAIL(none.Resolve(local, "OrvaneIsle record 6004"),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 298),
                      "A loot line in \"OrvaneIsle record 6004\" names item type 1, which the world's local "
                      "table lacks");
}

TEST_F(ItemRules, Prices) {
  // The fixture's maximum condition is 1000, so a quality of 50 gives condition 500 and half the
  // price: 50, plus 50 for the capacity. Without an entry the price is neither scaled nor raised
  // by the capacity.
  SItemType& sword = AddType("base_sword", 1, 2);
  sword.price = 100;
  sword.enchantCapacity = 50;
  auto entry = sword.CreateItem(50);
  EXPECT_EQ(sword.GetPrice(entry.get()), 100 * 500 / 1000 + 50) << "a plain sword";
  EXPECT_EQ(sword.GetPrice(nullptr), 100);
  sword.effects = std::make_unique<SEnchantmentList>();
  sword.effects->value = 300;
  EXPECT_EQ(sword.GetPrice(entry.get()), 50 + 300) << "the type's effects replace the capacity";
  EXPECT_EQ(sword.GetPrice(nullptr), 400);
  // The price takes one source for enchantment: the entry's effects if there are any, otherwise
  // the type's, otherwise the capacity. They are not added together.
  entry->effects = std::make_unique<SEnchantmentList>();
  entry->effects->value = 20;
  EXPECT_EQ(sword.GetPrice(entry.get()), 50 + 20) << "the entry's own effects replace the type's";

  // Past 4.3 million gold the product of price and condition needs more than 32 bits.
  sword.price = 5000000;
  // 5,000,000 x 1000 is 5,000,000,000, above the 4,294,967,295 an unsigned 32-bit number can hold.
  entry->value = 1000;
  EXPECT_EQ(sword.GetPrice(entry.get()), 5000000 + 20);
  sword.price = INT32_MAX;
  // Adding the worth of the effects to the largest price must stop at the limit instead of
  // wrapping to a negative price. The next check does the same with the type's 300.
  EXPECT_EQ(sword.GetPrice(entry.get()), INT32_MAX);
  EXPECT_EQ(sword.GetPrice(nullptr), INT32_MAX);
  sword.price = 100;
  sword.maxCondition = 0;  // counts as full condition
  EXPECT_EQ(sword.GetPrice(entry.get()), 120);

  struct Case {
    uint8_t itemClass, subclass;
    bool scaled;
  };
  // Condition 250 of 1000 makes 80 into 20 where the price follows the condition. Subclasses 8 and
  // 11 of class 1 do not follow it, and neither does subclass 1 of class 11, although subclass 2
  // does.
  for (const Case& c : std::vector<Case>{{1, 2, true},
                                         {1, 8, false},
                                         {1, 11, false},
                                         {2, 3, true},
                                         {3, 1, true},
                                         {6, 1, true},
                                         {12, 1, true},
                                         {11, 2, true},
                                         {11, 1, false},
                                         {4, 2, false},
                                         {8, 1, false},
                                         {15, 1, false}}) {
    SItemType& type = AddType("t", c.itemClass, c.subclass);
    type.price = 80;
    SItemEntry item;
    item.type = &type;
    item.value = 250;
    EXPECT_EQ(type.GetPrice(&item), c.scaled ? 20 : 80) << int(c.itemClass) << "/" << int(c.subclass);
  }

  // A wand by its charges: a heal of value 100 at level 40 is 666 gold for its 10 charges.
  AddSpell("base_spellheal", 1, 100, 3);
  SItemType& wand = AddType("base_wand", 9, 4);
  wand.price = 10;
  wand.effects = std::make_unique<SEnchantmentList>();
  // The stored value is far from the computed one, so the checks show which of the two was used:
  // with an entry the price comes from the charges, without one it is the 9999.
  wand.effects->value = 9999;
  wand.effects->entries.Add(Effect(31, 10, 2, 0, "base_spellheal"));
  wand.effects->entries[0]->strengthPerLevel = 40;
  auto full = wand.CreateItem(-1);
  EXPECT_EQ(full->value, 10);
  EXPECT_EQ(wand.GetPrice(full.get()), 10 + 666);
  // Half the charges are worth half as much: 333 instead of 666. The base price of 10 stays whole.
  full->value = 5;
  EXPECT_EQ(wand.GetPrice(full.get()), 10 + 333);
  EXPECT_EQ(wand.GetPrice(nullptr), 10 + 9999) << "without an entry, the stored value";
  SItemType& empty = AddType("base_emptywand", 9, 5);
  // A type owns its effects, so the second wand needs a copy of the list rather than the same one.
  empty.effects = wand.effects->Clone();
  SItemEntry drained;
  drained.type = &empty;
  EXPECT_EQ(empty.GetPrice(&drained), 0);
}

TEST_F(ItemRules, GradesByCondition) {
  SItemType& armour = AddType("base_mail", 2, 3);
  armour.armour = 7;
  armour.workmanship = 10;
  armour.damageMin = 4;
  struct Case {
    int condition;
    int armourValue;
  };
  // The value is base x condition / maximum, rounded down, plus 1 from half condition on, but not
  // above the base: 7 x 500 / 1000 = 3 gives 4, while 499 stays at 3 and 100 gives 0.
  for (const Case& c : std::vector<Case>{{500, 4}, {499, 3}, {0, 0}, {1000, 7}, {2000, 7}, {100, 0}}) {
    EXPECT_EQ(armour.GetArmourValue(c.condition), c.armourValue) << c.condition;
  }
  EXPECT_EQ(armour.GetWorkmanship(500), 6);
  EXPECT_EQ(armour.GetDamageMin(750), 4) << "3 plus 1, never above the base";
  armour.armour = 0;
  // The extra 1 must not give armour to an item that has none.
  EXPECT_EQ(armour.GetArmourValue(1000), 0);
  armour.armour = 7;
  armour.maxCondition = 0;
  EXPECT_EQ(armour.GetArmourValue(0), 7) << "a maximum of 0 counts as full condition";

  SItemType& ring = AddType("base_ring", 4, 2);
  ring.armour = 5;
  ring.workmanship = 3;
  // A ring does not wear, so even condition 0 leaves its values whole.
  EXPECT_EQ(ring.GetArmourValue(0), 5);
  EXPECT_EQ(ring.GetWorkmanship(0), 3);
  SItemType& arrows = AddType("base_arrows", 1, 11);
  arrows.damageMin = 2;
  arrows.damageMax = 6;
  // For arrows the value is a number of pieces, not a condition, so it must not reduce their
  // damage.
  EXPECT_EQ(arrows.GetDamageMin(0), 2);
  EXPECT_EQ(arrows.GetDamageMax(1), 6);
}

TEST_F(ItemRules, DamageRangeForThePlayer) {
  SPlayer& player = game->player;
  // These values are chosen so that the bonuses differ by weapon: 47 / 16 = 2 and 47 / 25 = 1 for
  // strength, 31 / 25 = 1 and 31 / 16 = 1 for dexterity, all in whole numbers.
  player.attributes[1] = 47;  // strength
  player.attributes[2] = 31;  // dexterity
  player.attributes[3] = 40;  // endurance
  player.skills[2] = 50;
  player.skills[3] = 33;
  player.skills[4] = 16;
  player.skills[7] = 33;
  SItemType& mace = AddType("base_mace", 1, 3);
  mace.damageMin = 10;
  mace.damageMax = 20;
  using R = SItemType::DamageRange;
  // The range becomes a pair so that it can be compared and printed; full condition and a single
  // weapon are the defaults.
  auto range = [&](const SItemType& type, int condition = 1000, bool dual = false) {
    R r = type.GetDamageRange(condition, dual);
    return std::pair<int, int>{r.min, r.max};
  };
  using P = std::pair<int, int>;
  // Heavy: skill 33 changes nothing; strength / 16 + dexterity / 25 = 2 + 1.
  EXPECT_EQ(range(mace), (P{13, 23}));
  // Below 33 the damage shrinks in proportion: 32 x 10 / 33 = 9 and 32 x 20 / 33 = 19, plus the
  // bonus of 3.
  player.skills[3] = 32;  // 32 x 10 / 33, 32 x 20 / 33
  EXPECT_EQ(range(mace), (P{12, 22}));
  // Above 33 each point adds a 66th of the damage. A single point gives 10 / 66 and 20 / 66, both
  // 0 in whole numbers, so nothing changes yet.
  player.skills[3] = 34;  // + 1 x 10 / 66, + 1 x 20 / 66
  EXPECT_EQ(range(mace), (P{13, 23}));
  player.skills[3] = 99;  // + 66 x 10 / 66, + 66 x 20 / 66
  EXPECT_EQ(range(mace), (P{23, 43}));
  player.skills[3] = 33;
  // Condition is applied before the attribute bonus: half of 10 plus 1 is 6 and half of 20 plus 1
  // is 11, then 3 is added to each.
  EXPECT_EQ(range(mace, 500), (P{3 + 5 + 1, 3 + 10 + 1}));

  // Light: the light-weapon skill 50 and strength / 25 + dexterity / 16.
  SItemType& dagger = AddType("base_dagger", 1, 1);
  dagger.damageMin = 10;
  dagger.damageMax = 20;
  dagger.flags = SItemType::kFlagLightWeapon;
  // Skill 50 is 17 above 33, which adds 17 x 10 / 66 = 2 and 17 x 20 / 66 = 5.
  EXPECT_EQ(range(dagger), (P{12 + 1 + 1, 25 + 1 + 1}));
  player.AddEffect(SPlayer::kSourceSpell, nullptr, 10, 5, 1, 7, nullptr);  // accuracy: not for a dagger
  player.AddEffect(SPlayer::kSourceSpell, nullptr, 16, 5, 1, 2, nullptr);  // fortify the light-weapon skill
  // The fortified skill is 50 + 16 = 66, 33 above the mark, which adds 5 and 10. The accuracy
  // effect must leave no trace.
  EXPECT_EQ(range(dagger), (P{10 + 33 * 10 / 66 + 2, 20 + 33 * 20 / 66 + 2}));
  // Effects add up on the player, so they are removed before the next weapon is measured.
  player.ClearEffects();

  // Missiles: accuracy first, then the weapon skill capped at 50.
  SItemType& bow = AddType("base_bow", 1, 9);
  bow.damageMin = 10;
  bow.damageMax = 20;
  player.skills[3] = 80;
  player.skills[7] = 0;
  // Accuracy 0 brings the weapon's own damage to 0, but the attribute bonus of 3 is added
  // afterwards and remains.
  EXPECT_EQ(range(bow), (P{0 + 3, 0 + 3})) << "no accuracy, no hits";
  player.skills[7] = 33;
  // Uncapped, a skill of 80 would add 47 x 10 / 66 = 7 to the least damage. Capped at 50 it adds
  // 2.
  EXPECT_EQ(range(bow), (P{12 + 3, 25 + 3})) << "the heavy skill counts up to 50";
  SItemType& knife = AddType("base_knife", 1, 8);  // thrown: the light path
  knife.damageMin = 10;
  knife.damageMax = 20;
  player.skills[2] = 90;
  // The knife has no light flag, yet it uses skill 2 and the light bonuses of 1 + 1. Skill 90
  // counts as 50, as it does for the bow.
  EXPECT_EQ(range(knife), (P{12 + 1 + 1, 25 + 1 + 1}));
  player.skills[2] = 50;
  player.skills[3] = 33;

  // Alcohol: an excess of 30; drunk once it passes twice the endurance.
  player.AddEffect(SPlayer::kSourceUsed, nullptr, 130, 0, 57, 0, nullptr);
  // Twice the endurance of 40 is 80, so an excess of 30 is not enough. With endurance 10 the mark
  // is 20 and the same effect makes the player drunk.
  EXPECT_FALSE(player.IsDrunk());
  // Drink raises strength from 47 to 51 and lowers dexterity from 31 to 27: the bonus is 3 + 1.
  // Once drunk, dexterity is 24 and its share drops to 0.
  EXPECT_EQ(range(mace), (P{10 + 51 / 16 + 27 / 25, 20 + 51 / 16 + 27 / 25}));
  player.attributes[3] = 10;
  EXPECT_TRUE(player.IsDrunk());
  EXPECT_EQ(range(mace), (P{10 + 51 / 16 + 24 / 25, 20 + 51 / 16 + 24 / 25}));
  player.ClearEffects();

  // Weak and clumsy still count as 1.
  player.attributes[1] = 0;
  player.attributes[2] = 0;
  player.AddEffect(SPlayer::kSourceSpell, nullptr, -20, 5, 2, 1, nullptr);
  // A strength left at -20 would give -20 / 16 = -1 and cut the damage to 9; counted as 1 it adds
  // nothing.
  EXPECT_EQ(range(mace), (P{10, 20}));
  player.ClearEffects();
  player.attributes[1] = 47;
  player.attributes[2] = 31;

  // Dual wielding scales once more by its skill; a curse halves the spread.
  EXPECT_EQ(range(mace, 1000, true), (P{16 * 13 / 33, 16 * 23 / 33}));
  player.AddEffect(SPlayer::kSourceMonster, nullptr, 5, 30, 27, 0, nullptr);
  // The least damage stays at 13 and only the distance to the most is halved: 10 / 2 + 13 = 18.
  EXPECT_EQ(range(mace), (P{13, (23 - 13) / 2 + 13}));
}

TEST_F(ItemRules, KindsSkillsChargesAndWear) {
  struct Case {
    uint8_t itemClass, subclass;
    int kind;
  };
  // Within class 1 the subclass decides: 7 has a kind of its own, 8, 11 and 13 share one, 9 and 10
  // share another. Subclass 12 counts with the ordinary weapons here, although IsMissileWeapon
  // accepts it.
  for (const Case& c :
       std::vector<Case>{{1, 1, 3},   {1, 7, 14}, {1, 8, 15}, {1, 11, 15}, {1, 13, 15}, {1, 9, 16},
                         {1, 10, 16}, {1, 12, 3}, {2, 1, 2},  {3, 6, 2},   {4, 1, 4},   {5, 2, 13},
                         {6, 1, 0},   {7, 1, 7},  {8, 1, 6},  {9, 1, 11},  {9, 3, 11},  {9, 2, 12},
                         {9, 4, 10},  {9, 5, 10}, {9, 9, 0},  {10, 1, 0},  {11, 2, 0},  {15, 1, 0}}) {
    EXPECT_EQ(AddType("t", c.itemClass, c.subclass).GetEnchantKind(), c.kind)
        << int(c.itemClass) << "/" << int(c.subclass);
  }
  // Classes 0 and 16 enclose the range with a kind. Outside it the call is fatal, while an
  // unlisted subclass such as 9/9 gives kind 0.
  EXPECT_FATAL_DETAIL(AddType("base_odd", 0, 0).GetEnchantKind(),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 1052),
                      "Item type \"base_odd\" has class 0");
  EXPECT_FATAL_DETAIL(AddType("base_odder", 16, 0).GetEnchantKind(),
                      OrvaneTest::FatalHead("Objects/SItemTypes", 1052),
                      "Item type \"base_odder\" has class 16");

  SItemType& bow = AddType("base_bow", 1, 10);
  // A bow is governed by a weapon skill and by accuracy, skill 7, as the second one. The light
  // flag only switches the first from 3 to 2; a second skill of 0 means there is none.
  EXPECT_EQ(bow.GetGoverningSkills().skill, 3);
  EXPECT_EQ(bow.GetGoverningSkills().secondSkill, 7);
  EXPECT_EQ(bow.GetGoverningSkills().subclass, 10);
  bow.flags = SItemType::kFlagLightWeapon;
  EXPECT_EQ(bow.GetGoverningSkills().skill, 2);
  EXPECT_EQ(AddType("s", 1, 2).GetGoverningSkills().secondSkill, 0);
  EXPECT_EQ(AddType("h", 2, 3).GetGoverningSkills().skill, 6);
  EXPECT_EQ(AddType("l", 3, 3).GetGoverningSkills().skill, 5);
  EXPECT_EQ(AddType("r", 4, 2).GetGoverningSkills().skill, 0);
  EXPECT_TRUE(AddType("m", 1, 12).IsMissileWeapon());
  EXPECT_FALSE(AddType("q", 1, 11).IsMissileWeapon());

  SItemType& potion = AddType("base_potion", 8, 1);
  potion.effects = std::make_unique<SEnchantmentList>();
  // The effect of type 2 is no permanent increase and must be passed over. Two effects of type 56
  // follow, and the first of them, with key 2, is the one returned.
  potion.effects->entries.Add(Effect(2, 3, 4, 1));
  potion.effects->entries.Add(Effect(56, 1, 4, 2));
  potion.effects->entries.Add(Effect(56, 2, 4, 3));
  auto drink = potion.CreateItem(-1);
  ASSERT_NE(potion.FindPermanentIncrease(*drink), nullptr);
  EXPECT_EQ(potion.FindPermanentIncrease(*drink)->key, 2);
  drink->effects = std::make_unique<SEnchantmentList>();
  drink->effects->entries.Add(Effect(2, 3, 4, 1));
  EXPECT_EQ(potion.FindPermanentIncrease(*drink), nullptr) << "the entry's own effects replace the type's";

  SItemType& wand = AddType("base_wand", 9, 4);
  SItemEntry charged;
  charged.type = &wand;
  charged.value = 3;
  // Charges are refilled from the entry's own effects if it has any, otherwise from the type's.
  // With neither, the value is left alone instead of being set to 0.
  wand.ResetCharges(charged);
  EXPECT_EQ(charged.value, 3) << "no effects: nothing changes";
  wand.effects = std::make_unique<SEnchantmentList>();
  wand.effects->entries.Add(Effect(31, 15, 2));
  wand.ResetCharges(charged);
  EXPECT_EQ(charged.value, 15);
  // The entry's strength of 8 wins over the type's 15, although that would give more charges.
  charged.effects = std::make_unique<SEnchantmentList>();
  charged.effects->entries.Add(Effect(31, 8, 2));
  wand.ResetCharges(charged);
  EXPECT_EQ(charged.value, 8);
  charged.effects->entries[0]->strength = -4;
  wand.ResetCharges(charged);
  EXPECT_EQ(charged.value, 0) << "a negative strength recharges to none, not to 65,532";

  // No type is set here, because wear works on the entry's value alone.
  SItemEntry shield;
  shield.value = 1500;
  shield.ReduceCondition(2000);
  EXPECT_EQ(shield.value, 500) << "at most 1000 at a time";
  shield.ReduceCondition(600);
  // Taking 600 from 500 stops at 0; the unsigned value must not wrap round to a high condition.
  EXPECT_EQ(shield.value, 0);
  shield.value = 10;
  // A negative amount does not repair the item.
  shield.ReduceCondition(-5);
  EXPECT_EQ(shield.value, 10);
}

}  // namespace
