// The world chunks of the small tables: hand-laid records (fields commented) and round trips through
// the world writer on both sides of every version gate.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Game/WorldChunkOrder.h"
#include "Objects/SAttributes.h"
#include "Objects/SClasses.h"
#include "Objects/SQuests.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkills.h"
#include "Script/SScriptGlobals.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTools::WorldRecordWriter;

// Turns null into a visible text, so that a failed comparison can tell a missing text from an
// empty one.
std::string Text(const char* text) {
  return text ? text : "(null)";
}

// Reads hand-laid chunk records into the table.
template <class Table>
void ReadFixture(Table& table, const std::vector<Bytes>& records, int version) {
  // The tables share the signature of LoadFromWorld but need no common base here, as the template
  // calls it directly.
  uint32_t after =
      OrvaneTest::ReadChunkFixture(records, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
        table.LoadFromWorld(file, cursor, archive, version);
      });
  // The cursor starts at 4000 and must stop just past the last record given, at 4001 for a single
  // one. A loader that takes too few or too many records fails here.
  EXPECT_EQ(after, 4000 + records.size());
}

// Writes the table's chunk into a whole world of that version and reads it back into another table.
template <class Table>
void ReadBack(Table& written, Table& read, WorldChunk chunk, int version) {
  // The version goes into the header as one byte and is also handed to LoadFromWorld below; the
  // two must agree for the reader to expect the layout that was written.
  WorldRecordWriter::Header header;
  header.version = static_cast<uint8_t>(version);
  header.worldId = "test";
  WorldRecordWriter writer(header);
  writer.SetChunk(chunk, WorldRecordWriter::TableChunk(written));
  // The opened world is destroyed on return, yet callers go on to compare the texts read. The
  // table must therefore keep alive whatever its texts point into.
  OrvaneTest::OpenedWorld world(writer.Database("OrvaneTest"));
  const uint32_t start = writer.ChunkStarts().at(chunk);
  uint32_t cursor = start;
  SArchive archive(nullptr);
  read.LoadFromWorld(world.file(), cursor, archive, version);
  // The chunk must fit in one record and be read as one, so the cursor moves by exactly 1 from the
  // chunk's start.
  EXPECT_EQ(cursor, start + 1);
}

// ---- Script globals ----

TEST(ScriptGlobalsChunk, ValuesOfOldWorldsAreReadAndDropped) {
  const Bytes v67 = {
      16,  0,            // chunk tag, pad
      2,   0,            // count
      17,  'g', '1', 0,  // tag, name
      1,                 // isText
      '5', 0,            // the text "5"
      17,  'g', '2', 0,  // tag, name
      0,                 // isText
      7,   0,   0,   0,  // the integer 7 at offset 16
  };
  SScriptGlobals globals;
  ReadFixture(globals, {v67}, 67);
  ASSERT_EQ(globals.records.Size(), 2);
  // The record holds "5" and 7, but both globals must come out as the integer 0. The value bytes
  // still have to be stepped over, or the tag of "g2" would be looked for in the middle of the
  // first value.
  for (SScriptGlobal* global : globals.records) {
    EXPECT_FALSE(global->value.IsText());
    EXPECT_EQ(global->value.number, 0);
  }
  EXPECT_STREQ(globals.records[1]->name.name, "g2");

  const Bytes v68 = {16, 0, 2, 0, 17, 'g', '1', 0, 17, 'g', '2', 0};  // tag and name only
  SScriptGlobals newer;
  ReadFixture(newer, {v68}, 68);
  EXPECT_EQ(newer.records.Size(), 2);
  EXPECT_EQ(newer.Find("g2"), newer.records[1]);
}

// Scripts and saves know a global by its name alone.
TEST(ScriptGlobalsChunk, AGlobalWithAnEmptyNameIsFatal) {
  // The second global is its tag followed directly by a NUL, an empty name. The valid "g1" before
  // it does not save the chunk.
  const Bytes nameless = {16, 0, 2, 0, 17, 'g', '1', 0, 17, 0};
  SScriptGlobals globals;
  EXPECT_FATAL_DETAIL(ReadFixture(globals, {nameless}, 133),
                      OrvaneTest::FatalHead("Script/SScriptGlobals", 40),
                      "A script global in OrvaneTest record 4000 has an empty name");
}

