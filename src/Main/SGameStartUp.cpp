// The composition root: the start-up builds every table, state and dialog of the game object and
// hands the states to the model; the shutdown releases them in order. Only this file and the state
// switch (SGameStates.cpp) know every layer.
#include <memory>

#include "Controls/SState.h"
#include "Core/PdbFile.h"
#include "Core/Random.h"
#include "Core/SFileStore.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalBox.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Counter.h"
#include "Daxo/OS/Environment.h"
#include "Daxo/OS/Path.h"
#include "Display/Display.h"
#include "Game/CreatureSprites.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SSoundManager.h"
#include "Objects/SItemTypes.h"
#include "Script/SEngineRun.h"
#include "States/SStateCard.h"
#include "States/SStateDeath.h"
#include "States/SStateDialog.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "States/SStateInventory.h"
#include "States/SStateLoadSave.h"
#include "States/SStateMain.h"
#include "States/SStateScene.h"
#include "States/SStateSettings.h"
#include "States/SStateShop.h"
#include "States/StateWorkshopWorlds.h"

namespace {

// What F5 says when its save fails, said at exit in the error box.
constexpr const char* kExitSaveFailedText = "The game could not be saved.";
constexpr const char* kExitSaveBoxCaption = "Orvane";

}  // namespace

// Here because the members it may have to release on a throw are complete only here.
SGame::SGame() : itemTypesTable(std::make_unique<SItemTypes>()), itemTypes(*itemTypesTable) {
  instance = this;
}

SGame::~SGame() {
  if (soundManager != nullptr) {
    soundManager->StopSoundEffects();
    soundManager->StopMusic();
  }
  npcTypes.Clear();
  npcConversations.Clear();
  // No window is left to show it in: the user is told in the error box before the program ends.
  if (!AutoSave()) {
    const std::string path = fileStore != nullptr ? fileStore->GetPath(SSaveManager::SlotFileName(0)) : "";
    Daxo::LogNotice(("The game could not be saved: \"" + path + "\" was not written at exit.").c_str());
    Daxo::ShowBox(kExitSaveBoxCaption, kExitSaveFailedText);
  }
  preferences.crashedInSaveLoad = false;
  SavePreferences();
  Shutdown();
  if (instance == this) instance = nullptr;
  // The shared tables point into this game: a later game or test must not find them.
  if (mapObjectTable == &mapObjects) mapObjectTable = nullptr;
  if (mediaStoreTable == &mediaStore) mediaStoreTable = nullptr;
}

void SGame::StartUp(int32_t layoutCode, const int32_t* logicalSize, Platform::Window* window,
                    const StartUpOptions& options) {
  startUpOptions = options;
  logicalWidth = logicalSize[0];
  logicalHeight = logicalSize[1];

  executableFolder = Daxo::Environment::GetExecutableDirectory();
  Daxo::Path userData(Daxo::Environment::GetSavedGamesDirectory());
  userData.Append("Orvane");
  // A folder that cannot be made is noticed by the writers into it.
  (void)userData.CreateDirectories();
  userDataFolder = userData.Text();

  viewRadius = preferences.drawDistance;
  viewWindowSize = 2 * preferences.drawDistance + 21;

  stateGame = std::make_unique<SStateGame>();
  fileStore = std::make_unique<SFileStore>(this, userDataFolder);
  random = std::make_unique<Random>();
  random->Seed();

  gameData = std::make_unique<PdbFile>(this, fileStore.get());
  // A database that is there but does not open as ours would leave every record read empty.
  if (!gameData->Open(kGameDatabase, "Orva"))
    FATAL_ERROR_DETAIL("Game/SGame", 612, "The game database \"%s\" cannot be opened", kGameDatabase);

  screenLayoutCode = layoutCode;
  display = std::make_unique<Display>(this, startUpOptions.displayDriver);
  display->dungeonView = &stateGame->dungeonView;
  RestoreDungeonViewRect();
  display->AttachWindow(window, logicalWidth, logicalHeight);
  // A missing or damaged picture is named now, not when it is first drawn; once the window is the
  // display's, so that a full-screen game steps aside for the report.
  CheckGamePictureFiles();

  soundManager = std::make_unique<SSoundManager>(this);
  soundManager->Init(this);

  font = std::make_unique<SFont>();
  font->Init(this);

  LoadControlPictures(*gameData);

  AttachModel();
  saveManager.RemoveStaleTemporarySaves();
  mapObjectTable = &mapObjects;
  mediaStoreTable = &mediaStore;

  engineRun = std::make_unique<SEngineRun>();
  engineRun->Init(this);
  engineManager = std::make_unique<SEngineManager>();
  engineManager->Init(this);
  scripts.Init(this);

  stateDialog = Attached(std::make_unique<SStateDialog>());
  stateDialogInterior = Attached(std::make_unique<SStateDialogInterior>());
  stateInventory = Attached(std::make_unique<SStateInventory>());
  stateShop = Attached(std::make_unique<SStateShop>());
  stateDeath = Attached(std::make_unique<SStateDeath>());
  stateLoadSave = Attached(std::make_unique<SStateLoadSave>());
  stateMain = Attached(std::make_unique<SStateMain>());
  stateGenerate = Attached(std::make_unique<SStateGenerate>());
  stateScene = Attached(std::make_unique<SStateScene>());
  stateCard = Attached(std::make_unique<SStateCard>());
  stateSettings = Attached(std::make_unique<SStateSettings>());
  stateWorkshopWorlds = Attached(std::make_unique<StateWorkshopWorlds>());

  monsterStepFactor = 4;
  tickPeriod = 17;
  townsfolkStepFactor = 8;
  secondTickPeriod = 12;
  ResetClock();
  stateGame->Attach(this);
  currentState = nullptr;

  worldList.OpenWorld("OrvaneRes");
  worldList.OpenWorld("OrvaneBase");
  // The scan lists a database only when the world loader reads its header.
  PdbFile::SetWorldInfoReader(&SDungeonWorld::ReadFileInfo);
  worldList.ScanWorldFiles();
  // A world file whose records do not read is left out now, not when a game or a load needs it.
  saveManager.CheckWorldFiles();

  for (int64_t& t : tickerTimes) t = 0;
  SwitchState(kStateMain);
  if (preferences.fpsDisplayIsEnabled) CreateFrameStatistics();
}

