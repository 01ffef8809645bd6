/*
 * Checks how the game's options are read from the text of config.ini, corrected and written back.
 * Most tests stay in memory: Read parses a text through LoadFromStream, and ToIniText gives the
 * text to compare. The PreferencesFile tests go through Load and Save instead, inside a temporary
 * saved-games folder, which brings in the error log, the font lookup and the atomic file write.
 * Throughout, a value that cannot be used is clamped or replaced on its own, and settings the text
 * does not give take their defaults.
 */
#include "Core/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Core/KeyNames.h"
#include "Daxo/OS/AtomicFile.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/Typeface.h"
#include "support/TempDir.h"

namespace {

// Drops the notes that LoadFromStream returns, so a test of the notes has to call LoadFromStream
// itself.
Preferences Read(const std::string& text) {
  Preferences prefs;
  std::istringstream in(text);
  prefs.LoadFromStream(in);
  return prefs;
}

// The newline that ends the last line adds no empty entry, so the count of lines equals the count
// of settings written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The user's folders point into a fresh temporary folder for one test.
class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override { Daxo::Folders::SetSavedGamesOverride(dir.path()); }
  // The override and the failure injector are static settings that outlast the fixture, so both
  // are cleared here; otherwise the next test would write into this folder or fail to save.
  void TearDown() override {
    Daxo::Folders::SetSavedGamesOverride("");
    Daxo::AtomicFile::SetFailureInjector(nullptr);
  }
  OrvaneTest::TempDir dir;
};

TEST(Preferences, DefaultsAreWrittenInTableOrder) {
  Preferences prefs;
  std::vector<std::string> lines = Lines(prefs.ToIniText());
  // Stops the test on a wrong count, because the fixed positions read below would otherwise lie
  // past the end of the vector.
  ASSERT_EQ(lines.size(), 62u);
  // The first 39 lines: 20 key bindings, then the sound, video and display settings. Letter keys
  // are stored as the code of the capital letter, so 87 is W and 90 is Z.
  const std::vector<std::string> expectedStart = {"keyForward=87",
                                                  "keyBack=83",
                                                  "keyLeft=65",
                                                  "keyRight=68",
                                                  "keyTurnLeft=81",
                                                  "keyTurnRight=69",
                                                  "keyUse=32",
                                                  "keyHit=160",
                                                  "keyCast=67",
                                                  "keyInventory=73",
                                                  "keyCharacter=82",
                                                  "keyQuests=76",
                                                  "keySpells=80",
                                                  "keyDrink=86",
                                                  "keyMap=77",
                                                  "keyCancel=162",
                                                  "keyQuickSave=116",
                                                  "keyQuickLoad=120",
                                                  "keySwitchWeapons=88",
                                                  "keyDropItem=90",
                                                  "soundVolume=6",
                                                  "musicVolume=4",
                                                  "soundIsStereo=true",
                                                  "videoMode=1",
                                                  "windowWidth=1280",
                                                  "windowHeight=720",
                                                  "fullscreenWidth=1920",
                                                  "fullscreenHeight=1080",
                                                  "fullscreenRefreshRate=60",
                                                  "font=orvane",
                                                  "drawDistance=14",
                                                  "extraViewSize=40",
                                                  "viewSizeOverride=false",
                                                  "controlsPosition=0",
                                                  "autosaveIsEnabled=true",
                                                  "buySellConfirmationIsEnabled=false",
                                                  "compassIsEnabled=true",
                                                  "compassPosition=1",
                                                  "sharper2D=true"};
  for (size_t i = 0; i < expectedStart.size(); ++i) EXPECT_EQ(lines[i], expectedStart[i]);
  // After those 39 lines only two samples are checked, this one and the last, at index 61 of 62.
  EXPECT_EQ(lines[53], "showTooltips=true");
  EXPECT_EQ(lines[61], "crashedInSaveLoad=false");
}

TEST(Preferences, ReadingWhatWasWrittenGivesTheSameFile) {
  Preferences prefs;
  prefs.keyUse.current = 13;
  prefs.soundVolume = 9;
  // The space checks that a text value is read to the end of its line and not cut at the first
  // word.
  prefs.font = "serif two";
  prefs.dontDrawRain = true;
  prefs.autosaveIsEnabled = false;
  std::string text = prefs.ToIniText();
  Preferences back = Read(text);
  EXPECT_EQ(back.keyUse.current, 13);
  // Reading a binding changes only its current code; the default stays 32 although the file says
  // 13.
  EXPECT_EQ(back.keyUse.defaultCode, 32);
  EXPECT_EQ(back.font, "serif two");
  // Comparing the whole text also covers the settings that are not checked one by one above.
  EXPECT_EQ(back.ToIniText(), text);
}

