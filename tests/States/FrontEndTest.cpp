/*
 * Runs the real game on sample data and checks the main menu, scenes, character creation, the save
 * and load screen and the death screen. Start builds a fresh game on a user folder, optionally
 * seeded with junk save files; a test then acts by key presses through the driver or by commands
 * sent straight to a state. A command returns the code of the next state, or 0 to stay, and
 * whoever sends it directly has to pass that code on to SwitchState. Sounds, shell programs and
 * failed writes are observed through replaceable hooks, which must be put back after use. The save
 * screen's tests build on the same fixture and enter that screen over a game marked as running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/SState.h"
#include "Core/SFont.h"
#include "Daxo/OS/AtomicFile.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SSaveManager.h"
#include "Game/SSoundManager.h"
#include "Game/SWindowHost.h"
#include "Objects/SScene.h"
#include "Objects/SScenes.h"
#include "Objects/SSkill.h"
#include "Objects/SSkills.h"
#include "Platform/Shell/Shell.h"
#include "States/SStateDeath.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "States/SStateLoadSave.h"
#include "States/SStateMain.h"
#include "States/SStateScene.h"
#include "common/PlayDriver.h"
#include "common/TempDir.h"
#include "support/FatalHook.h"
#include "support/SampleGame.h"
#include "support/TestSounds.h"

namespace OrvaneTest {
namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;
using Values = std::vector<int32_t>;

// The real game on the sample data, started on a user folder that may already hold save files.
class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
        << "build the sample-data target first";
  }
  // The injector is set through a static call and outlives the game. Clearing it here also covers
  // a test that stops at a failed assertion between setting and clearing it, which would otherwise
  // make later tests' writes fail.
  void TearDown() override { Daxo::AtomicFile::SetFailureInjector(nullptr); }

  // `files` are written into the user data folder (junk: they exist but are no saves) before the start.
  void Start(const std::vector<std::string>& files = {}, int32_t width = 1920, const std::string& user = "") {
    // Ends an earlier run before the next begins. References that a test took from the old game
    // are invalid from here on.
    driver.reset();
    PlayDriver::Options options;
    options.user = user;
    options.data = OrvaneTest::SampleDataFolder();
    options.width = width;
    options.height = 1080;
    driver = std::make_unique<PlayDriver>(options);
    // The driver knows its folder once it is constructed, but the game has not started yet. Files
    // must be written between these two points, because the menu lists its rows from the saves it
    // finds at the start.
    const fs::path folder = fs::path(driver->SavedGamesFolder()) / "Orvane";
    fs::create_directories(folder);
    for (const std::string& name : files) std::ofstream(folder / name) << "not a save";
    driver->Start();
    ASSERT_TRUE(driver->RunFrames(1));
  }

  SGame& game() { return *driver->game(); }
  SStateMain& menu() { return *game().stateMain; }
  bool IsCurrent(const SState* state) { return game().currentState == state; }

  void Press(const char* key) {
    driver->Input().Key(key, true);
    driver->Input().Key(key, false);
    ASSERT_TRUE(driver->RunFrames(1));
  }

  // The row values from top to bottom, so comparing them checks the order as well as the content.
  Values Entries() {
    Values values;
    for (const auto& row : menu().menuList.rows) values.push_back(row.value);
    return values;
  }

  // Activates the menu row of a value as a press of the use key on it.
  int32_t Activate(int32_t value) {
    menu().menuList.SelectByValue(value);
    menu().menuList.activated = 1;
    // The menu only names the state to go to. The switch is made here, and the code is also
    // returned so that a test can tell a change of state from a prompt, which gives 0.
    const int32_t code = menu().OnCommand(SStateMain::kMenuId);
    if (code != 0) game().SwitchState(code);
    return code;
  }

  std::unique_ptr<PlayDriver> driver;
};

TEST_F(FrontEndTest, TheMenuListsWhatTheSavesAndTheGameAllow) {
  using M = SStateMain;
  const Values always = {M::kNewGame, M::kOptions, M::kCredits, M::kExtraWorlds,
                         M::kManual,  M::kForums,  M::kQuit};
  // Works on its own copy of the leading rows and appends the fixed ones, giving the whole
  // expected menu.
  auto with = [&](Values front) {
    front.insert(front.end(), always.begin(), always.end());
    return front;
  };
  struct Case {
    std::vector<std::string> files;
    Values expected;
  };
  // QuickSave and Save0 each bring Continue, while Save7 alone brings Load game. The files'
  // content does not matter here: they are junk, and their names are enough for the rows to
  // appear.
  const Case cases[] = {
      {{}, always},
      {{"QuickSave.save"}, with({M::kContinue})},
      {{"Save0.save"}, with({M::kContinue})},
      {{"Save7.save"}, with({M::kLoadGame})},
      {{"Save0.save", "QuickSave.save", "Save20.save"}, with({M::kContinue, M::kLoadGame})},
  };
  for (const Case& c : cases) {
    Start(c.files);
    EXPECT_EQ(Entries(), c.expected) << (c.files.empty() ? "no save" : c.files[0]);
    EXPECT_EQ(menu().menuList.selection, 0) << "the first row is selected";
  }
  // Over a living game: Continue and Save game come first; a dead player saves nothing.
  game().stateGame->gameRunning = 1;
  game().player.health = 5;
  // Changing the game's flags does not touch an open menu, so the rows have to be built again.
  menu().BuildMenu();
  EXPECT_EQ(Entries(), with({M::kContinue, M::kSaveGame, M::kLoadGame}));
  // The folder still holds the last case's three files, which is why Load game stays. Continue
  // disappears although QuickSave and Save0 exist: over a dead player's game it is not offered.
  game().player.health = 0;
  menu().BuildMenu();
  EXPECT_EQ(Entries(), with({M::kLoadGame}));
}

TEST_F(FrontEndTest, AUserFolderKeepsItsFilesForTheNextRun) {
  OrvaneTools::TempDir user("orvane-user-");
  Start({"Save3.save"}, 1920, user.path());
  EXPECT_EQ(driver->SavedGamesFolder(), user.path() + "/saved");
  driver.reset();
  // No files are written this time, so a slot that is found can only come from the first run.
  Start({}, 1920, user.path());
  EXPECT_EQ(Entries()[0], SStateMain::kLoadGame) << "the first run's slot is still there";
}

TEST_F(FrontEndTest, AContinueThatCannotLoadSaysSoAndStaysOnTheMenu) {
  Start({"Save0.save"});
  // The junk Save0 makes Continue the first row, and the use key activates it.
  Press("Return");
  EXPECT_TRUE(IsCurrent(&menu()));
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptLoadFailed);
  // A file that is no save is no missing expansion: the general text, and the log names file and cause.
  EXPECT_EQ(game().saveManager.lastRefusal, SSaveManager::LoadRefusal::kDamaged);
  const fs::path folder = fs::path(driver->SavedGamesFolder()) / "Orvane";
  // The ten bytes are the text "not a save" that Start writes, too short for a header of 78.
  // Comparing the whole file also proves that nothing else was logged.
  EXPECT_EQ(OrvaneTools::ReadWholeFile(folder / "logs/errorlog.txt"),
            "The save \"" + (folder / "Save0.save").string() +
                "\" was not loaded: the file is not a save: its 10 bytes hold no header of 78.\n");
  // While the box is the modal child it receives the keys, so the next Return closes it instead of
  // activating Continue once more.
  EXPECT_EQ(menu().modalChild, &menu().messageBox);
  Press("Return");
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptNone);
  EXPECT_EQ(menu().modalChild, nullptr);
}

TEST_F(FrontEndTest, TheLoadFailureNamesTheMissingWorldAsTextOnly) {
  EXPECT_EQ(SStateMain::LoadFailureText(""), SStateMain::kLoadFailedText);
  // A false second argument selects the text about damage, whatever name is passed. Without it, a
  // name gives the text about a missing world and an empty name gives the general one.
  EXPECT_EQ(SStateMain::LoadFailureText("", false),
            "This save cannot be loaded: the file is damaged or does not fit the installed worlds.");
  EXPECT_EQ(SStateMain::LoadFailureText("isle", false), SStateMain::LoadFailureText("", false));
  EXPECT_EQ(SStateMain::LoadFailureText("isle"),
            "The save you are trying to load requires \"isle\" which is not installed.");
  // The name is placed in the text as it stands. Percent signs in it must not be taken as format
  // directives.
  EXPECT_EQ(SStateMain::LoadFailureText("%s%n"),
            "The save you are trying to load requires \"%s%n\" which is not installed.");
}

TEST_F(FrontEndTest, ASelectionAndAnActivationWithinTheGapClickOnce) {
  Start();
  game().preferences.clickSoundIsEnabled = 1;
  // Reports whether the click sound was started since the last call and prepares the next check.
  // The fresh entry has no mixer sound, so a later non-null pointer means a new click.
  auto heard = [&] {
    const bool played = game().clickSound->mixerSound != nullptr;
    // The mixer must let go of the click before it is replaced.
    game().soundManager->StopSoundEffects();
    game().clickSound = WaveEntry(100, 10);
    return played;
  };
  // Discards what the start may have played and installs the test's own wave.
  heard();
  menu().menuList.SelectByValue(SStateMain::kQuit);
  // Not activated means that the row was merely selected, so this command clicks but does not open
  // the quit question.
  menu().menuList.activated = 0;
  menu().OnCommand(SStateMain::kMenuId);
  EXPECT_TRUE(heard()) << "a new row clicks";
  menu().menuList.activated = 1;
  menu().OnCommand(SStateMain::kMenuId);
  EXPECT_FALSE(heard()) << "its activation within 200 ms makes no second click";
  // The activation opened the quit question, which has to be closed before the row can be
  // activated again.
  menu().OnCommand(SMessageBox::kNo);
  // At 30 ms a frame this passes the 200 ms gap, so the next activation counts as a new one.
  ASSERT_TRUE(driver->RunFrames(8));  // 240 ms
  menu().menuList.activated = 1;
  menu().OnCommand(SStateMain::kMenuId);
  EXPECT_TRUE(heard()) << "a later activation clicks";
  menu().OnCommand(SMessageBox::kNo);

  // Manual and Forums open through the shell without a click; an empty forum address opens nothing.
  std::vector<std::vector<std::string>> opened;
  // A harmless program stands in for the system's opener, so that nothing is really opened. The
  // observer collects the command lines of programs that did start.
  Platform::Shell::SetProgramOverride("/bin/true");
  Platform::Shell::SetObserver([&](const std::vector<std::string>& argv, bool started) {
    if (started) opened.push_back(argv);
  });
  Activate(SStateMain::kManual);
  Activate(SStateMain::kForums);
  // The observer captures a local vector by reference and must be removed before the test ends.
  Platform::Shell::SetObserver(nullptr);
  Platform::Shell::SetProgramOverride("");
  EXPECT_FALSE(heard());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{"/bin/true", game().executableFolder + "/manual.pdf"}));
  EXPECT_TRUE(IsCurrent(&menu()));
}

TEST_F(FrontEndTest, QuitAsksFirstAndTheCancelKeyAsksToo) {
  Start();
  Press("Escape");
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptQuit);
  // A resize under the open box keeps the question.
  game().RelayoutStates();
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptQuit);
  EXPECT_EQ(menu().modalChild, &menu().messageBox);
  // The same key that opened the question now answers it with no, because the box has the input.
  Press("Escape");  // the box's negative button
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptNone);
  EXPECT_TRUE(driver->IsRunning());
  Activate(SStateMain::kQuit);
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptQuit);
  menu().OnCommand(SMessageBox::kYes);
  // A false result from running a frame is how the driver shows that the game has ended.
  EXPECT_FALSE(driver->RunFrames(1)) << "Yes ends the program";
}

TEST_F(FrontEndTest, ANewGameOverALivingGameAsksFirst) {
  Start();
  game().stateGame->gameRunning = 1;
  game().player.health = 5;
  menu().BuildMenu();
  // The zero means that no state change was asked for: the menu stays and shows its question.
  EXPECT_EQ(Activate(SStateMain::kNewGame), 0);
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptNewGame);
  EXPECT_EQ(menu().modalChild, &menu().messageBox);
  EXPECT_EQ(menu().OnCommand(SMessageBox::kNo), 0);
  EXPECT_EQ(menu().pendingPrompt, SStateMain::kPromptNone);
  EXPECT_TRUE(IsCurrent(&menu()));
  Activate(SStateMain::kNewGame);
  // The menu returns the scene's code only after the answer yes, and the test makes the switch
  // itself.
  game().SwitchState(menu().OnCommand(SMessageBox::kYes));
  SStateScene& scene = *game().stateScene;
  ASSERT_TRUE(IsCurrent(&scene));
  ASSERT_NE(scene.scene, nullptr);
  EXPECT_STREQ(scene.scene->name.name, "bres_intro");
  EXPECT_EQ(scene.entryParams[0], 0) << "the introduction leads on to creation";
}

TEST_F(FrontEndTest, TheCreditsComeBackToTheMenu) {
  Start();
  Activate(SStateMain::kCredits);
  SStateScene& scene = *game().stateScene;
  ASSERT_TRUE(IsCurrent(&scene));
  ASSERT_NE(scene.scene, nullptr);
  EXPECT_STREQ(scene.scene->name.name, "bres_credits");
  // Not an animated scene: the first page shows its still picture, the second only its text.
  EXPECT_EQ(scene.text.y, 686);
  // Both text boxes end at 980: 686 + 294 with the picture above, and 30 + 950 without it. Turning
  // the page moves only the top edge.
  EXPECT_EQ(scene.text.height, 294);
  Press("Space");
  EXPECT_EQ(scene.text.y, 30);
  EXPECT_EQ(scene.text.height, 950);
  // There is no third page, so this turn leaves the scene.
  Press("Space");
  EXPECT_TRUE(IsCurrent(&menu()));
  EXPECT_EQ(menu().entryParams[0], 2);
}

// New game through the introduction and character creation into play, then the menu over the game,
// a save into slot 1 and back.
TEST_F(FrontEndTest, ANewGameIsMadeSavedAndContinued) {
  Start();
  Press("Return");  // New game, the first row
  SStateScene& scene = *game().stateScene;
  ASSERT_TRUE(IsCurrent(&scene));
  ASSERT_NE(scene.scene, nullptr);
  EXPECT_STREQ(scene.scene->name.name, "bres_intro");
  EXPECT_EQ(scene.animation.frameCount, 8) << "the first intro list";
  // The sum is 702, and with the height of 278 below the box again ends at 980, 100 above the
  // screen's bottom edge.
  EXPECT_EQ(scene.text.y, 40 + 632 + 30);
  EXPECT_EQ(scene.text.height, 1080 - 40 - 632 - 130);
  // Taken after the first page has been shown, so that its script is not counted below.
  const int32_t scriptsBefore = scene.scriptsRun;
  // What the last script left: an object's use, with a blow's damage.
  SEngineManager& engine = *game().engineManager;
  SMapEntry stale;
  // Fills the script context with values that differ from the resting ones, so the checks after
  // the page turn can tell a real reset from fields that were never touched. The entry is a local,
  // so the engine must not keep its address.
  engine.SetObjectContext(32, &stale, nullptr, nullptr, nullptr, 3, 4, 1, 1, SEngineManager::kContextGame);
  engine.eventDamage = 42;
  Press("Space");
  EXPECT_EQ(scene.animation.frameCount, 10) << "the second intro list";
  EXPECT_EQ(scene.scriptsRun, scriptsBefore + 1) << "the second page's script ran once";
  // It ran in the scene's own context.
  EXPECT_EQ(engine.callContextKind, SEngineManager::kContextScene);
  EXPECT_EQ(engine.eventCode, 0);
  EXPECT_EQ(engine.contextEntry, nullptr);
  EXPECT_EQ(engine.callContextX, -1);
  EXPECT_EQ(engine.eventDamage, 0);
  // The page's script sets this variable, so its value proves that the script was run and not
  // merely counted.
  EXPECT_EQ(engine.GetGlobalInt("base_introseen"), 1);
  game().RelayoutStates();
  EXPECT_EQ(scene.scriptsRun, scriptsBefore + 1) << "a relayout shows the page without running it again";
  Press("Space");

  SStateGenerate& creation = *game().stateGenerate;
  ASSERT_TRUE(IsCurrent(&creation));
  for (int32_t p : creation.entryParams) EXPECT_EQ(p, 0);
  EXPECT_EQ(creation.characterName, "Joueur");
  EXPECT_EQ(creation.race, 2);
  EXPECT_EQ(creation.startButton.x, 859);
  EXPECT_EQ(creation.startButton.y, 929);
  EXPECT_EQ(creation.gridLines.x, 440);

  // Rasvim turns healing magic into undead magic and takes the undead head; the arrows follow it.
  creation.OnCommand(SStateGenerate::kChangeRace);
  EXPECT_EQ(creation.pickerMode, SStateGenerate::kRacePicker);
  // A pick has two steps: the picker's selection is set, then command 25 confirms it. Command 26
  // cancels and leaves the character as it was.
  creation.racePicker.selectedRace = 1;
  creation.OnCommand(25);
  // The default skills are 2, 5, 1, 8, 15, 14. Slot 3 held 8, healing magic, and the change of
  // race replaces it in place with 12, undead magic.
  EXPECT_EQ(creation.skills[3], 12);
  EXPECT_EQ(creation.portraitName, "bres_head00_raceundead");
  // Name and index must agree, because the arrows move from the index and decide by it whether
  // they are shown.
  EXPECT_EQ(creation.portraitIndex, creation.portraitNames.IndexOf("bres_head00_raceundead"));
  // The priest preset for a Rasvim lists undead magic in place of healing magic.
  creation.OnCommand(SStateGenerate::kChooseClass);
  creation.classPicker.selectedClass = 6;
  creation.OnCommand(25);
  EXPECT_EQ(Values(creation.skills, creation.skills + 6), (Values{2, 5, 12, 9, 16, 17}));
  // Back to Etherim, then the fighter preset, a swap and a cancelled pick.
  creation.OnCommand(SStateGenerate::kChangeRace);
  creation.racePicker.selectedRace = 2;
  creation.OnCommand(25);
  creation.OnCommand(SStateGenerate::kChooseClass);
  creation.classPicker.selectedClass = 1;
  creation.OnCommand(25);
  EXPECT_EQ(Values(creation.skills, creation.skills + 6), (Values{3, 6, 2, 4, 1, 14}));
  // Slot 3 holds 4 and the pick is 3, which slot 0 already holds. The two slots trade values, so
  // 3, 6, 2, 4 becomes 4, 6, 2, 3 and no skill appears twice.
  creation.OnCommand(SStateGenerate::kFirstSkill + 3);
  creation.skillPicker.selectedSkill = 3;  // slot 0's
  creation.OnCommand(25);
  EXPECT_EQ(Values(creation.skills, creation.skills + 6), (Values{4, 6, 2, 3, 1, 14}));
  creation.OnCommand(SStateGenerate::kFirstSkill);
  creation.skillPicker.selectedSkill = 20;
  creation.OnCommand(26);
  EXPECT_EQ(creation.skills[0], 4) << "cancel keeps the skill";
  creation.OnCommand(SStateGenerate::kFemale);
  EXPECT_EQ(creation.sex, 0);

  // The portrait list: the race heads and the numbered heads the store holds, sorted by bytes.
  const int32_t heads = creation.portraitNames.Size();
  // The arrow test below moves from portrait 0 to portrait 1, so the list needs at least two
  // entries.
  ASSERT_GT(heads, 1);
  // Each neighbour must be strictly less than the next, which rules out duplicates as well as a
  // wrong order.
  for (int32_t i = 1; i < heads; ++i)
    EXPECT_TRUE(StringList::Less(creation.portraitNames.At(i - 1), creation.portraitNames.At(i)));
  creation.portraitIndex = 0;
  // The index was written directly, so the arrows have to be brought in line by hand; the command
  // for the next portrait does this itself.
  creation.UpdatePortraitArrows();
  EXPECT_FALSE(creation.previousPortraitButton.IsVisible());
  EXPECT_TRUE(creation.nextPortraitButton.IsVisible());
  creation.OnCommand(SStateGenerate::kNextPortrait);
  EXPECT_EQ(creation.portraitIndex, 1);
  EXPECT_EQ(creation.portraitName, creation.portraitNames.At(1));
  // A copy of the choice, to be compared with the player once creation has handed the character
  // over.
  const std::string chosenPortrait = creation.portraitName;

  Press("Return");  // Start
  ASSERT_TRUE(IsCurrent(game().stateGame.get()));
  // The first parameter of 1 is how play is entered from creation.
  EXPECT_EQ(Values(game().stateGame->entryParams, game().stateGame->entryParams + 4), (Values{1, 0, 0, 0}));
  EXPECT_EQ(game().player.name, "Joueur");
  EXPECT_EQ(game().player.portrait, chosenPortrait);

  // The exploration state opens the menu over the game.
  game().stateGame->gameRunning = 1;
  game().stateGame->suspended = 1;
  game().SwitchState(SGame::kStateMain);
  // Over a running game row 0 is Continue and row 1 is Save game.
  ASSERT_EQ(Entries()[1], SStateMain::kSaveGame);
  Activate(SStateMain::kSaveGame);
  SStateLoadSave& screen = *game().stateLoadSave;
  ASSERT_TRUE(IsCurrent(&screen));
  EXPECT_EQ(screen.loadMode, 0);
  EXPECT_TRUE(screen.okButton.IsVisible()) << "an empty slot can be saved into";
  EXPECT_FALSE(screen.deleteButton.IsVisible());
  EXPECT_EQ(screen.okButton.x, 859);
  EXPECT_EQ(screen.okButton.y, 973);

  // A failed write keeps the screen and says so; the next write succeeds.
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  // The injector answers true for whatever path it is asked about, so this save's write fails. The
  // slot's summary must stay empty, since nothing reached the disk.
  screen.OnCommand(SStateLoadSave::kOk);
  EXPECT_EQ(screen.pendingPrompt, SStateLoadSave::kPromptSaveFailed);
  EXPECT_EQ(screen.slotInfos[0], nullptr);
  screen.OnCommand(SMessageBox::kOk);
  // Removed before the second attempt, which uses the same command on the same slot and must now
  // succeed.
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  screen.OnCommand(SStateLoadSave::kOk);
  EXPECT_EQ(screen.pendingPrompt, SStateLoadSave::kPromptSaved);
  ASSERT_NE(screen.slotInfos[0], nullptr);
  EXPECT_EQ(screen.slotInfos[0]->playerName, "Joueur");
  EXPECT_TRUE(screen.deleteButton.IsVisible());
  EXPECT_EQ(screen.deleteButton.x, 1425);
  Press("Return");  // the saved notice's OK
  ASSERT_TRUE(IsCurrent(&menu()));
  EXPECT_EQ(screen.slotInfos[0], nullptr) << "leaving frees the summaries";
  // The new save adds Load game behind Continue and Save game, which shows that the menu was
  // rebuilt on the way back.
  EXPECT_EQ(Entries()[2], SStateMain::kLoadGame);

  // Continue over the running game returns to it.
  Activate(SStateMain::kContinue);
  EXPECT_TRUE(IsCurrent(game().stateGame.get()));
}

// Save mode over a running game, to look at the slots without a load.
class SaveScreenTest : public FrontEndTest {
 protected:
  // Needs a started game. The screen takes its mode from the menu's first entry parameter, 1 for
  // loading and 0 for saving, so that is set before the switch. The game is marked as running with
  // a living player, as for a menu opened over play.
  void Open(bool loadMode) {
    game().stateGame->gameRunning = 1;
    game().player.health = 5;
    menu().suspended = 1;
    menu().entryParams[0] = loadMode ? 1 : 0;
    game().SwitchState(SGame::kStateLoadSave);
    ASSERT_TRUE(IsCurrent(&screen()));
  }
  SStateLoadSave& screen() { return *game().stateLoadSave; }
  // The selected slot counted from 1, as the player sees it. With four rows a page, row 1 of page
  // 1 is index 5 and so slot 6.
  int32_t Slot() { return screen().SlotIndex(screen().selectedRow) + 1; }
};

// A game killed right after a save can leave the save's temporary file beside it: the next start
// removes it before anything reads the folder, and nothing but such files.
TEST_F(SaveScreenTest, AStartRemovesTheTemporariesOfKilledSavesAndNothingElse) {
  OrvaneTools::TempDir user("orvane-user-");
  Start({}, 1920, user.path());
  Open(false);
  screen().OnCommand(SStateLoadSave::kOk);
  ASSERT_EQ(screen().pendingPrompt, SStateLoadSave::kPromptSaved);
  const fs::path folder = fs::path(driver->SavedGamesFolder()) / "Orvane";
  // Keeps the bytes of the real save, to prove later that the cleanup left it untouched.
  const std::string saved = OrvaneTools::ReadWholeFile(folder / "Save1.save");
  game().stateGame->gameRunning = 0;  // no exit save
  driver.reset();

  // What a kill between the write and the rename leaves: the whole save under a temporary name.
  const char* stale[] = {"Save1.save.tmp-a1B2c3", "QuickSave.save.tmp-Z9y8X7", "Save12.save.tmp-000000"};
  // Names the game saves under with no temporary's ending, temporaries of files that are no saves.
  const char* kept[] = {"notes.txt",
                        "Save1.save.tmp-short",
                        "Save1.save.tmp-a1B2c3.bak",
                        "Saves.save.tmp-a1B2c3",
                        "MySave.save.tmp-a1B2c3",
                        "notes.txt.tmp-Q1w2E3"};
  // These are complete copies of a valid save, so the cleanup can tell them from the real one by
  // name alone.
  for (const char* name : stale) fs::copy_file(folder / "Save1.save", folder / name);
  // Each of these names misses the pattern in one respect: no temporary ending, five characters
  // after the dash instead of six, something after the ending, or a base name that is not a save
  // slot's.
  for (const char* name : kept) std::ofstream(folder / name) << "not ours";

  Start({}, 1920, user.path());
  for (const char* name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const char* name : kept) EXPECT_EQ(OrvaneTools::ReadWholeFile(folder / name), "not ours") << name;
  EXPECT_EQ(OrvaneTools::ReadWholeFile(folder / "Save1.save"), saved);
  // The list shows the save alone, nothing of the temporaries.
  Open(true);
  // One comparison covers both directions: slot 1 must have a summary and every other slot must
  // not.
  for (int32_t slot = 0; slot < SStateLoadSave::kSlots; ++slot)
    EXPECT_EQ(screen().slotInfos[slot] != nullptr, slot == 0) << slot;
  // Open marked a game as running. Clearing the mark keeps the shutdown from writing a save of its
  // own.
  game().stateGame->gameRunning = 0;
}

// The main window as the screens reach it: each shell request noted, then handed to the real one.
struct ShellRequests : SWindowHost {
  // Borrows the real host, which must outlive this object.
  explicit ShellRequests(SWindowHost* main) : main(main) {}
  void RecreateWindow(int32_t mode, Platform::WindowMode& desired) override {
    main->RecreateWindow(mode, desired);
  }
  // Notes the target before passing it on, so a request that the real host turns down is recorded
  // too.
  bool ShellOpen(const std::string& target) const override {
    seen.push_back("open " + target);
    return main->ShellOpen(target);
  }
  bool ShellExplore(const std::string& folder) const override {
    seen.push_back("explore " + folder);
    return main->ShellExplore(folder);
  }
  SWindowHost* main;
  // Mutable because the two shell methods are const and still have to add to it.
  mutable std::vector<std::string> seen;
};

// The manual, the forum, the home page and the saves folder go through the main window, which lets
// only the program's own files and folders and pages on the web through.
TEST_F(SaveScreenTest, TheShellRequestsGoThroughTheMainWindow) {
  Start();
  ShellRequests requests(game().windowHost);
  // From here the game calls a local object. The real host has to be put back before this test
  // returns, because the game outlives it.
  game().windowHost = &requests;
  std::vector<std::vector<std::string>> started;
  Platform::Shell::SetProgramOverride("/bin/true");
  Platform::Shell::SetObserver([&](const std::vector<std::string>& argv, bool ok) {
    if (ok) started.push_back(argv);
  });
  Activate(SStateMain::kManual);
  Activate(SStateMain::kForums);
  menu().OnCommand(SStateMain::kHomeLinkId);
  // Leaves the menu for the save screen, so this comes after the three requests made from the
  // menu. The order of the requests fixes the indexes checked below.
  Open(false);
  screen().OnCommand(SStateLoadSave::kOpenFolder);
  Platform::Shell::SetObserver(nullptr);
  Platform::Shell::SetProgramOverride("");
  game().windowHost = requests.main;

  const std::string manual = game().executableFolder + "/manual.pdf";
  ASSERT_EQ(requests.seen.size(), 4u);
  EXPECT_EQ(requests.seen[0], "open " + manual);
  EXPECT_EQ(requests.seen[1].rfind("open ", 0), 0u) << "the forum";
  EXPECT_EQ(requests.seen[2].rfind("open ", 0), 0u) << "the home page";
  EXPECT_EQ(requests.seen[3], "explore " + game().userDataFolder);
  // The addresses are build settings, empty unless the build names them.
  ASSERT_GE(started.size(), 2u);
  EXPECT_EQ(started.front(), (std::vector<std::string>{"/bin/true", manual}));
  EXPECT_EQ(started.back(), (std::vector<std::string>{"/bin/true", game().userDataFolder}));
}

TEST_F(SaveScreenTest, TheOpenFolderCaptionFitsItsButton) {
  Start();
  Open(false);
  const SButtonCtrl& button = screen().openFolderButton;
  ASSERT_NE(button.font, nullptr);
  // A rim's width and a little air on each side.
  EXPECT_LE(button.font->GetTextWidth(button.caption.c_str()) + 2 * 12, button.width);
}

TEST_F(SaveScreenTest, KeysAndTheWheelWalkTheTwentySlots) {
  Start();
  Open(false);
  // Four rows on five pages make up the twenty slots exactly, so no page has a row without a slot.
  EXPECT_EQ(screen().rowsPerPage, 4);
  EXPECT_EQ(screen().pageCount, 5);
  EXPECT_EQ(Slot(), 1);
  EXPECT_FALSE(screen().previousPageButton.IsVisible());
  Press("Up");
  EXPECT_EQ(Slot(), 1) << "nothing above slot 1";
  Press("PageDown");
  // The page turn keeps row 0, which is now slot 5; the step down after it reaches slot 6.
  EXPECT_EQ(screen().currentPage, 1);
  Press("Down");
  EXPECT_EQ(Slot(), 6);
  // One notch is 120, and a positive amount moves up.
  screen().OnWheel(0, 0, 120, false);
  EXPECT_EQ(Slot(), 5);
  screen().OnWheel(0, 0, 120, false);
  EXPECT_EQ(Slot(), 4) << "up from a page's first row is the last row of the page before";
  screen().OnWheel(0, 0, 60, false);
  EXPECT_EQ(Slot(), 4) << "less than a notch does nothing";
  // The row counts within the current page, so the page is set first. Page 4, row 3 gives 4 * 4 +
  // 3 + 1 = 20, and the refresh brings the controls in line.
  screen().currentPage = 4;
  screen().SelectRow(3);
  screen().RefreshPage();
  EXPECT_EQ(Slot(), 20);
  Press("Down");
  EXPECT_EQ(Slot(), 20) << "nothing below slot 20";
  EXPECT_EQ(screen().titleLabel.text, "Save the game (slots 17 - 20)");
}

TEST_F(SaveScreenTest, TheInvertedShapeHasSevenPagesOfThree) {
  Start();
  Open(true);
  game().screenLayoutCode = 28;
  game().logicalWidth = 1920;
  // The code was changed by hand, so the rows and pages are computed anew only by this call.
  screen().Relayout();
  EXPECT_EQ(screen().rowsPerPage, 3);
  // Twenty slots in threes fill six pages and leave two over, so page 6 has rows for slots 19 and
  // 20 and hides its third.
  EXPECT_EQ(screen().pageCount, 7);
  screen().currentPage = 6;
  screen().RefreshPage();
  EXPECT_TRUE(screen().rowFrames[1].IsVisible());
  EXPECT_FALSE(screen().rowFrames[2].IsVisible()) << "slot 21 does not exist";
  screen().OnKeyDown(17);
  // On the last page the key reaches row 1, the last row with a slot: 6 * 3 + 1 + 1 = 20.
  EXPECT_EQ(Slot(), 20);
  EXPECT_FALSE(screen().okButton.IsVisible()) << "load mode offers no empty slot";
  EXPECT_FALSE(screen().deleteButton.IsVisible());
}

TEST_F(SaveScreenTest, AnOldSmallThumbnailIsEnlargedAndCentred) {
  Start();
  Open(true);
  auto info = std::make_unique<SSaveSlotInfo>();
  info->thumbnailWidth = 80;
  info->thumbnailHeight = 50;
  // The pixel count has to match the size given in the summary, since the picture is drawn with
  // those measures.
  screen().thumbnails[0].assign(80 * 50, 0xF800);
  screen().slotInfos[0] = std::move(info);
  // Fills this row alone from the summary and pixels placed above, with no save file involved.
  screen().FillRow(0);
  const SImageCtrl& thumb = screen().rowThumbnails[0];
  // Enlarged by 144 / 50 = 2.88, the width becomes 230.4 and is cut to 230. The 13 pixels added on
  // the left, doubled, make up a space of 256.
  EXPECT_EQ(thumb.drawWidth, 230);
  EXPECT_EQ(thumb.drawHeight, 144);
  EXPECT_EQ(thumb.drawX, 518 + 13);
  EXPECT_EQ(thumb.drawY, 128);
}

TEST_F(SaveScreenTest, AConfirmationActsOnTheSlotItAskedAboutAfterARelayout) {
  Start();
  Open(false);
  game().preferences.saveOverwriteConfirmationIsEnabled = 1;
  // Slot 6 (page 1, row 1) holds a save.
  screen().currentPage = 1;
  screen().SelectRow(1);
  // Overwrite confirmation is on, yet the save goes through at once because slot 6 is still empty.
  screen().OnCommand(SStateLoadSave::kOk);
  ASSERT_EQ(screen().pendingPrompt, SStateLoadSave::kPromptSaved);
  screen().OnCommand(SMessageBox::kOk);
  // Leaving drops the summaries and entering again reads them from disk, so the check below sees
  // the stored save.
  game().SwitchState(SGame::kStateMain);
  Open(false);
  ASSERT_NE(screen().slotInfos[5], nullptr);
  EXPECT_EQ(screen().currentPage, 1) << "the page survives leaving";
  screen().SelectRow(1);
  screen().OnCommand(SStateLoadSave::kDelete);
  ASSERT_EQ(screen().pendingPrompt, SStateLoadSave::kPromptDelete);
  game().RelayoutStates();
  // The relayout went back to page 0, so a slot worked out from page and row would now be another
  // one. The answer must still apply to slot 6, for which the question was asked.
  EXPECT_EQ(screen().currentPage, 0);
  screen().OnCommand(SMessageBox::kYes);
  EXPECT_EQ(screen().slotInfos[5], nullptr) << "slot 6 was deleted";
  EXPECT_FALSE(game().saveManager.SlotExists(6));
  EXPECT_EQ(screen().slotInfos[0], nullptr);
}

TEST_F(SaveScreenTest, TheEndsAreSilentAndADoubleClickSavesIntoItsRow) {
  Start();
  Open(false);
  game().preferences.clickSoundIsEnabled = 1;
  game().preferences.saveOverwriteConfirmationIsEnabled = 0;
  auto heard = [&] {
    const bool played = game().clickSound->mixerSound != nullptr;
    game().soundManager->StopSoundEffects();
    game().clickSound = WaveEntry(100, 10);
    return played;
  };
  heard();
  Press("Up");
  EXPECT_FALSE(heard()) << "nothing above slot 1";
  Press("Down");
  EXPECT_TRUE(heard());
  screen().currentPage = screen().pageCount - 1;
  // Row 3 of the last page is slot 20, the end of the list.
  screen().SelectRow(3);
  screen().RefreshPage();
  // Throws away any click from getting here, so that the next check hears the key alone.
  heard();
  Press("Down");
  EXPECT_FALSE(heard()) << "nothing below slot 20";
  EXPECT_EQ(Slot(), 20);

  const SFrameCtrl& row = screen().rowFrames[2];
  // The middle of row 2 on page 4, which is slot 4 * 4 + 2 + 1 = 19 and index 18. The result is 0
  // because the screen stays open with its notice.
  EXPECT_EQ(screen().OnDoubleClick(row.x + row.width / 2, row.y + row.height / 2), 0);
  EXPECT_EQ(Slot(), 19);
  EXPECT_EQ(screen().pendingPrompt, SStateLoadSave::kPromptSaved);
  ASSERT_NE(screen().slotInfos[18], nullptr);
  EXPECT_FALSE(screen().thumbnails[18].empty()) << "the new save's thumbnail";
  screen().OnCommand(SMessageBox::kOk);
  game().SwitchState(screen().OnCommand(SStateLoadSave::kExit));
  ASSERT_TRUE(IsCurrent(&menu()));
  EXPECT_EQ(screen().slotInfos[18], nullptr) << "leaving frees the summaries";
  EXPECT_TRUE(screen().thumbnails[18].empty()) << "and their pictures";
}

TEST_F(FrontEndTest, TheDeathScreenDriftsItsCloudsAndLeavesOnlyByOk) {
  Start();
  game().SwitchState(SGame::kStateDeath);
  SStateDeath& death = *game().stateDeath;
  ASSERT_TRUE(IsCurrent(&death));
  EXPECT_EQ(death.okButton.x, 912);
  EXPECT_EQ(death.okButton.y, 964);
  EXPECT_EQ(death.epitaph.x, 360);
  EXPECT_EQ(death.epitaph.y, 820);
  death.DriftClouds(10000);
  const float w = death.cloudWidth;
  // The clouds have moved 180 to the left of zero, and adding one cloud width brings the position
  // back into range.
  EXPECT_FLOAT_EQ(death.cloudX, w - 180.0f);  // the sample clouds are wider than 180
  EXPECT_FLOAT_EQ(death.cloudY, 70.0f);
  // Ten times the step may pass the width more than once; the position must still end from 0 up to
  // but not including the width.
  death.DriftClouds(100000);
  EXPECT_GE(death.cloudX, 0.0f);
  EXPECT_LT(death.cloudX, w);
  Press("Escape");
  EXPECT_TRUE(IsCurrent(&death)) << "the cancel key does nothing";
  Press("Return");
  EXPECT_TRUE(IsCurrent(&menu()));
}

// The epitaph's two lines lie on the picture, at both desktop shapes: the picture reaches below the
// second line and is as wide as the epitaph.
TEST_F(FrontEndTest, TheEpitaphsTwoLinesLieOnThePicture) {
  for (int32_t width : {1920, 1728}) {
    Start({}, width);
    game().SwitchState(SGame::kStateDeath);
    const SStateDeath& death = *game().stateDeath;
    ASSERT_TRUE(IsCurrent(&death));
    ASSERT_NE(death.epitaph.text.find('\r'), std::string::npos) << "two lines";
    const SFont& font = *game().font;
    // The first line takes a full line height and the second only the height of its text, so their
    // sum below the text's top is the lower edge of the second line.
    const int32_t textBottom = death.epitaph.textY + font.GetTextHeight() + font.GetLineHeight();
    const SImageCtrl& picture = death.background;
    EXPECT_GE(picture.y + picture.height, textBottom + 8) << width;
    EXPECT_LE(picture.y, death.epitaph.textY) << width;
    EXPECT_LE(picture.x, death.epitaph.x) << width;
    EXPECT_GE(picture.x + picture.width, death.epitaph.x + death.epitaph.width) << width;
    EXPECT_LE(picture.y + picture.height, death.okButton.y) << "the button stands below it";
  }
}

TEST_F(FrontEndTest, TheIntroductionsPagesUseTheirListsAndAnEmptySceneEndsAtOnce) {
  const auto* lists = SStateScene::FindScenePictures("bres_intro");
  ASSERT_NE(lists, nullptr);
  ASSERT_EQ(lists->size(), 6u);
  const size_t frames[6] = {8, 10, 105, 101, 105, 101};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ((*lists)[i]->pictures.size(), frames[i]) << "page " << i;
    EXPECT_TRUE((*lists)[i]->playOnce) << "page " << i;
  }
  // Compares pointers: pages 4 and 5 use the very lists of pages 2 and 3, not copies with equal
  // content.
  EXPECT_EQ((*lists)[4], (*lists)[2]) << "L1, L2, L3, L4, L3, L4";
  EXPECT_EQ((*lists)[5], (*lists)[3]);
  EXPECT_EQ((*lists)[2]->pictures.back(), "controls/scenes/intro03a");
  EXPECT_EQ((*lists)[3]->pictures[23], "controls/scenes/intro04h2");
  EXPECT_EQ(SStateScene::FindScenePictures("bres_credits"), nullptr);
  // A null name is accepted and gives no lists, as for a scene that the table does not have.
  EXPECT_EQ(SStateScene::FindScenePictures(nullptr), nullptr);

  // The text rises for 7 s to rest centred in its box; a text taller than its box rounds toward 0.
  struct Scroll {
    int32_t box, lines, lineHeight, distance;
  };
  // The distance fits the text's height plus half of the room left in the box. Three lines of 30
  // in a box of 278 give 90 + 94 = 184. Five lines of 31 in a box of 100 leave -55, whose half is
  // cut to -27, so 155 - 27 = 128.
  const Scroll scrolls[] = {
      {278, 3, 30, 184}, {278, 0, 30, 139}, {950, 10, 31, 630}, {100, 5, 30, 125}, {100, 5, 31, 128},
  };
  for (const Scroll& c : scrolls)
    EXPECT_EQ(SStateScene::ScrollDistance(c.box, c.lines, c.lineHeight), c.distance)
        << c.box << " " << c.lines << " " << c.lineHeight;

  Start();
  SStateScene& scene = *game().stateScene;
  const SScrollTextCtrl& text = scene.text;
  Activate(SStateMain::kCredits);
  ASSERT_TRUE(IsCurrent(&scene));
  EXPECT_EQ(text.endPosition,
            SStateScene::ScrollDistance(text.height, int32_t(text.lines.size()), text.lineHeight));
  // The speed is per second and the distance is covered in 7000 ms, so a distance of 630 would
  // give a speed of 90.
  EXPECT_FLOAT_EQ(text.speed, float(text.endPosition) * 1000.0f / 7000.0f);

  // No scene: the introduction goes straight on to creation with zero parameters, other callers back.
  EXPECT_EQ(scene.Enter(0, 0, 5, 6), SGame::kStateGenerate);
  EXPECT_EQ(scene.entryParams[2], 0);
  EXPECT_EQ(scene.Enter(2, 0, 0, 0), SGameContext::kStateBack);
}

// The scenes whose first pages the screen animates from its own table, which the world's names are not
// looked up for: as many pages as the table has lists, none for any other scene.
TEST(ScenePictures, TheAnimatedPagesAreThoseOfTheScreensOwnTable) {
  const std::pair<const char*, size_t> scenes[] = {
      {"bres_intro", 6},
      {"bres_goodending", 4},
      {"bres_badending", 5},
      {"isle_misspack-bad-end", 2},
      {"isle_misspack-good-end", 2},
      {"isle_misspack-intro", 4},
      {"bres_credits", 0},
      {"base_intro", 0},
  };
  for (const auto& [name, pages] : scenes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SScenes::AnimatedPages(name), pages);
    const auto* lists = SStateScene::FindScenePictures(name);
    // Two separate lookups answer the same question, and this keeps them in step. A null list
    // counts as zero pages.
    EXPECT_EQ(lists != nullptr ? lists->size() : 0u, pages);
  }
  EXPECT_EQ(SScenes::AnimatedPages(nullptr), 0u);
}

TEST_F(FrontEndTest, APageTurnsOnTheReleaseOrInTouchModeOnThePress) {
  Start();
  Activate(SStateMain::kCredits);
  SStateScene& scene = *game().stateScene;
  ASSERT_TRUE(IsCurrent(&scene));
  game().preferences.touchActionIsEnabled = false;
  EXPECT_EQ(scene.OnPointerDown(10, 10), 0);
  EXPECT_EQ(scene.OnDoubleClick(10, 10), 0);
  EXPECT_EQ(scene.pageIndex, 0) << "a press turns nothing";
  EXPECT_EQ(scene.OnPointerUp(10, 10), 0);
  EXPECT_EQ(scene.pageIndex, 1) << "the release turns";
  game().preferences.touchActionIsEnabled = true;
  EXPECT_EQ(scene.OnPointerUp(10, 10), 0);
  EXPECT_EQ(scene.pageIndex, 1) << "in touch mode the release does nothing";
  // The credits have two pages, 0 and 1, and page 1 is showing, so this turn returns the code for
  // going back.
  EXPECT_EQ(scene.OnPointerDown(10, 10), SGameContext::kStateBack) << "the press turns past the last page";
}

TEST_F(FrontEndTest, EveryScreenIsFatalOutsideItsLayoutCodes) {
  Start();
  struct Case {
    SState* state;
    const char* source;
    int line;
  };
  const Case cases[] = {
      {game().stateMain.get(), "States/SStateMain", 151},
      {game().stateScene.get(), "States/SStateScene", 537},
      {game().stateGenerate.get(), "States/SStateGenerate", 73},
      {game().stateLoadSave.get(), "States/SStateLoadSave", 87},
      {game().stateDeath.get(), "States/SStateDeath", 65},
  };
  // Kept so that the game can be given a valid code again once the fatal cases are done.
  const int32_t code = game().screenLayoutCode;
  for (int32_t bad : {18, 31}) {
    game().screenLayoutCode = bad;
    // The layout is called on each state directly, so a screen need not be the current one to be
    // checked.
    for (const Case& c : cases) EXPECT_FATAL_AT(c.state->Relayout(), c.source, c.line);
  }
  game().screenLayoutCode = code;
  menu().Relayout();
}

// A race or a skill outside its table is reported where creation reads it: the race picker's race,
// a skill's name, or its short name on the tall screens.
TEST_F(FrontEndTest, CreationReportsARaceOrASkillOutsideItsTable) {
  Start();
  game().SwitchState(SGame::kStateGenerate);
  SStateGenerate& creation = *game().stateGenerate;
  ASSERT_TRUE(IsCurrent(&creation));
  creation.OnCommand(SStateGenerate::kChangeRace);
  creation.racePicker.selectedRace = 6;
  EXPECT_FATAL_AT(creation.OnCommand(25), "Objects/SRaces", 143);
  creation.skills[2] = 21;
  EXPECT_FATAL_AT(creation.RefreshSkillChoices(), "Objects/SSkills", 189);
  // On codes 27 and 29 the short names are used. The same bad skill is then caught in another
  // lookup, which is why the expected number changes from 189 to 206.
  game().screenLayoutCode = 27;
  EXPECT_FATAL_AT(creation.RefreshSkillChoices(), "Objects/SSkills", 206);
  game().screenLayoutCode = 29;
  EXPECT_FATAL_AT(creation.RefreshSkillChoices(), "Objects/SSkills", 206);
  // A valid skill again, to show that both name forms work: the short one on code 29, still set
  // here, and the full one on code 19.
  creation.skills[2] = 14;
  creation.RefreshSkillChoices();
  EXPECT_EQ(creation.skillChoices[2].text, game().skills.GetSkill(14)->shortName);
  game().screenLayoutCode = 19;
  creation.RefreshSkillChoices();
  EXPECT_EQ(creation.skillChoices[2].text, game().skills.GetName(14));
}

TEST_F(FrontEndTest, CreationStartsFromItsDefaultsAtEveryEntryAndBackLeadsToTheMenu) {
  Start({}, 1728);
  SStateGenerate& creation = *game().stateGenerate;
  // The first round changes name, sex, class and portrait before it leaves. The second round
  // passes only if entering again resets them all.
  for (int entry = 0; entry < 2; ++entry) {
    game().SwitchState(SGame::kStateGenerate);
    ASSERT_TRUE(IsCurrent(&creation));
    EXPECT_EQ(creation.characterName, "Joueur") << entry;
    EXPECT_EQ(creation.raceName, "Etherim");
    EXPECT_EQ(creation.race, 2);
    EXPECT_EQ(creation.sex, 1);
    EXPECT_EQ(creation.portraitName, "bres_head00_raceetherim");
    EXPECT_EQ(Values(creation.skills, creation.skills + 6), (Values{2, 5, 1, 8, 15, 14}));
    // At 1920 wide this is 440. The difference of 96 is half of the 192 pixels that the screen is
    // narrower, so the layout stays centred.
    EXPECT_EQ(creation.gridLines.x, 344);
    EXPECT_EQ(creation.pickerMode, SStateGenerate::kNoPicker);
    // Change everything, then leave by Back.
    creation.characterName = "Someone";
    creation.OnCommand(SStateGenerate::kFemale);
    creation.OnCommand(SStateGenerate::kChooseClass);
    creation.classPicker.selectedClass = 1;
    creation.OnCommand(25);
    creation.OnCommand(SStateGenerate::kNextPortrait);
    Press("Escape");  // Back's hotkey
    ASSERT_TRUE(IsCurrent(&menu()));
  }

  // The portrait list's arrows at both ends.
  game().SwitchState(SGame::kStateGenerate);
  const int32_t last = creation.portraitNames.Size() - 1;
  // Starting one short of the end, a single step reaches the last portrait. The next arrow must
  // then vanish, because there is nothing further to step to.
  creation.portraitIndex = last - 1;
  creation.OnCommand(SStateGenerate::kNextPortrait);
  EXPECT_EQ(creation.portraitIndex, last);
  EXPECT_TRUE(creation.previousPortraitButton.IsVisible());
  EXPECT_FALSE(creation.nextPortraitButton.IsVisible());
  creation.portraitIndex = 1;
  creation.OnCommand(SStateGenerate::kPreviousPortrait);
  EXPECT_EQ(creation.portraitIndex, 0);
  EXPECT_FALSE(creation.previousPortraitButton.IsVisible());
  EXPECT_EQ(creation.portraitName, creation.portraitNames.At(0));
}

TEST_F(FrontEndTest, PortraitsAreTheHeadsAndTheAllowedFacesInByteOrder) {
  struct Case {
    const char* name;
    bool faces, isle, taken;
  };
  // Heads are accepted with the faces switched off, while other faces need the switch. Two names
  // appear with both answers: bres_npc01 depends on the faces flag and bres_npc79 on the isle
  // flag. The remaining rows sit at the edges of the number ranges.
  const Case cases[] = {
      {"bres_head00_raceundead", false, false, true},
      {"bres_head15", false, false, true},
      {"bres_head16", true, true, false},
      {"bres_head00_raceelf", true, true, false},
      {"bres_npc01", false, false, false},
      {"bres_npc01", true, false, true},
      {"bres_npc80", true, false, true},
      {"bres_npc81", true, true, false},
      {"bres_npc79", true, false, false},
      {"bres_npc79", true, true, true},
      {"isle_npc85", true, true, false},
      {"isle_npc95", true, false, true},
      {"isle_npc100", true, false, true},
      {"base_npc101", true, false, true},
      {"base_npc102", true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SStateGenerate::IsPortraitName(c.name, c.faces, c.isle), c.taken)
        << c.name << " faces " << c.faces << " isle " << c.isle;

  Start();
  SStateGenerate& creation = *game().stateGenerate;
  auto list = [&] {
    std::vector<std::string> names;
    for (int32_t i = 0; i < creation.portraitNames.Size(); ++i) names.push_back(creation.portraitNames.At(i));
    return names;
  };
  // Set before creation is entered, since the portrait list is built from this preference on
  // entry.
  game().preferences.canSelectNPCFaces = false;
  game().SwitchState(SGame::kStateGenerate);
  const std::vector<std::string> heads = list();
  ASSERT_EQ(heads.size(), 20u) << "the five race heads and the fifteen numbered ones";
  EXPECT_EQ(heads.front(), "bres_head00_racederth");
  EXPECT_EQ(heads.back(), "bres_head15");
  game().preferences.canSelectNPCFaces = true;
  // Changing the preference alone leaves the list as it was; the relayout builds it again.
  game().RelayoutStates();
  std::vector<std::string> withFaces = heads;
  for (const char* face : {"bres_npc01", "bres_npc02", "bres_npc03"}) withFaces.push_back(face);
  EXPECT_EQ(list(), withFaces) << "the sample's faces sort after the heads";
  // The heads keep their places because the faces are added after them. The Etherim head follows
  // the Derth head, so its index is 1 both before and after.
  EXPECT_EQ(creation.portraitIndex, 1) << "the Etherim head keeps its place";
}

TEST_F(FrontEndTest, ExitAfterAFailedLoadReturnsToTheMenuOverTheGame) {
  Start({"Save4.save"});
  game().stateGame->gameRunning = 1;
  game().player.health = 5;
  menu().BuildMenu();
  // The file's presence is enough for the menu to offer loading. Its content is first judged when
  // the screen reads the slots.
  Activate(SStateMain::kLoadGame);
  SStateLoadSave& screen = *game().stateLoadSave;
  ASSERT_TRUE(IsCurrent(&screen));
  EXPECT_EQ(screen.slotInfos[3], nullptr) << "an unreadable slot shows empty";
  screen.SelectRow(3);
  EXPECT_FALSE(screen.okButton.IsVisible());
  // The junk file cannot be loaded through the load command either.
  EXPECT_EQ(screen.LoadSelected(), 0);
  EXPECT_EQ(screen.pendingPrompt, SStateLoadSave::kPromptLoadFailed);
  screen.OnCommand(SMessageBox::kOk);
  EXPECT_EQ(screen.pendingPrompt, SStateLoadSave::kPromptNone);
  // The exit code leads back to the menu. The failed load must not have ended the game that is
  // waiting underneath.
  game().SwitchState(screen.OnCommand(SStateLoadSave::kExit));
  EXPECT_TRUE(IsCurrent(&menu()));
  EXPECT_EQ(game().stateGame->gameRunning, 1) << "the suspended game is still there";
}

}  // namespace
}  // namespace OrvaneTest