template <class State>
std::unique_ptr<State> SGame::Attached(std::unique_ptr<State> state) {
  state->Attach(this);
  return state;
}

void SGame::NoteShutdownStep(const char* step) {
  if (startUpOptions.shutdownObserver != nullptr) startUpOptions.shutdownObserver(*this, step);
}

void SGame::Shutdown() {
  ResetGameData();
  NoteShutdownStep("world data");
  ReleaseControlPictures();
  NoteShutdownStep("control pictures");
  ReleaseInterfaceSounds();
  NoteShutdownStep("interface sounds");
  // The states still reach the display, the font, the database and the script objects.
  currentState = nullptr;
  suspendedStates.clear();
  stateGame.reset();
  stateDialog.reset();
  stateDialogInterior.reset();
  stateInventory.reset();
  stateShop.reset();
  stateDeath.reset();
  stateLoadSave.reset();
  stateMain.reset();
  stateGenerate.reset();
  stateScene.reset();
  stateCard.reset();
  stateSettings.reset();
  stateWorkshopWorlds.reset();
  NoteShutdownStep("states");
  engineManager.reset();
  NoteShutdownStep("script manager");
  if (engineRun != nullptr) engineRun->Shutdown();
  engineRun.reset();
  NoteShutdownStep("script interpreter");
  random.reset();
  NoteShutdownStep("random");
  fileStore.reset();
  NoteShutdownStep("file store");
  font.reset();
  NoteShutdownStep("font");
  if (gameData != nullptr) PdbFile::CloseAndDelete(gameData);
  NoteShutdownStep("game database");
  // Deleting the manager closes the speaker, which ends the feeder thread and closes the device.
  soundManager.reset();
  // The bank's streams go with the bank, after the mixer: nothing is left to stop.
  sounds.SetGame(nullptr);
  NoteShutdownStep("sound manager");
  display.reset();
  NoteShutdownStep("display");
  CreatureSprites::FreeTable();
  NoteShutdownStep("creature sprites");
}

SState* SGame::StateForCode(int32_t code) const {
  switch (code) {
    case kStateGame:
      return stateGame.get();
    case kStateDialog:
      return stateDialog.get();
    case kStateDialogInterior:
      return stateDialogInterior.get();
    case kStateInventory:
      return stateInventory.get();
    case kStateShop:
      return stateShop.get();
    case kStateDeath:
      return stateDeath.get();
    case kStateLoadSave:
      return stateLoadSave.get();
    case kStateMain:
      return stateMain.get();
    case kStateGenerate:
      return stateGenerate.get();
    case kStateScene:
      return stateScene.get();
    case kStateCard:
      return stateCard.get();
    case kStateSettings:
      return stateSettings.get();
    case kStateWorkshopWorlds:
      return stateWorkshopWorlds.get();
    default:
      return nullptr;
  }
}

SExplorationHost* SGame::Exploration() const {
  return stateGame.get();
}

SCharacterCreationHost* SGame::CharacterCreation() const {
  return stateGenerate.get();
}

SInventoryHost* SGame::Inventory() const {
  return stateInventory.get();
}

SConversationHost* SGame::Conversation() const {
  return stateDialog.get();
}