TEST(ScriptGlobalsChunk, RoundTripsOnBothSidesOfVersion68) {
  // 67 is the last version with values in the chunk and 68 the first without; 133 stands for later
  // worlds.
  for (int version : {67, 68, 133}) {
    SScriptGlobals written;
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName("base_started");
    // One text and one integer make the version 67 chunk carry both forms of value. Neither may
    // survive the reading, so a loaded "base_count" is 0 and not 41.
    global->value.SetText("yes");
    written.records.Add(std::move(global));
    auto counter = std::make_unique<SScriptGlobal>();
    counter->name.SetName("base_count");
    counter->value.SetInt(41);
    written.records.Add(std::move(counter));
    SScriptGlobals read;
    ReadBack(written, read, WorldChunk::kScriptGlobals, version);
    ASSERT_EQ(read.records.Size(), 2) << version;
    EXPECT_STREQ(read.records[0]->name.name, "base_started");
    EXPECT_FALSE(read.records[0]->value.IsText()) << "a loaded global starts as the integer 0";
    EXPECT_EQ(read.records[1]->value.number, 0);
  }
}

TEST(ScriptGlobalsSave, KindsAndValuesRoundTripAndUnknownNamesAreDropped) {
  SScriptGlobals saved;
  for (const char* name : {"a", "b", "gone"}) {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(name);
    saved.records.Add(std::move(global));
  }
  saved.records[0]->value.SetText("12");
  saved.records[1]->value.SetInt(-5);
  // A saved value is the name, the isText byte and then either a text or a 32-bit integer at an
  // offset divisible by 4. The isText byte of "b" is at 12, so three zeros lead to 16; that of
  // "gone" is at 25, so two zeros lead to 28.
  const Bytes record = OrvaneTest::Written([&](SArchive& a) { saved.SaveValues(a); });
  EXPECT_EQ(record, (Bytes{16,   0,    3,    0,             // tag, pad, count
                           'a',  0,    1,    '1',  '2', 0,  // "a": a text
                           'b',  0,    0,    0,    0,   0,  // "b": an integer, padding to offset 16
                           0xFB, 0xFF, 0xFF, 0xFF,          // -5
                           'g',  'o',  'n',  'e',  0,   0, 0, 0, 0, 0, 0, 0}));

  SScriptGlobals loaded;
  // The order differs from the saved one, so values must be matched by name and not by position.
  // "b" is declared twice here but saved once, and "gone" is not declared.
  for (const char* name : {"b", "a", "b"}) {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(name);
    // 99 is not among the saved values, so a global that still has it afterwards was left
    // untouched.
    global->value.SetInt(99);
    loaded.records.Add(std::move(global));
  }
  PdbRecord attached = OrvaneTest::RecordOf(record, "Save1.save record 3002");
  SArchive archive(nullptr);
  archive.AttachRecord(attached);
  loaded.LoadValues(archive);
  EXPECT_TRUE(loaded.records[1]->value.IsText());
  EXPECT_EQ(loaded.records[1]->value.text, "12");
  EXPECT_FALSE(loaded.records[0]->value.IsText());
  EXPECT_EQ(loaded.records[0]->value.number, -5);
  EXPECT_EQ(loaded.records[2]->value.number, 99) << "values go to the first global of a name";
}

// Two worlds that declare one name: each copy gets its own value back, so the one that scripts set
// keeps it (the later value would have put the other copy's over it).
TEST(ScriptGlobalsSave, EachCopyOfANameTakesItsOwnValueBack) {
  SScriptGlobals twice;
  for (int value : {1, 2}) {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName("x");
    global->value.SetInt(value);
    twice.records.Add(std::move(global));
  }
  PdbRecord attached = OrvaneTest::RecordOf(OrvaneTest::Written([&](SArchive& a) { twice.SaveValues(a); }));
  // Clearing the first copy makes its value depend on the load. If both saved values went to the
  // first "x", it would end as 2 instead of 1.
  twice.records[0]->value.SetInt(0);
  SArchive archive(nullptr);
  archive.AttachRecord(attached);
  twice.LoadValues(archive);
  EXPECT_EQ(twice.records[0]->value.number, 1);
  EXPECT_EQ(twice.records[1]->value.number, 2);
}

