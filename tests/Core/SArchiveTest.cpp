/*
 * Checks the byte layout SArchive gives to values, what it reads back and how it fails, then name
 * objects that go through it and a rectangle test. Written runs a callback against a writing
 * archive and yields the bytes; MakeRecord wraps such bytes, or hand-made ones, in a record that a
 * reading archive takes through AttachRecord. The same Serialize calls serve both directions, so a
 * read must repeat the calls of the write in the same order. Borrowed texts and buffers point into
 * the record, which therefore has to outlive them.
 */
#include "Core/SArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Core/SName.h"
#include "Core/SNameCopy.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;

// The default name is part of the expected reports in TagsAreCheckedOnReading, so the two must
// change together.
PdbRecord MakeRecord(const Bytes& bytes, const std::string& name = "test record 1") {
  return OrvaneTest::RecordOf(bytes, name);
}

using OrvaneTest::Written;

// A number starts at a multiple of its own size and the gap before it is filled with zeros; bytes,
// tags and texts follow without a gap.
TEST(SArchive, PadsValuesToTheirAlignment) {
  struct Case {
    const char* what;
    std::function<void(SArchive&)> write;
    Bytes expected;
  };
  const Case cases[] = {
      {"byte then int",
       [](SArchive& a) {
         uint8_t b = 7;
         int32_t i = 0x01020304;
         // The byte takes offset 0, so the int skips to offset 4 behind three zeros. Its low byte
         // goes first, which turns 0x01020304 into 4, 3, 2, 1.
         a.SerializeByte(b);
         a.SerializeInt(i);
       },
       {7, 0, 0, 0, 4, 3, 2, 1}},
      {"byte then short",
       [](SArchive& a) {
         uint8_t b = 7;
         uint16_t s = 0xBEEF;
         a.SerializeByte(b);
         a.SerializeShort(s);
       },
       {7, 0, 0xEF, 0xBE}},
      {"short short int",
       [](SArchive& a) {
         uint16_t s = 1, t = 2;
         uint32_t u = 3;
         // Two shorts end at offset 4, already a multiple of four, so the int that follows gets no
         // padding.
         a.SerializeShort(s);
         a.SerializeShort(t);
         a.SerializeUInt(u);
       },
       {1, 0, 2, 0, 3, 0, 0, 0}},
      {"text then short",
       [](SArchive& a) {
         std::string text = "ab";
         int16_t s = -2;
         // The text takes three bytes with its NUL, so one zero of padding brings the short to
         // offset 4. As 16 bits, -2 is 0xFFFE, stored as 0xFE, 0xFF.
         a.SerializeString(text);
         a.SerializeShort(s);
       },
       {'a', 'b', 0, 0, 0xFE, 0xFF}},
      {"empty and null texts",
       [](SArchive& a) {
         // Each of the four calls writes a single NUL, so an empty text and a null one are the
         // same once stored.
         std::string empty;
         const char* emptyC = "";
         const char* nullC = nullptr;
         char* owned = nullptr;
         a.SerializeString(empty);
         a.SerializeCString(emptyC);
         a.SerializeCString(nullC);
         a.SerializeOwnedCString(owned);
       },
       {0, 0, 0, 0}},
      {"empty 16-bit buffer",
       [](SArchive& a) {
         const uint8_t* data = nullptr;
         uint16_t length = 0;
         a.SerializeBuffer16(data, length);
       },
       {0, 0}},
      {"tag, 32-bit buffer, align",
       [](SArchive& a) {
         // The tag takes offset 0, the length is padded to 4 and the payload fills 8 to 10.
         // AlignTo(8) then adds five zeros to end at 16.
         static const uint8_t payload[] = {9, 8, 7};
         const uint8_t* data = payload;
         uint32_t length = 3;
         a.SerializeTag('g');
         a.SerializeBuffer32(data, length);
         a.AlignTo(8);
       },
       {'g', 0, 0, 0, 3, 0, 0, 0, 9, 8, 7, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

// Sizes are mixed on purpose of layout: the first int is padded from offset 2 to 4, and the first
// short from 9 to 10. A reader that padded differently from the writer would get wrong values from
// there on.
TEST(SArchive, EveryPrimitiveReadsBackWhatWasWritten) {
  static const uint8_t payload[] = {1, 2, 3, 4, 5};
  Bytes image = Written([](SArchive& a) {
    uint8_t tag = 'U';
    uint8_t b = 0xAB;
    int8_t sb = -5;
    int32_t i = -123456789;
    uint32_t u = 0xFEDCBA98;
    uint16_t s = 0x8001;
    int16_t ss = -300;
    uint8_t raw[3] = {10, 20, 30};
    const uint8_t* data16 = payload;
    uint16_t length16 = 5;
    const uint8_t* data32 = payload;
    uint32_t length32 = 2;
    std::string text = "hello";
    std::string inPlace = "world";
    // The text is a heap array that stays with the test: writing does not take it over, hence the
    // delete[] after the last call.
    char* owned = nullptr;
    String::ReplaceCopy(owned, "copy");
    const char* borrowed = "view";
    a.SerializeTag(tag);
    a.SerializeByte(b);
    a.SerializeInt(i);
    a.SerializeByte(sb);
    a.SerializeShort(s);
    a.SerializeUInt(u);
    a.SerializeShort(ss);
    a.SerializeBytes(raw, 3);
    a.SerializeBuffer16(data16, length16);
    a.SerializeBuffer32(data32, length32);
    a.SerializeString(text);
    a.SerializeStringInPlace(inPlace);
    a.SerializeOwnedCString(owned);
    a.SerializeCString(borrowed);
    // When writing, CheckTag stores the tag and returns true. The reading half relies on that byte
    // being there.
    EXPECT_TRUE(a.CheckTag('z'));
    delete[] owned;
  });

  PdbRecord record = MakeRecord(image);
  SArchive a(nullptr);
  a.AttachRecord(record);
  EXPECT_FALSE(a.IsWriting());
  EXPECT_EQ(a.GetSize(), image.size());
  uint8_t b = 0;
  int8_t sb = 0;
  int32_t i = 0;
  uint32_t u = 0;
  uint16_t s = 0;
  int16_t ss = 0;
  uint8_t raw[3] = {};
  const uint8_t* data16 = nullptr;
  uint16_t length16 = 0;
  const uint8_t* data32 = nullptr;
  uint32_t length32 = 0;
  std::string text, inPlace;
  char* owned = nullptr;
  // Starting from an existing text makes the read replace it rather than fill a null pointer.
  String::ReplaceCopy(owned, "old text is freed");
  const char* borrowed = nullptr;
  a.SerializeTag('U');
  a.SerializeByte(b);
  a.SerializeInt(i);
  a.SerializeByte(sb);
  a.SerializeShort(s);
  a.SerializeUInt(u);
  a.SerializeShort(ss);
  a.SerializeBytes(raw, 3);
  a.SerializeBuffer16(data16, length16);
  a.SerializeBuffer32(data32, length32);
  a.SerializeString(text);
  a.SerializeStringInPlace(inPlace);
  a.SerializeOwnedCString(owned);
  a.SerializeCString(borrowed);
  EXPECT_TRUE(a.CheckTag('z'));
  // Reaching the exact end shows that padding was skipped as it was written and that a matching
  // CheckTag steps over its byte.
  EXPECT_EQ(a.GetOffset(), image.size());

  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(sb, -5);
  EXPECT_EQ(i, -123456789);
  EXPECT_EQ(u, 0xFEDCBA98u);
  EXPECT_EQ(s, 0x8001);
  EXPECT_EQ(ss, -300);
  EXPECT_EQ(Bytes(raw, raw + 3), (Bytes{10, 20, 30}));
  ASSERT_EQ(length16, 5);
  EXPECT_EQ(std::memcmp(data16, payload, 5), 0);
  EXPECT_TRUE(data16 >= record.data.get() && data16 < record.data.get() + record.size);  // no copy
  ASSERT_EQ(length32, 2u);
  EXPECT_EQ(std::memcmp(data32, payload, 2), 0);
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(inPlace, "world");
  EXPECT_STREQ(owned, "copy");
  EXPECT_STREQ(borrowed, "view");
  EXPECT_TRUE(borrowed >= reinterpret_cast<const char*>(record.data.get()));
  // Reading allocated this text for the caller, who frees it; the borrowed text belongs to the
  // record and must not be freed.
  delete[] owned;
}

// All targets start out non-empty, so a read that left them alone would fail. The three texts take
// one NUL each at offsets 0 to 2, and the length is padded from 3 to 4, which uses up the six
// bytes. An empty text becomes "" in a std::string but null in both C forms.
TEST(SArchive, EmptyTextsAndBuffersReadBackAsEmptyOrNull) {
  PdbRecord record = MakeRecord({0, 0, 0, 0, 0, 0});
  SArchive a(nullptr);
  a.AttachRecord(record);
  std::string text = "x";
  const char* borrowed = "x";
  char* owned = nullptr;
  String::ReplaceCopy(owned, "x");
  const uint8_t* data = record.data.get();
  uint16_t length = 9;
  a.SerializeString(text);
  a.SerializeCString(borrowed);
  a.SerializeOwnedCString(owned);
  a.SerializeBuffer16(data, length);
  EXPECT_EQ(text, "");
  EXPECT_EQ(borrowed, nullptr);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(data, nullptr);
}

TEST(SArchive, TagsAreCheckedOnReading) {
  PdbRecord record = MakeRecord({'a', 'b'});
  SArchive a(nullptr);
  a.AttachRecord(record);
  EXPECT_FALSE(a.CheckTag('b'));  // no move
  EXPECT_TRUE(a.CheckTag('a'));
  EXPECT_FATAL_AT(a.SerializeTag('c'), "Core/SArchive", 140);
  // The report gives the tag wanted and the byte found, as characters where they are printable.
  struct Case {
    std::vector<uint8_t> bytes;
    uint8_t tag;
    const char* detail;
  };
  // A space counts as not printable here: 0x20 is reported as a bare number, while 'W' comes with
  // both its character and its code.
  for (const Case& c : {Case{{'b'}, 'c', "test record 1: expected tag 'c' (0x63), found 'b' (0x62)"},
                        Case{{0x0A}, 0x0C, "test record 1: expected tag 0x0C, found 0x0A"},
                        Case{{' '}, 'W', "test record 1: expected tag 'W' (0x57), found 0x20"}}) {
    PdbRecord wrong = MakeRecord(c.bytes);
    a.AttachRecord(wrong);
    EXPECT_FATAL_DETAIL(a.SerializeTag(c.tag), OrvaneTest::FatalHead("Core/SArchive", 140), c.detail);
  }
  // Attaching again starts at the record's first byte, whatever was read before.
  a.AttachRecord(record);
  a.SerializeTag('a');
  a.SerializeTag('b');
  EXPECT_FALSE(a.CheckTag('b'));  // at the record's end
}

// Reports give the offset after padding, the size wanted and the record's end. Running out of
// bytes has its own report number, 152, apart from the 140 of a wrong tag.
TEST(SArchive, ReadingPastTheRecordEndIsFatal) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(SArchive&)> read;
    const char* damage;  // what the report says, after the record's name
  };
  const Case cases[] = {
      {"int",
       {1, 2, 3},
       [](SArchive& a) {
         int32_t v;
         a.SerializeInt(v);
       },
       "4 bytes at offset 0 run past its end at 3"},
      {"int after padding",
       {1, 0, 0, 0, 5},
       [](SArchive& a) {
         // The byte leaves the offset at 1 and padding moves it to 4, where only one of the four
         // bytes wanted is left. The report must name offset 4, not 1.
         uint8_t b;
         uint32_t v;
         a.SerializeByte(b);
         a.SerializeUInt(v);
       },
       "4 bytes at offset 4 run past its end at 5"},
      {"short",
       {1},
       [](SArchive& a) {
         uint16_t v;
         a.SerializeShort(v);
       },
       "2 bytes at offset 0 run past its end at 1"},
      {"byte",
       {},
       [](SArchive& a) {
         // An empty record fails on the first byte, and the wording turns singular. A tag read at
         // the end fails the same way, not as a mismatch.
         uint8_t v;
         a.SerializeByte(v);
       },
       "1 byte at offset 0 runs past its end at 0"},
      {"tag", {}, [](SArchive& a) { a.SerializeTag('U'); }, "1 byte at offset 0 runs past its end at 0"},
      {"raw bytes",
       {1, 2},
       [](SArchive& a) {
         uint8_t v[3];
         a.SerializeBytes(v, 3);
       },
       "3 bytes at offset 0 run past its end at 2"},
      {"text without NUL",
       {'a', 'b'},
       [](SArchive& a) {
         // Without a NUL the text has no known length, so the report gives only where it starts.
         std::string v;
         a.SerializeString(v);
       },
       "the text at offset 0 runs past its end at 2"},
      {"C text without NUL",
       {'a'},
       [](SArchive& a) {
         const char* v;
         a.SerializeCString(v);
       },
       "the text at offset 0 runs past its end at 1"},
      {"buffer longer than the record",
       {4, 0, 1, 2},
       [](SArchive& a) {
         // The length itself reads well as 4; it is the payload from offset 2 that has only two
         // bytes left.
         const uint8_t* d;
         uint16_t n;
         a.SerializeBuffer16(d, n);
       },
       "4 bytes at offset 2 run past its end at 4"},
      {"huge 32-bit buffer",
       {0xFF, 0xFF, 0xFF, 0xFF},
       [](SArchive& a) {
         // Offset 4 plus 0xFFFFFFFF wraps to 3 in 32 bits, which would look like it fits in a
         // record of 4 bytes. The bounds check has to hold without that wrap.
         const uint8_t* d;
         uint32_t n;
         a.SerializeBuffer32(d, n);
       },
       "4294967295 bytes at offset 4 run past its end at 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdbRecord record = MakeRecord(c.bytes, "OrvaneData record 12");
    SArchive a(nullptr);
    a.AttachRecord(record);
    EXPECT_FATAL_DETAIL(c.read(a), OrvaneTest::FatalHead("Core/SArchive", 152),
                        std::string("Damaged record \"OrvaneData record 12\": ") + c.damage);
  }
}

TEST(SArchive, RewindWritesTheNextRecordIntoTheSameBuffer) {
  SArchive a(nullptr);
  a.BeginWrite(16);
  uint8_t b = 1;
  a.SerializeByte(b);
  int32_t i = 2;
  a.SerializeInt(i);
  // One byte, three of padding and four for the int.
  EXPECT_EQ(a.GetSize(), 8u);
  a.Rewind();
  EXPECT_EQ(a.GetSize(), 0u);
  a.SerializeInt(i);  // offset 0: no padding left over from before
  EXPECT_EQ(Bytes(a.GetBuffer(), a.GetBuffer() + a.GetSize()), (Bytes{2, 0, 0, 0}));
}

TEST(SArchive, ReleaseHeldClearsTheHolder) {
  auto held = std::make_unique<SArchive>(nullptr);
  held->BeginWrite();
  // The holder is passed by reference and comes back null, so a second release is harmless and
  // callers need not test it first.
  SArchive::ReleaseHeld(held);
  EXPECT_EQ(held, nullptr);
  SArchive::ReleaseHeld(held);  // nothing held: no effect
}

TEST(SName, EqualsNeedsTwoEqualTexts) {
  SName name;
  // A name without text equals nothing, not even null or an empty text.
  EXPECT_FALSE(name.Equals(nullptr));
  EXPECT_FALSE(name.Equals(""));
  name.Assign("base_door");
  EXPECT_TRUE(name.Equals("base_door"));
  EXPECT_FALSE(name.Equals("base_doo"));
  EXPECT_FALSE(name.Equals(nullptr));
}

// An SName read from an archive points into the record, while an SNameCopy takes its own copy. In
// the image "alpha" fills offsets 0 to 5, "beta" starts at 6, and the unset third name is one NUL
// at 11.
TEST(SName, BorrowedAndOwnedNamesThroughTheArchive) {
  Bytes image = Written([](SArchive& a) {
    SName first("alpha");
    SNameCopy second("beta");
    SNameCopy third;
    first.Serialize(a, 0);
    second.Serialize(a, 0);
    third.Serialize(a, 0);
  });
  EXPECT_EQ(image, (Bytes{'a', 'l', 'p', 'h', 'a', 0, 'b', 'e', 't', 'a', 0, 0}));

  PdbRecord record = MakeRecord(image);
  SArchive a(nullptr);
  a.AttachRecord(record);
  SName first;
  // Both begin with a text so that the read has to replace one and clear the other to null.
  SNameCopy second("old"), third("old");
  first.Serialize(a, 0);
  second.Serialize(a, 0);
  third.Serialize(a, 0);
  EXPECT_EQ(first.name, reinterpret_cast<const char*>(record.data.get()));
  EXPECT_STREQ(second.name, "beta");
  EXPECT_NE(second.name, reinterpret_cast<const char*>(record.data.get()) + 6);  // a copy
  EXPECT_EQ(third.name, nullptr);

  // Copying goes through the overridden SetName, so an owned name copies.
  char source[] = "gamma";
  // The view borrows the array, so changing the array afterwards shows whether the copy has its
  // own text.
  SName view(source);
  SNameCopy copy;
  copy.CopyFrom(view);
  source[0] = 'G';
  EXPECT_STREQ(copy.name, "gamma");
  copy.CopyFrom(copy);  // from itself
  EXPECT_STREQ(copy.name, "gamma");
  copy.SetName(nullptr);
  EXPECT_EQ(copy.name, nullptr);
}

// With this rectangle x runs from 0 to 9 and y from 0 to 19, so two rectangles that share an edge
// never both contain a point.
TEST(Core, PointInRectExcludesRightAndBottomEdges) {
  EXPECT_FALSE(Core::PointInRect(10, 10, 0, 0, 10, 20));
  EXPECT_TRUE(Core::PointInRect(9, 19, 0, 0, 10, 20));
  EXPECT_TRUE(Core::PointInRect(0, 0, 0, 0, 10, 20));
  EXPECT_FALSE(Core::PointInRect(-1, 5, 0, 0, 10, 20));
  EXPECT_FALSE(Core::PointInRect(5, 20, 0, 0, 10, 20));
}

}  // namespace