TEST(Preferences, ValuesAreClampedOrReplacedByDefaults) {
  struct Case {
    const char* file;
    int Preferences::*field;
    int expected;
  };
  // A number outside its range moves to the nearer limit, so drawDistance=3 becomes 7 and 40
  // becomes 21. Text that is not wholly a number takes the default instead: "12ab" gives 1280, not
  // 12, and so does a number too large for an int. Spaces around the name and the value are
  // ignored.
  const Case cases[] = {
      {"videoMode=5", &Preferences::videoMode, 2},
      {"videoMode=-3", &Preferences::videoMode, 0},
      {"drawDistance=3", &Preferences::drawDistance, 7},
      {"drawDistance=40", &Preferences::drawDistance, 21},
      {"extraViewSize=-1", &Preferences::extraViewSize, 0},
      {"extraViewSize=101", &Preferences::extraViewSize, 100},
      {"soundVolume=25", &Preferences::soundVolume, 10},  // as the sound manager plays it
      {"musicVolume=-4", &Preferences::musicVolume, 0},
      {"windowWidth=12ab", &Preferences::windowWidth, 1280},
      {"windowWidth=", &Preferences::windowWidth, 1280},
      {"windowWidth=99999999999", &Preferences::windowWidth, 1280},
      {"windowWidth = 800 ", &Preferences::windowWidth, 800},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file).*c.field, c.expected) << c.file;
}