// What the writer never leaves in the record: bytes after the last value. A global that two worlds
// declare is saved once for each, and scripts reach only the first: its values go back in their order
// (the first to the global scripts read), and one more than the worlds declare now (one of them no
// longer does) is dropped. A name no world declares now (a global renamed) is dropped.
TEST(ScriptGlobalsSave, RecordsOfEarlierWorldsLoadAndDamagedOnesAreRefused) {
  // One record and what loading it must give: the failure text, empty when the load is accepted,
  // the values of the two declared globals, and the names reported as undeclared or as one copy
  // too many.
  struct Case {
    const char* name;
    std::vector<const char*> declared;
    Bytes bytes;
    std::string failure;
    std::vector<int32_t> values;
    std::vector<std::string> unknown, surplus;
  };
  // The first value is at offset 12 and the second at 24, after the name, its NUL, the isText byte
  // and two bytes of padding.
  const Bytes doorTwice = {16, 0, 2,   0,   'd', 'o', 'o', 'r', 0, 0, 0, 0, 9, 0,
                           0,  0, 'd', 'o', 'o', 'r', 0,   0,   0, 0, 0, 0, 0, 0};  // 9, then 0
  // With the count one lower, the first value ends at offset 16 of 28 bytes, which leaves the 12
  // in the message. Both globals must then keep 7: a refused record changes nothing, not even
  // "door", whose value could be read. When "door" is saved twice but declared once, 9 goes to it,
  // "door" is reported as surplus and "door2" keeps 7.
  const Case cases[] = {
      {"as the writer gives it",
       {"door", "door2"},
       {16,  0,   2,   0,   'd', 'o', 'o', 'r', 0, 0, 0, 0, 1, 0, 0, 0,  // "door" 1
        'd', 'o', 'o', 'r', '2', 0,   0,   0,   2, 0, 0, 0, 0, 0},       // "door2" 2
       "",
       {1, 2},
       {},
       {}},
      {"a name no world declares",
       {"door", "door2"},
       {16, 0, 1, 0, 'g', 'o', 'n', 'e', 0, 0, 0, 0, 1, 0, 0, 0},
       "",
       {7, 7},
       {"gone"},
       {}},
      {"the count one lower",
       {"door", "door2"},
       {16, 0, 1,   0,   'd', 'o', 'o', 'r', 0, 0, 0, 0, 1, 0,
        0,  0, 'd', 'o', 'o', 'r', '2', 0,   0, 0, 2, 0, 0, 0},
       "12 bytes follow the last global's value",
       {7, 7},
       {},
       {}},
      {"\"door\" of two worlds", {"door", "door"}, doorTwice, "", {9, 0}, {}, {}},
      {"\"door\" of two worlds, one of which no longer declares it",
       {"door", "door2"},
       doorTwice,
       "",
       {9, 7},
       {},
       {"door"}},
      {"\"door\" saved under its earlier name \"doo\"",
       {"door", "door2"},
       {16, 0, 1, 0, 'd', 'o', 'o', 0, 0, 0, 0, 0, 2, 0, 0, 0},
       "",
       {7, 7},
       {"doo"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SScriptGlobals declared;
    for (const char* name : c.declared) {
      auto global = std::make_unique<SScriptGlobal>();
      global->name.SetName(name);
      // 7 occurs as a value in none of the records, so finding it after the load means that
      // nothing was assigned.
      global->value.SetInt(7);
      declared.records.Add(std::move(global));
    }
    PdbRecord record = OrvaneTest::RecordOf(c.bytes);
    SArchive archive(nullptr);
    // With checking on, a damaged record leaves its message in GetFailure instead of ending in a
    // fatal error, so the loop can compare the text and the values that remain.
    archive.SetChecking(true);
    archive.AttachRecord(record);
    std::vector<std::string> unknown, surplus;
    // The two lists are optional; the tests above load without them. They are filled just with
    // names whose saved values found no global to go to.
    declared.LoadValues(archive, &unknown, &surplus);
    EXPECT_EQ(archive.GetFailure(), c.failure);
    EXPECT_EQ(declared.records[0]->value.number, c.values[0]);
    EXPECT_EQ(declared.records[1]->value.number, c.values[1]);
    EXPECT_EQ(unknown, c.unknown);
    EXPECT_EQ(surplus, c.surplus);
  }
}

// ---- Quests ----

TEST(QuestsChunk, HandLaidRecordReadsAndRoundTrips) {
  const Bytes chunk = {
      8, 0,                            // chunk tag, pad
      2, 0,                            // count
      9, 'q', '1', 0, 'T', 0, 'D', 0,  // tag (tab), name, title, description
      9, 'q', '2', 0, 0,   0,          // an empty title and description read as null
  };
  SQuests quests;
  ReadFixture(quests, {chunk}, 133);
  ASSERT_EQ(quests.records.Size(), 2);
  EXPECT_EQ(Text(quests.Find("q1")->title), "T");
  EXPECT_EQ(Text(quests.Find("q1")->description), "D");
  // An empty text in the record becomes a null pointer, so code that uses a title or description
  // has to expect null.
  EXPECT_EQ(quests.Find("q2")->title, nullptr);
  EXPECT_EQ(quests.keptRecords.Size(), 1);

  // The table read from the hand-laid bytes is now the one written, so the null texts of "q2" pass
  // through the writer too.
  SQuests read;
  ReadBack(quests, read, WorldChunk::kQuests, 133);
  ASSERT_EQ(read.records.Size(), 2);
  EXPECT_EQ(Text(read.Find("q1")->description), "D");
}

TEST(QuestsChunk, WrongRecordTagAndTruncatedRecordAreFatal) {
  SQuests quests;
  // The chunk tag 8 and the count 1 are right; it is the quest's own tag that is 10 where 9 is
  // due.
  OrvaneTest::ReadChunkFixture({{8, 0, 1, 0, 10, 'q', 0, 0, 0}},
                               [&](PdbFile& file, uint32_t& cursor, SArchive& a) {
                                 EXPECT_FATAL_DETAIL(quests.LoadFromWorld(file, cursor, a, 133),
                                                     OrvaneTest::FatalHead("Core/SArchive", 140),
                                                     "OrvaneTest record 4000: expected tag 0x09, found 0x0A");
                               });
  // The description's NUL is missing (a database pads its records with zeros, so the record here is
  // built by hand).
  PdbRecord record = OrvaneTest::RecordOf({8, 0, 1, 0, 9, 'q', 0, 'T', 0, 'D'}, "OrvaneTest record 4022");
  // The title "T" ends with its NUL at offset 8, so the description starts at 9. The record is 10
  // bytes long, and the search for a NUL must stop there instead of running into other memory.
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  EXPECT_FATAL_DETAIL(
      quests.SerializeChunk(archive, 133), OrvaneTest::FatalHead("Core/SArchive", 152),
      "Damaged record \"OrvaneTest record 4022\": the text at offset 9 runs past its end at 10");
}

// ---- Cut-scenes ----

TEST(ScenesChunk, HandLaidRecordsOfVersions100And113) {
  // The lone 0 before the page count brings that count to an even offset: 16 in this record, 10 in
  // the version 100 record below.
  const Bytes v113 = {
      '5', 0,               // chunk tag, pad
      1,   0,               // name count (version 101 on)
      'n', 0,               // a name
      1,   0,               // scene count
      '6', 's', 0, 'a', 0,  // tag, name, textA
      'm', 0,               // musicKey (version 113 on)
      0,                    // pad
      1,   0,               // page count
      '7', 'p', 0, 't', 0,  // tag, picture, text
      '3', 0,               // thirdText (version 102 on)
  };
  // Finding the right scene and page texts shows that the name list, the music key and the third
  // text were each taken at their place, since one byte too few or too many would shift what
  // follows.
  SScenes scenes;
  ReadFixture(scenes, {v113}, 113);
  ASSERT_EQ(scenes.names.Size(), 1);
  EXPECT_STREQ(scenes.names[0]->name, "n");
  SScene* scene = scenes.Find("s");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(Text(scene->textA), "a");
  EXPECT_EQ(Text(scene->musicKey), "m");
  ASSERT_EQ(scene->pages.Size(), 1);
  EXPECT_EQ(Text(scene->pages[0]->picture), "p");
  EXPECT_EQ(Text(scene->pages[0]->text), "t");
  EXPECT_EQ(Text(scene->pages[0]->thirdText), "3");

  const Bytes v100 = {
      '5', 0,               // chunk tag, pad
      1,   0,               // scene count: no name list before version 101
      '6', 's', 0, 'a', 0,  // tag, name, textA; no musicKey
      0,                    // pad
      1,   0,               // page count
      '7', 'p', 0, 't', 0,  // tag, picture, text; no thirdText
  };
  SScenes old;
  ReadFixture(old, {v100}, 100);
  EXPECT_EQ(old.names.Size(), 0);
  ASSERT_NE(old.Find("s"), nullptr);
  EXPECT_EQ(old.Find("s")->musicKey, nullptr);
  EXPECT_EQ(old.Find("s")->pages[0]->thirdText, nullptr);
  // "t" is the text of a page. Scenes are found by their own name, not by what their pages hold.
  EXPECT_EQ(old.Find("t"), nullptr);
}

TEST(ScenesChunk, RoundTripsOnBothSidesOfEveryGate) {
  // The versions stand on both sides of three gates: the name list from 101, the third text from
  // 102 and the music key from 113.
  for (int version : {100, 101, 102, 112, 113}) {
    SScenes written;
    auto name = std::make_unique<SName>();
    name->SetName("bres_intro");
    written.names.Add(std::move(name));
    auto scene = std::make_unique<SScene>();
    scene->name.SetName("bres_intro");
    // Fields are set whatever the version, so it is the writer that must leave out those the
    // version does not have, and the reader that must leave them null.
    scene->textA = "A";
    scene->musicKey = "bmus_main";
    // A second page is needed because it starts after the first one's third text: if writer and
    // reader disagreed on that field, this page would be misread.
    for (const char* text : {"one", "two"}) {
      auto page = std::make_unique<SScenePage>();
      page->picture = "bres_page";
      page->text = text;
      page->thirdText = "third";
      scene->pages.Add(std::move(page));
    }
    written.scenes.Add(std::move(scene));
    SScenes read;
    ReadBack(written, read, WorldChunk::kScenes, version);
    SScene* back = read.Find("bres_intro");
    ASSERT_NE(back, nullptr) << version;
    EXPECT_EQ(read.names.Size(), version >= 101 ? 1 : 0) << version;
    EXPECT_EQ(Text(back->musicKey), version >= 113 ? "bmus_main" : "(null)") << version;
    ASSERT_EQ(back->pages.Size(), 2);
    EXPECT_EQ(Text(back->pages[1]->text), "two");
    EXPECT_EQ(Text(back->pages[1]->thirdText), version >= 102 ? "third" : "(null)") << version;
  }
}

// ---- Attributes, races, skills, classes ----

Bytes AttributeRecord(char k) {
  // Name and abbreviation are the same in each row, so the key is what tells which record landed
  // in which row.
  return {'S', static_cast<uint8_t>(k), 0, 'N', 0, 'A', 0};  // tag, key, name, abbreviation
}

TEST(AttributesChunk, ANonZeroCountAlwaysReadsFiveRows) {
  // The count says 3 while five records follow. A loader that trusted the number would stop early
  // and leave row 5 with its compiled-in key "base_personality".
  Bytes chunk = {'R', 0, 3, 0};  // chunk tag, pad, count 3
  for (char k : {'1', '2', '3', '4', '5'}) {
    Bytes row = AttributeRecord(k);
    chunk.insert(chunk.end(), row.begin(), row.end());
  }
  SAttributes attributes;
  attributes.Init(nullptr);
  ReadFixture(attributes, {chunk}, 133);
  // Rows are numbered from 1, so the fifth record read belongs in rows[5].
  EXPECT_STREQ(attributes.rows[5].key.name, "5");
  EXPECT_STREQ(attributes.GetName(5), "N");
  EXPECT_EQ(attributes.keptRecords.Size(), 1);

  attributes.Init(nullptr);  // the game reset
  EXPECT_STREQ(attributes.rows[5].key.name, "base_personality");
  EXPECT_EQ(attributes.keptRecords.Size(), 0);
}

TEST(AttributesChunk, ACountOfZeroChangesNothingAndFreesTheRecord) {
  SAttributes attributes;
  attributes.Init(nullptr);
  // A zero count leaves the compiled-in rows as they are, so no text points into the record and it
  // need not be kept. The quest table differs: it keeps the record of an empty chunk.
  ReadFixture(attributes, {{'R', 0, 0, 0}}, 133);
  EXPECT_STREQ(attributes.GetName(1), "Strength");
  EXPECT_EQ(attributes.keptRecords.Size(), 0);
}

TEST(Attributes, LookupsByNumberAndName) {
  SAttributes attributes;
  attributes.Init(nullptr);
  // Attribute numbers run from 1 to 5, and a number outside them gives null rather than a fatal
  // error, so callers have to check the result.
  EXPECT_EQ(attributes.GetAttribute(0), nullptr);
  EXPECT_EQ(attributes.GetAttribute(6), nullptr);
  EXPECT_EQ(attributes.GetName(-1), nullptr);
  EXPECT_STREQ(attributes.rows[4].abbreviation, "int");
  struct Case {
    const char* text;
    int number;
  };
  // "INT" matches the abbreviation "int" in another letter case, but a key must match exactly:
  // "base_intelligence" gives 4 and "Base_intelligence" gives 0. 0 means not found and is no
  // attribute's number; empty and null texts give it too.
  for (const Case& c :
       {Case{"INT", 4}, Case{"intelligence", 4}, Case{"base_intelligence", 4}, Case{"Base_intelligence", 0},
        Case{"STR", 1}, Case{"Per", 5}, Case{"", 0}, Case{nullptr, 0}}) {
    EXPECT_EQ(attributes.FindByName(c.text), c.number) << Text(c.text);
  }
  // Entry 0 is an empty filler that lets the descriptions be indexed by attribute number.
  EXPECT_STREQ(SAttributes::attributeDescriptions[0], "");
  for (int i = 1; i <= 5; ++i) EXPECT_GT(std::strlen(SAttributes::attributeDescriptions[i]), 20u);
}

// Builds the six race records with the row's digit in each text: row 1 has key "k1", name "R1",
// ability "a1" and description "d1". A text that lands in the wrong row or field therefore shows
// up by its letters.
Bytes RaceChunk(bool extraName) {
  Bytes chunk = {'N', 0, 6, 0};  // chunk tag, pad, count
  for (int row = 0; row < 6; ++row) {
    const uint8_t n = static_cast<uint8_t>('0' + row);
    // tag, key, name, abilityName, description
    Bytes record = {'O', 'k', n, 0, 'R', n, 0, 'a', n, 0, 'd', n, 0};
    if (extraName) record.insert(record.end(), {'x', n, 0});  // version 52 on
    chunk.insert(chunk.end(), record.begin(), record.end());
  }
  return chunk;
}

TEST(RacesChunk, ExtraNamesFromVersion52AndRowsOutliveTheirRecord) {
  SRaces races;
  races.Init(nullptr);
  ReadFixture(races, {RaceChunk(false)}, 51);
  EXPECT_EQ(races.rows[1].name, "R1");
  EXPECT_EQ(races.rows[5].extraName.name, nullptr);
  // The second chunk is loaded over the first without a reset. Its record is kept beside the
  // earlier one, which makes two.
  ReadFixture(races, {RaceChunk(true)}, 52);
  EXPECT_EQ(races.keptRecords.Size(), 2);
  races.Clear();  // the game reset frees the records; the rows keep their copies
  EXPECT_EQ(races.keptRecords.Size(), 0);
  EXPECT_STREQ(races.rows[1].key.name, "k1");
  EXPECT_STREQ(races.rows[1].abilityName.name, "a1");
  EXPECT_STREQ(races.rows[1].description.name, "d1");
  EXPECT_STREQ(races.rows[5].extraName.name, "x5");
  // Races are numbered from 0 to 5, so 0 is a real row here, unlike in the attribute and class
  // tables, where it gives null.
  EXPECT_EQ(races.GetRace(6), nullptr);
  EXPECT_EQ(races.GetRace(0), &races.rows[0]);
}

TEST(RacesChunk, RoundTripsAndStartsFromTheCompiledInRows) {
  SRaces races;
  races.Init(nullptr);
  EXPECT_EQ(races.rows[0].name, "Creature");
  EXPECT_EQ(races.rows[4].name, "Derth");
  EXPECT_STREQ(races.rows[3].key.name, "base_seiry");
  EXPECT_EQ(races.rows[2].abilityName.name, nullptr);
  // 51 is the last version without the extra name and 52 the first with it.
  for (int version : {51, 52}) {
    SRaces written;
    written.Init(nullptr);
    // The compiled-in row 2 has no ability name, so finding this one after the round trip proves
    // that it came through the chunk.
    written.rows[2].abilityName.SetName("base_ability_flight");
    written.rows[2].extraName.SetName("extra");
    SRaces read;
    read.Init(nullptr);
    ReadBack(written, read, WorldChunk::kRaces, version);
    EXPECT_STREQ(read.rows[2].abilityName.name, "base_ability_flight");
    EXPECT_EQ(Text(read.rows[2].extraName.name), version >= 52 ? "extra" : "(null)");
    EXPECT_EQ(read.rows[4].name, "Derth");
  }
}

TEST(SkillsChunk, HandLaidRowsOfVersions73And133) {
  Bytes v73 = {'P', 0, 20, 0};  // chunk tag, pad, count
  Bytes v133 = v73;
  for (int row = 1; row <= 20; ++row) {
    // Keys are letters counted from 'A', with rows starting at 1: row 1 is "B", row 8 is "I" and
    // row 20 is "U".
    const uint8_t n = static_cast<uint8_t>('A' + row);
    // tag, key, name, attribute: nothing else before version 74
    Bytes old = {'Q', n, 0, 'N', 0, 3};
    v73.insert(v73.end(), old.begin(), old.end());
    // tag, key, name, listName, shortName, attribute, grade, description
    Bytes full = {'Q', n, 0, 'N', 0, 'L', 0, 'S', 0, 4, 12, 'D', 0};
    v133.insert(v133.end(), full.begin(), full.end());
  }
  SSkills skills;
  skills.Init(nullptr);
  ReadFixture(skills, {v73}, 73);
  EXPECT_STREQ(skills.rows[8].key.name, "I");
  // The compiled-in attribute of skill 8 is 4, so the 3 comes from the record. The fields that
  // version 73 lacks keep their compiled-in values.
  EXPECT_EQ(skills.rows[8].attribute, 3);
  EXPECT_STREQ(skills.rows[8].listName, "Healing Magic");
  EXPECT_STREQ(skills.rows[8].shortName, "Heal Magic");
  EXPECT_EQ(skills.rows[8].grade, 11);
  EXPECT_EQ(skills.rows[8].description, nullptr);

  // The same table is loaded again without a reset, so the fields the newer layout adds must
  // replace the compiled-in values left by the first load.
  ReadFixture(skills, {v133}, 133);
  EXPECT_STREQ(skills.rows[20].listName, "L");
  EXPECT_STREQ(skills.rows[20].shortName, "S");
  EXPECT_EQ(skills.rows[20].attribute, 4);
  EXPECT_EQ(skills.rows[20].grade, 12);
  EXPECT_STREQ(skills.rows[20].description, "D");

  // A skill governed by an attribute the attribute table lacks.
  Bytes governed = v133;
  // A row ends with its attribute, its grade, 'D' and a NUL. The fourth byte from the end is thus
  // the attribute of the last row, skill "U", which goes from 4 to 6.
  governed[governed.size() - 4] = 6;
  SSkills wrong;
  wrong.Init(nullptr);
  EXPECT_FATAL_DETAIL(
      ReadFixture(wrong, {governed}, 133), OrvaneTest::FatalHead("Objects/SSkills", 152),
      "OrvaneTest record 4000: skill \"U\" is governed by attribute 6; attributes go from 1 to 5");

  // A reset has to put back the compiled-in texts and let go of the kept records together, as
  // texts read from a chunk would otherwise point into freed records.
  skills.Reset();
  EXPECT_STREQ(skills.rows[20].key.name, "base_stealth");
  EXPECT_EQ(skills.rows[20].description, nullptr);
  EXPECT_EQ(skills.keptRecords.Size(), 0);
}

TEST(SkillsChunk, EachGateKeepsTheCompiledInValueBelowIt) {
  struct Gate {
    int version;
    bool listName, shortName, grade, description;
  };
  // The versions come in pairs around four gates: the list name from 74, the grade from 83, the
  // description from 86 and the short name from 110.
  for (const Gate& gate : {Gate{73, false, false, false, false}, Gate{74, true, false, false, false},
                           Gate{82, true, false, false, false}, Gate{83, true, false, true, false},
                           Gate{85, true, false, true, false}, Gate{86, true, false, true, true},
                           Gate{109, true, false, true, true}, Gate{110, true, true, true, true}}) {
    SSkills written;
    written.Init(nullptr);
    for (int i = 1; i <= SSkills::kCount; ++i) {
      SSkill& row = written.rows[i];
      // These values differ from the compiled-in ones of the row compared below, so the result
      // tells whether a field was read or left alone.
      row.name = "name";
      row.listName = "list";
      row.shortName = "short";
      row.description = "about";
      row.attribute = 5;
      row.grade = 1;
    }
    SSkills read;
    read.Init(nullptr);
    ReadBack(written, read, WorldChunk::kSkills, gate.version);
    // Skill 13 starts with attribute 4 and grade 11. Attribute 5 must arrive at each of the
    // versions, whereas grade 1 must arrive from 83 on and 11 stay before that.
    const SSkill& row = read.rows[13];
    EXPECT_STREQ(row.name, "name");
    EXPECT_EQ(row.attribute, 5);
    EXPECT_EQ(Text(row.listName), gate.listName ? "list" : "Environ. Magic") << gate.version;
    EXPECT_EQ(Text(row.shortName), gate.shortName ? "short" : "Env. Magic") << gate.version;
    EXPECT_EQ(row.grade, gate.grade ? 1 : 11) << gate.version;
    EXPECT_EQ(Text(row.description), gate.description ? "about" : "(null)") << gate.version;
  }
}

TEST(Skills, LookupsAndTheirFatalNumbers) {
  SSkills skills;
  skills.Init(nullptr);
  // A key has to match exactly while a name may differ in letter case, so "HEALING MAGIC" finds
  // skill 8 and "BASE_healmagic" finds nothing. 0 is the answer for not found, null included.
  EXPECT_EQ(skills.FindByName("base_healmagic"), 8);
  EXPECT_EQ(skills.FindByName("HEALING MAGIC"), 8);
  EXPECT_EQ(skills.FindByName("Heal Magic"), 0) << "short names are not compared";
  EXPECT_EQ(skills.FindByName("BASE_healmagic"), 0);
  EXPECT_EQ(skills.FindByName(nullptr), 0);
  EXPECT_EQ(skills.GetSkill(20)->attribute, 2);
  EXPECT_STREQ(skills.GetName(1), "Block");
  // Skill numbers run from 1 to 20, and one outside them is fatal here, where the attribute table
  // would return null. The 0 that FindByName gives must therefore be checked before it is passed
  // on.
  EXPECT_FATAL_AT(skills.GetSkill(0), "Objects/SSkills", 151);
  EXPECT_FATAL_AT(skills.GetSkill(21), "Objects/SSkills", 151);
  EXPECT_FATAL_AT(skills.GetName(21), "Objects/SSkills", 189);
  EXPECT_FATAL_AT(skills.GetName(-1), "Objects/SSkills", 189);
  EXPECT_STREQ(skills.GetShortName(8), "Heal Magic");
  EXPECT_FATAL_AT(skills.GetShortName(21), "Objects/SSkills", 206);
  EXPECT_FATAL_AT(skills.GetShortName(0), "Objects/SSkills", 206);
  // Both arrays start with an unused 0, so that an index is the skill number; the loop begins at 1
  // for the same reason.
  const int grades[] = {0, 9, 8, 9, 10, 9, 9, 10, 11, 11, 11, 11, 11, 11, 9, 9, 10, 10, 9, 9, 9};
  const int attributes[] = {0, 2, 2, 1, 2, 2, 3, 2, 4, 4, 4, 5, 4, 4, 2, 5, 4, 5, 2, 4, 2};
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(skills.rows[i].grade, grades[i]) << i;
    EXPECT_EQ(skills.rows[i].attribute, attributes[i]) << i;
  }
  EXPECT_EQ(skills.trainingCosts[0], 50);
  EXPECT_EQ(skills.trainingCosts[10], 3000);
  EXPECT_NE(std::string(SSkills::skillDescriptions[8]).find("undead"), std::string::npos);
  EXPECT_NE(std::string(SSkills::skillDescriptions[12]).find("undead"), std::string::npos);
  // Skill 3 is governed by attribute 1, Strength, and its description has to say so.
  EXPECT_NE(std::string(SSkills::skillDescriptions[3]).find("Strength."), std::string::npos);
}

TEST(Classes, CompiledInRows) {
  SClasses classes;
  classes.Init(nullptr);
  // Classes are numbered from 1 to 6, and a number on either side gives null instead of a fatal
  // error.
  EXPECT_EQ(classes.GetClass(0), nullptr);
  EXPECT_EQ(classes.GetClass(7), nullptr);
  EXPECT_STREQ(classes.GetClass(4)->description, "battlemage description");
  // A class lists its skills by number, such as 8 for "base_healmagic". Six bytes are compared at
  // once, so the order of the skills counts as well as the choice.
  const uint8_t priest[] = {2, 5, 8, 9, 16, 17};
  EXPECT_EQ(0, std::memcmp(classes.GetClass(6)->skills, priest, 6));
  EXPECT_EQ(classes.GetClass(1)->flag, 1);
}

}  // namespace