// Each value the game does not take as the file gives it is named, and the options hold what the game
// uses, which is what the next save writes.
TEST(Preferences, ValuesNotTakenAsGivenAreNamedAndWrittenAsUsed) {
  struct Case {
    const char* file;
    // Compared as a whole and in order, so an empty list demands that the text is taken without
    // any remark.
    std::vector<std::string> notes;
    const char* written;  // the line the next save writes, or none
  };
  // The cases differ in what is kept. Volumes and sizes move to the nearer limit, while the two
  // position settings turn any value other than 1 into 0, so controlsPosition=2 becomes 0 and not
  // 1. Unusable keys, numbers and booleans take their defaults. A key bound twice is reported but
  // left alone.
  const Case cases[] = {
      {"soundVolume=1000", {"soundVolume=1000 is taken as 10: it runs from 0 to 10"}, "soundVolume=10"},
      {"musicVolume=-2", {"musicVolume=-2 is taken as 0: it runs from 0 to 10"}, "musicVolume=0"},
      {"drawDistance=40", {"drawDistance=40 is taken as 21: it runs from 7 to 21"}, "drawDistance=21"},
      {"videoMode=5", {"videoMode=5 is taken as 2: it runs from 0 to 2"}, "videoMode=2"},
      {"extraViewSize=-1", {"extraViewSize=-1 is taken as 0: it runs from 0 to 100"}, "extraViewSize=0"},
      {"compassPosition=-3",
       {"compassPosition=-3 is taken as 0: 1 puts the compass above the map, any other value below it"},
       "compassPosition=0"},
      {"controlsPosition=2",
       {"controlsPosition=2 is taken as 0: 1 puts the controls on the left, any other value on the right"},
       "controlsPosition=0"},
      {"keyUse=999", {"keyUse=999 is no key that can be bound: its default 32 is used"}, "keyUse=32"},
      {"keyUse=space", {"keyUse=space is no key that can be bound: its default 32 is used"}, "keyUse=32"},
      {"soundVolume=loud", {"soundVolume=loud is no number: its default 6 is used"}, "soundVolume=6"},
      {"autosaveIsEnabled=yes",
       {"autosaveIsEnabled=yes is neither true, false, 1 nor 0: its default true is used"},
       "autosaveIsEnabled=true"},
      // The main window finds keyForward first: W moves forward, and the strafe has no key. Both stay
      // as they are, as the game's record holds them; the options screen mends them.
      {"keyLeft=87",
       {"keyLeft=87 is the key of keyForward as well: the key acts as keyForward, and keyLeft never does"},
       "keyLeft=87"},
      {"keyForward=69\nkeyTurnRight=69",
       {"keyTurnRight=69 is the key of keyForward as well: the key acts as keyForward, and keyTurnRight "
        "never "
        "does"},
       "keyTurnRight=69"},
      {"futureOption=1", {"futureOption=1 is no setting of the game: it is not kept"}, nullptr},
      {"soundVolume=3\nsoundVolume=9",
       {"soundVolume is given again on line 2: its last value, \"9\", is the one read"},
       "soundVolume=9"},
      {"this line has no equals sign",
       {"line 1, \"this line has no equals sign\", holds no setting"},
       nullptr},
      {"soundVolume=9\n[extra]\nmusicVolume=1",
       {"the section \"[extra]\" on line 2 hides the settings after it: they take their defaults"},
       "musicVolume=4"},
      {"soundVolume=10\nmusicVolume=0\ncompassPosition=0\ncontrolsPosition=1\nkeyUse=13\ndrawDistance=7",
       {},
       "keyUse=13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Preferences prefs;
    std::istringstream in(c.file);
    EXPECT_EQ(prefs.LoadFromStream(in), c.notes);
    // The added newline lets the search below match complete lines, the first one included.
    // Without the newlines on both sides, "soundVolume=1" would also be found in "soundVolume=10".
    const std::string written = "\n" + prefs.ToIniText();
    // A null entry marks text that holds no setting to keep, so there is no line to look for.
    if (c.written != nullptr)
      EXPECT_NE(written.find("\n" + std::string(c.written) + "\n"), std::string::npos);
    // What was written reads back without a word.
    std::istringstream again(prefs.ToIniText());
    Preferences reread;
    const std::vector<std::string> notes = reread.LoadFromStream(again);
    // Notes about a key bound twice are the one exception, since both bindings are written
    // unchanged and are reported again on the next read.
    for (const std::string& note : notes) EXPECT_NE(note.find(" never does"), std::string::npos) << note;
    // Correction settles after one pass: reading the corrected text and writing it again changes
    // nothing.
    EXPECT_EQ(reread.ToIniText(), prefs.ToIniText());
  }
}

TEST(Preferences, KeyCodesOutsideTheTableTakeTheDefault) {
  EXPECT_EQ(Read("keyUse=999").keyUse.current, 32);
  EXPECT_EQ(Read("keyUse=18").keyUse.current, 32);  // Alt cannot be bound
  EXPECT_EQ(Read("keyUse=x").keyUse.current, 32);
  EXPECT_EQ(Read("").keyUse.current, 32);
  // Code 222 is in the key table, as the quote key, so it is kept; 223 is not in the table.
  EXPECT_EQ(Read("keyUse=222").keyUse.current, 222);
  EXPECT_EQ(Read("keyCancel=13").keyCancel.current, 13);
}

TEST(Preferences, BooleansReadAsWordsOrDigits) {
  // This option is true by default, so a false result proves that the value was really read.
  EXPECT_FALSE(Read("autosaveIsEnabled=0").autosaveIsEnabled);
  EXPECT_FALSE(Read("autosaveIsEnabled=false").autosaveIsEnabled);
  EXPECT_TRUE(Read("dontDrawRain=1").dontDrawRain);
  EXPECT_TRUE(Read("dontDrawRain=true").dontDrawRain);
  EXPECT_TRUE(Read("autosaveIsEnabled=2").autosaveIsEnabled);  // unreadable: default
  EXPECT_TRUE(Read("autosaveIsEnabled=yes").autosaveIsEnabled);
  Preferences prefs = Read("autosaveIsEnabled=0");
  // The digit form is accepted on reading only; the value is written back as a word.
  EXPECT_NE(prefs.ToIniText().find("\nautosaveIsEnabled=false\n"), std::string::npos);
}

TEST(Preferences, ADamagedLineCostsOnlyItself) {
  using namespace std::string_literals;
  // The expected values 9, "mono" and 2 all differ from the defaults 6, "orvane" and 4, so a good
  // line lost to its damaged neighbour shows up. "[unclosed" lacks its bracket and therefore opens
  // no section, unlike "[extra]" in the next test. The s suffix keeps the NUL bytes in the string,
  // which would otherwise end at the first of them.
  const std::string files[] = {
      "soundVolume=9\nfont=mono\nthis line has no equals sign\nmusicVolume=2\n",
      "soundVolume=3\nfont=mono\nsoundVolume=9\nmusicVolume=2\n",  // the last of a duplicate key wins
      "soundVolume=9\n=5\nfont=mono\nmusicVolume=2\n",
      "soundVolume=9\n[unclosed\nfont=mono\nmusicVolume=2\n",
      "\xEF\xBB\xBFsoundVolume=9\nfont=mono\nmusicVolume=2\n",     // a byte-order mark
      "soundVolume=9\r\nfont=mono\r\nmusicVolume=2\r\n\0\0\0\0"s,  // padded with NUL bytes
      "soundVolume=9\nfont=mono\0\0\nmusicVolume=2\0\n"s,
  };
  for (const std::string& file : files) {
    Preferences prefs = Read(file);
    EXPECT_EQ(prefs.soundVolume, 9) << file;
    EXPECT_EQ(prefs.font, "mono") << file;
    EXPECT_EQ(prefs.musicVolume, 2) << file;
    EXPECT_EQ(prefs.windowWidth, 1280) << file;
  }
}

TEST(Preferences, SectionHidesTheKeysAfterIt) {
  // The comment line is skipped without effect, while the section header makes the reader ignore
  // musicVolume=1, which leaves the default 4.
  Preferences prefs = Read("; comment\nsoundVolume=9\n[extra]\nmusicVolume=1\n");
  EXPECT_EQ(prefs.soundVolume, 9);
  EXPECT_EQ(prefs.musicVolume, 4);
}

TEST(Preferences, LoadReplacesEveryValueEvenAfterChanges) {
  Preferences prefs;
  prefs.keyMap.current = 65;
  prefs.compassPosition = 7;
  // The text names a single setting, so the two changed above must return to their defaults rather
  // than keep their earlier values.
  std::istringstream in("compassIsEnabled=false\n");
  prefs.LoadFromStream(in);
  EXPECT_EQ(prefs.keyMap.current, 77);
  EXPECT_EQ(prefs.compassPosition, 1);
  EXPECT_FALSE(prefs.compassIsEnabled);
}

TEST(Preferences, ResetKeysTouchesOnlyTheBindings) {
  Preferences prefs;
  prefs.keyForward.current = 38;
  prefs.keyDropItem.current = 46;
  // Differs from the default 6, so a key reset that reached too far would be seen in the check
  // below.
  prefs.soundVolume = 0;
  prefs.ResetKeys();
  EXPECT_EQ(prefs.keyForward.current, 87);
  EXPECT_EQ(prefs.keyDropItem.current, 90);
  EXPECT_EQ(prefs.soundVolume, 0);
  prefs.ResetToDefaults();
  EXPECT_EQ(prefs.soundVolume, 6);
}

TEST(KeyNames, HoldsTheBindableKeys) {
  EXPECT_EQ(KeyNames::Count(), 92u);
  struct Case {
    int code;
    const char* name;
  };
  const Case cases[] = {{9, "Tab"},     {27, "Esc"}, {48, "0"},    {90, "Z"},  {96, "Num 0"}, {105, "Num 9"},
                        {110, "Num ."}, {112, "F1"}, {123, "F12"}, {186, ";"}, {190, "."},    {222, "\""}};
  for (const Case& c : cases) {
    const KeyNames::Entry* entry = KeyNames::Find(c.code);
    ASSERT_NE(entry, nullptr) << c.code;
    EXPECT_STREQ(entry->name, c.name);
  }
  // Several of these codes lie just past a run of valid ones: 91 follows Z at 90, 124 follows F12
  // at 123, and 223 follows the quote key at 222. Zero and a negative code must also give null.
  for (int code : {0, 8, 18, 91, 108, 124, 164, 193, 218, 223, -1})
    EXPECT_EQ(KeyNames::Find(code), nullptr) << code;
}

TEST_F(PreferencesFile, MissingFileGivesDefaultsAndSaveWritesEveryKey) {
  Preferences prefs;
  // Set away from the default, so that the check after Load shows the missing file really reset
  // it.
  prefs.soundVolume = 0;
  prefs.Load();
  EXPECT_EQ(prefs.soundVolume, 6);
  prefs.Save();
  std::string written = dir.ReadFile("Orvane/config.ini");
  EXPECT_EQ(Lines(written).size(), 62u);
  EXPECT_EQ(written, Preferences().ToIniText());
}

TEST_F(PreferencesFile, UnknownKeysLastOnlyUntilTheNextSave) {
  // The lines end in carriage return and newline, but the saved text checked below ends them with
  // a newline alone.
  dir.WriteFile("Orvane/config.ini", "futureOption=1\r\nmusicVolume=2\r\n");
  Preferences prefs;
  prefs.Load();
  EXPECT_EQ(prefs.musicVolume, 2);
  prefs.Save();
  std::string written = dir.ReadFile("Orvane/config.ini");
  EXPECT_EQ(written.find("futureOption"), std::string::npos);
  EXPECT_NE(written.find("\nmusicVolume=2\n"), std::string::npos);
}

// The game's own load names them in its error log, each in a line with the file, and its next save
// writes what the game uses.
TEST_F(PreferencesFile, TheLoadLogsEachValueNotTakenAsGiven) {
  // One value to clamp, one to replace by 0, and one key that is already the default of
  // keyForward, which the file does not mention.
  dir.WriteFile("Orvane/config.ini", "soundVolume=1000\ncompassPosition=-3\nkeyLeft=87\n");
  Preferences prefs;
  prefs.Load();
  // Each logged line starts with this prefix and ends with a full stop that the note itself does
  // not have.
  const std::string file = "config.ini \"" + dir / "Orvane/config.ini" + "\": ";
  EXPECT_EQ(
      dir.ReadFile("Orvane/logs/errorlog.txt"),
      file + "soundVolume=1000 is taken as 10: it runs from 0 to 10.\n" + file +
          "compassPosition=-3 is taken as 0: 1 puts the compass above the map, any other value below it.\n" +
          file +
          "keyLeft=87 is the key of keyForward as well: the key acts as keyForward, and keyLeft never "
          "does.\n");
  prefs.Save();
  const std::string written = "\n" + dir.ReadFile("Orvane/config.ini");
  // The shared key survives the save on both bindings, whereas the other two values are stored as
  // corrected.
  for (const char* line :
       {"\nsoundVolume=10\n", "\ncompassPosition=0\n", "\nkeyLeft=87\n", "\nkeyForward=87\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line;
}

// The text drawer draws with "orvane" when the fonts hold no typeface of the name: that is what the
// options keep.
TEST_F(PreferencesFile, AFontTheResourcesLackIsNamedAndReplaced) {
  Daxo::ResourceSystem::Initialize();
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  resources.RemovePaths();
  resources.ClearCache();
  resources.RegisterFactory(".ttf", &Daxo::Typeface::Create);
  dir.WriteFile("data/fonts/serif.ttf", "not read here");
  // Lies in the fonts folder but is no .ttf file, so the name "licence" must not count as a font.
  dir.WriteFile("data/fonts/licence.txt", "a text");
  resources.AddPath(dir / "data");
  // The last case would lead to the existing serif.ttf if it were followed as a path, yet it is
  // refused: the setting has to be a plain font name.
  const struct {
    const char* font;
    const char* used;
    std::string note;
  } cases[] = {
      {"serif", "serif", ""},
      {"missing", "orvane", "font=missing names no font among the resources: \"orvane\" is used"},
      {"licence", "orvane", "font=licence names no font among the resources: \"orvane\" is used"},
      {"../fonts/serif", "orvane",
       "font=../fonts/serif names no font among the resources: \"orvane\" is used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    // Each case compares the entire log, so lines from the case before must be gone.
    std::remove((dir / "Orvane/logs/errorlog.txt").c_str());
    dir.WriteFile("Orvane/config.ini", std::string("font=") + c.font + "\n");
    Preferences prefs;
    prefs.Load();
    EXPECT_EQ(prefs.font, c.used);
    const std::string log =
        c.note.empty() ? "" : "config.ini \"" + dir / "Orvane/config.ini" + "\": " + c.note + ".\n";
    EXPECT_EQ(dir.ReadFile("Orvane/logs/errorlog.txt"), log);
  }
  // The resource system is shared by the whole process, and later tests must not search this
  // test's folder.
  resources.RemovePaths();
}

TEST_F(PreferencesFile, AConfigThatIsNoRegularFileGivesDefaultsWithoutWaiting) {
  // mkfifo does not create missing parent folders, so this one has to exist first.
  ASSERT_TRUE(Daxo::Folders::CreateFolder(dir / "Orvane"));
  // A FIFO would block an ordinary open until some writer came.
  ASSERT_EQ(::mkfifo((dir / "Orvane/config.ini").c_str(), 0644), 0);
  Preferences prefs;
  prefs.soundVolume = 0;
  prefs.Load();
  EXPECT_EQ(prefs.soundVolume, 6);
  // The FIFO makes way for a folder of the same name, the second kind of entry that cannot be read
  // as a file.
  ASSERT_EQ(std::remove((dir / "Orvane/config.ini").c_str()), 0);
  ASSERT_TRUE(Daxo::Folders::CreateFolder(dir / "Orvane/config.ini"));
  // Changed again, because the first Load already restored the default and the second would
  // otherwise prove nothing.
  prefs.soundVolume = 0;
  prefs.Load();
  EXPECT_EQ(prefs.soundVolume, 6);
}

TEST_F(PreferencesFile, FailedWriteKeepsTheOldFile) {
  dir.WriteFile("Orvane/config.ini", "musicVolume=2\n");
  Preferences prefs;
  prefs.musicVolume = 9;
  // Returning true for any path makes the write fail; TearDown removes the injector again.
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  prefs.Save();  // not reported: the options are just not stored
  // The old text must be whole, neither emptied nor partly replaced by the volume of 9.
  EXPECT_EQ(dir.ReadFile("Orvane/config.ini"), "musicVolume=2\n");
}

}  // namespace
