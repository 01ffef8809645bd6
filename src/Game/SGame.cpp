#include "Game/SGame.h"

#include <cstdio>

#include "Controls/SState.h"
#include "Core/CallTrace.h"
#include "Core/PdbFile.h"
#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Core/SFont.h"
#include "Core/SSoundManager.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Counter.h"
#include "Daxo/OS/Environment.h"
#include "Daxo/OS/Path.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SMediaObject.h"
#include "Objects/SSound.h"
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
#include "Steam/StateWorkshopWorlds.h"

SGame* SGame::instance = nullptr;
SMapObjects* SGame::mapObjectTable = nullptr;
SMediaStore* SGame::mediaStoreTable = nullptr;

SGame::SGame() {
  instance = this;
  // The driver's textures are keyed by the pictures' buffers: they go before the pictures.
  mediaStore.releaseTextures = [this] {
    if (display != nullptr) display->driver->ReleaseAllTextures();
  };
}

SGame::~SGame() {
  if (soundManager != nullptr) {
    soundManager->StopSoundEffects();
    soundManager->StopMusic();
  }
  npcTypes.Clear();
  npcConversations.Clear();
  AutoSave();
  preferences.crashedInSaveLoad = false;
  SavePreferences();
  Shutdown();
  if (instance == this) instance = nullptr;
}

SGame::DriverFactory SGame::displayDriverFactory = nullptr;
SGame::ShutdownObserver SGame::shutdownObserver = nullptr;

void SGame::StartUp(int32_t layoutCode, const int32_t* logicalSize, void* window) {
  logicalWidth = logicalSize[0];
  logicalHeight = logicalSize[1];

  static const int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const int32_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  static const int32_t masks[4] = {5, 20, 80, 65};
  static const int32_t diagonals[4] = {2, 8, 32, 128};
  static const int32_t paired[7] = {0x2000, 0xA000, 0x6000, 0xE000, 0x4000, 0xC000, 0x8000};
  for (int i = 0; i < 8; ++i) {
    neighbourDx[i] = dx[i];
    neighbourDy[i] = dy[i];
    neighbourBits[i] = 1 << i;
  }
  for (int i = 0; i < 4; ++i) {
    diagonalMasks[i] = masks[i];
    diagonalBits[i] = diagonals[i];
  }
  for (int i = 0; i < 7; ++i) {
    pairedAngles[i] = paired[i];
    ascendingAngles[i] = 0x2000 * (i + 1);
  }

  executableFolder = Daxo::Environment::GetExecutableDirectory();
  Daxo::Path userData(Daxo::Environment::GetSavedGamesDirectory());
  userData.Append("Orvane");
  // A folder that cannot be made is noticed by the writers into it.
  (void)userData.CreateDirectories();
  userDataFolder = userData.Text();

  viewRadius = preferences.drawDistance;
  viewWindowSize = 2 * preferences.drawDistance + 21;
  saveManager.game = this;

  stateGame = std::make_unique<SStateGame>();
  fileStore = new SFileStore(this, userDataFolder);
  random = std::make_unique<Random>();
  random->Seed();

  gameData = new PdbFile(this, fileStore);
  // A database that is there but does not open as ours would leave every record read empty.
  if (!gameData->Open(kGameDatabase, "Orva"))
    FATAL_ERROR_DETAIL("Game/SGame", 612, "The game database \"%s\" cannot be opened", kGameDatabase);

  screenLayoutCode = layoutCode;
  display = std::make_unique<Display>(this, displayDriverFactory);
  display->dungeonView = &stateGame->dungeonView;
  RestoreDungeonViewRect();
  display->AttachWindow(static_cast<MainWindow*>(window), logicalWidth, logicalHeight);

  soundManager = std::make_unique<SSoundManager>(this);
  soundManager->Init(this);

  font = new SFont();
  font->Init(this);

  LoadControlPictures(*gameData);

  cards.Init(this);
  scenes.SetGame(this);
  sounds.SetGame(this);
  quests.SetGame(this);
  npcConversations.SetGame(this);
  scriptGlobals.SetGame(this);
  attributes.Init(this);
  skills.Init(this);
  races.Init(this);
  classes.Init(this);
  mediaStore.Init(this);
  faces.SetGame(this);
  npcTypes.SetGame(this);
  monsterTypes.Init(this);
  mapObjects.Init(this);
  interiorPictures.SetGame(this);
  spellEffects.SetGame(this);
  spells.Init(this);
  skies.SetGame(this);
  diseaseTypes.SetGame(this);
  abilities.SetGame(this);
  itemTypes.Init(this);
  enchantments.Init(this);
  alchemy.SetGame(this);
  worldList.SetGame(this);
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

  player.AttachGame(this);
  monsterStepFactor = 4;
  tickPeriod = 17;
  townsfolkStepFactor = 8;
  secondTickPeriod = 12;
  ResetClock();
  stateGame->Attach(this);
  currentState = nullptr;

  worldList.OpenWorld("OrvaneRes");
  worldList.OpenWorld("OrvaneBase");
  worldList.ScanWorldFiles();

  tickTime = 0;
  for (int32_t& t : tickerTimes) t = 0;
  SwitchState(kStateMain);
  if (preferences.fpsDisplayIsEnabled) CreateFrameStatistics();
}

template <class State>
std::unique_ptr<State> SGame::Attached(std::unique_ptr<State> state) {
  state->Attach(this);
  return state;
}

void SGame::NoteShutdownStep(const char* step) {
  if (shutdownObserver != nullptr) shutdownObserver(*this, step);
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
  delete fileStore;
  fileStore = nullptr;
  NoteShutdownStep("file store");
  delete font;
  font = nullptr;
  NoteShutdownStep("font");
  if (gameData != nullptr) {
    std::unique_ptr<PdbFile> owned(gameData);
    gameData = nullptr;
    PdbFile::CloseAndDelete(owned);
  }
  NoteShutdownStep("game database");
  // Deleting the manager closes the speaker, which ends the feeder thread and closes the device.
  soundManager.reset();
  // The bank's streams go with the bank, after the mixer: nothing is left to stop.
  sounds.SetGame(nullptr);
  NoteShutdownStep("sound manager");
  display.reset();
  NoteShutdownStep("display");
}

void SGame::ResetClock() {
  gameTime = 0;
  previousGameTime = 0;
  realTimeSample = Daxo::Counter::GetMilliseconds();
  lastFrameEnd = realTimeSample;
  paused = false;
}

void SGame::TickClock() {
  // Every frame advances the game time by at least one millisecond.
  do {
    previousGameTime = gameTime;
    uint64_t now = Daxo::Counter::GetMilliseconds();
    gameTime += now - realTimeSample;
    realTimeSample = now;
  } while (int32_t(uint32_t(gameTime - previousGameTime)) <= 0);
}

void SGame::ResumeClock() {
  if (!paused) return;
  realTimeSample = Daxo::Counter::GetMilliseconds();
  paused = false;
  if (soundManager != nullptr) soundManager->ResumeOutput();
}

void SGame::AutoSave() {
  if (stateGame == nullptr || stateGame->gameRunning == 0) return;
  if (currentState != nullptr && (currentState == static_cast<SState*>(stateDialog.get()) ||
                                  currentState == static_cast<SState*>(stateScene.get()))) {
    return;
  }
  if (player.hitPoints == 0) return;
  saveManager.SaveToSlot(0);
}

void SGame::SavePreferences() {
  std::lock_guard<std::mutex> lock(preferencesLock);
  preferences.Save();
}

void SGame::RestoreDungeonViewRect() {
  if (stateGame == nullptr) return;
  SDungeonView& view = stateGame->dungeonView;
  view.viewX = stateGame->viewX;
  view.viewY = stateGame->viewY;
  view.viewWidth = stateGame->viewWidth;
  view.viewHeight = stateGame->viewHeight;
  if (display != nullptr) display->UpdateViewRect();
}

void SGame::CreateFrameStatistics() {
  frameCounter = std::make_unique<Daxo::Counter>();
  frameTimes.assign(kFrameTimeSlots, 0.0f);
  frameTimeIndex = 0;
}

void SGame::Update() {
  if (preferences.fpsDisplayIsEnabled && frameCounter != nullptr) frameCounter->Start();
  TickClock();
  if (currentState != nullptr) {
    int32_t code = currentState->Update();
    if (code != 0) SwitchState(code);
  }
  // Holding the button over the first-person view repeats the click while the view is idle.
  SStateGame* view = stateGame.get();
  if (view != nullptr && currentState == static_cast<SState*>(view) && !view->IsBusy() && pointerHeld &&
      pointerX >= view->viewControlX && pointerX < view->viewControlX + view->viewControlWidth &&
      pointerY >= view->viewControlY && pointerY < view->viewControlY + view->viewControlHeight) {
    int32_t code = currentState->OnPointerDown(pointerX, pointerY);
    if (code != 0) SwitchState(code);
  }
}

void SGame::Render() {
  if (display == nullptr) return;
  DisplayDriver* driver = display->driver.get();
  if (!driver->HasDevice() || driver->IsResetting() || !display->BeginFrame()) return;
  if (currentState != nullptr) currentState->Draw();
  if (preferences.fpsDisplayIsEnabled && frameCounter != nullptr && !frameTimes.empty()) {
    frameTimes[size_t(frameTimeIndex)] = float(frameCounter->GetElapsedSeconds());
    frameTimeIndex = (frameTimeIndex + 1) % kFrameTimeSlots;
    DrawFrameStats();
  }
  if (preferences.fpsLimitIsEnabled) {
    driver->BeforeFrameWait();
    int32_t elapsed = int32_t(uint32_t(Daxo::Counter::GetMilliseconds()) - uint32_t(lastFrameEnd));
    // A gap so long that the low 32 bits turn negative has waited long enough.
    if (elapsed >= 0 && elapsed < int32_t(kFrameLimitMs))
      Daxo::Counter::Sleep(kFrameLimitMs - uint32_t(elapsed));
  }
  display->EndFrame();
  if (preferences.fpsLimitIsEnabled) lastFrameEnd = Daxo::Counter::GetMilliseconds();
}

void SGame::DrawFrameStats() {
  float smallest = 100000000.0f;
  float largest = 0.0f;
  float sum = 0.0f;
  for (float t : frameTimes) {
    if (t < smallest) smallest = t;
    if (t > largest) largest = t;
    sum += t;
  }
  // The mean is over every slot, also before all of them were written.
  DrawFpsText(sum * 0.008333334f, smallest, largest);
}

void SGame::DrawFpsText(float mean, float smallest, float largest) {
  float slowest = 1.0f / largest;
  float fastest = 1.0f / smallest;
  float average = 1.0f / mean;
  std::snprintf(fpsText_, sizeof(fpsText_), "%.1f  %.1f  %.1f", double(slowest), double(fastest),
                double(average));
  DrawStatisticsText(fpsText_);
}

// Drawn with the font's gradient 0xff80ffff over 0xff000000 in (10, 10)-(logicalWidth, logicalHeight),
// no flags, once the text drawer exists.
void SGame::DrawStatisticsText(const char* text) {
  CallTrace::Note("SGame::DrawStatisticsText");
  if (!font) return;
  font->SetColors(0xff80ffffu, 0xff000000u);
  font->DrawTextInRect(10, 10, logicalWidth, logicalHeight, text, 0);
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

int32_t SGame::SwitchState(int32_t code) {
  SState* outgoing = currentState;
  int32_t params[4] = {0, 0, 0, 0};
  if (outgoing != nullptr) {
    for (int i = 0; i < 4; ++i) params[i] = outgoing->entryParams[i];
    if (outgoing->suspended == 0) {
      outgoing->Leave();
    } else {
      suspendedStates.push_back(outgoing);
    }
  }
  SState* incoming = nullptr;
  if (code == kStateBack) {
    if (suspendedStates.empty()) FATAL_ERROR("Core/PointerArray", 141);
    incoming = suspendedStates.back();
    suspendedStates.pop_back();
  } else {
    if ((code == kStateDialog || code == kStateScene) && preferences.autosaveIsEnabled) AutoSave();
    incoming = StateForCode(code);
    if (incoming == nullptr) incoming = outgoing;
  }
  currentState = incoming;
  // Nothing to enter: no state was current and the code names none that exists.
  if (incoming == nullptr) return 0;
  if (incoming->suspended == 0) return incoming->Enter(params[0], params[1], params[2], params[3]);
  incoming->suspended = 0;
  return incoming->Resume();
}

void SGame::OnChar(uint32_t codePoint) {
  if (currentState == nullptr) return;
  int32_t code = currentState->OnChar(codePoint);
  if (code != 0) SwitchState(code);
}

void SGame::LeaveSuspendedStates() {
  while (!suspendedStates.empty()) {
    SState* top = suspendedStates.back();
    suspendedStates.pop_back();
    top->Leave();
  }
}

void SGame::LeaveSuspendedStatesAboveBottom() {
  while (suspendedStates.size() >= 2) {
    SState* top = suspendedStates.back();
    suspendedStates.pop_back();
    top->Leave();
  }
}

void SGame::RelayoutStates() {
  if (stateLoadSave != nullptr) stateLoadSave->currentPage = 0;
  if (currentState != nullptr) currentState->Relayout();
  for (SState* state : suspendedStates) state->Relayout();
}

void SGame::ResetGameData() {
  if (stateGame != nullptr) {
    SDungeonView& view = stateGame->dungeonView;
    view.offHandImage = 0;
    view.offHandVariant = 0;
    view.mainHandImage = 0;
    view.mainHandVariant = 0;
  }
  // The driver's textures are keyed by the pictures' buffers: they go with the pictures.
  mediaStore.Release();
  if (stateGame != nullptr) stateGame->ReceiveMediaTables(SMediaTables{});
  LoadCreatureSprites();
  attributes.Init(this);

  itemTypes.Clear();
  npcConversations.Clear();
  sounds.StopAll();
  scriptGlobals.Clear();
  alchemy.Clear();
  faces.Clear();
  npcTypes.Clear();
  enchantments.Clear();
  spellEffects.Clear();
  spells.Clear();
  diseaseTypes.Clear();
  abilities.Clear();
  monsterTypes.Clear();
  mapObjects.Clear();
  interiorPictures.Clear();
  skies.Clear();
  quests.Clear();
  scenes.Clear();
  races.Clear();

  skills.Reset();
  worldList.DeleteWorlds();
  currentWorld = nullptr;
  mapNotes = std::unordered_map<std::string, MapNoteTable>(kMapNoteBuckets);
  if (engineManager != nullptr) {
    engineManager->callContext[0] = 0;
    engineManager->callContext[1] = 0;
  }
}

void SGame::ReloadSoundsAndItems() {
  sounds.MarkTypeSounds();
  spellEffects.LoadImages();
  itemTypes.LoadResources();
}

void SGame::ResolveMedia() {
  mediaStore.PublishTables(stateGame.get());
  mapObjects.ResolveImageIndexes();
  monsterTypes.ResolveImageIndexes();
  itemTypes.ResolveImageIndexes();
  spellEffects.ResolveImageIndexes();
  if (stateGame != nullptr) stateGame->LookUpSpecialPictures();
}

MapNoteTable& SGame::GetMapNotes(const std::string& mapName) {
  return mapNotes[mapName];
}

void SGame::SerializeMapNotes(SArchive& archive) {
  archive.SerializeTag(kMapNotesTag);
  uint32_t maps = 0;
  for (const auto& entry : mapNotes) maps += entry.second.empty() ? 0 : 1;
  archive.SerializeUInt(maps);
  for (auto& entry : mapNotes) {
    if (entry.second.empty()) continue;
    std::string name = entry.first;
    archive.SerializeString(name);
    uint32_t count = static_cast<uint32_t>(entry.second.size());
    archive.SerializeUInt(count);
    for (auto& cell : entry.second) {
      SMapNote& note = cell.second;
      archive.SerializeInt(note.x);
      archive.SerializeInt(note.y);
      archive.SerializeString(note.text);
    }
  }
}

void SGame::ReadMapNotes(SArchive& archive, std::unordered_map<std::string, MapNoteTable>& notes) {
  archive.SerializeTag(kMapNotesTag);
  uint32_t maps = 0;
  archive.SerializeUInt(maps);
  // Counts come from the file: a damaged one ends at the record's end, not after 2^32 rounds.
  for (uint32_t m = 0; m < maps && !archive.HasFailed(); ++m) {
    std::string name;
    archive.SerializeString(name);
    uint32_t count = 0;
    archive.SerializeUInt(count);
    if (archive.HasFailed()) return;
    MapNoteTable& table = notes[name];
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
      SMapNote note;
      archive.SerializeInt(note.x);
      archive.SerializeInt(note.y);
      archive.SerializeString(note.text);
      if (archive.HasFailed()) return;
      int64_t key = int64_t{note.y} * 10000 + note.x;
      table[static_cast<int32_t>(key)] = std::move(note);
    }
  }
}

void SGame::DeserializeMapNotes(SArchive& archive) {
  ReadMapNotes(archive, mapNotes);
}

uint32_t SGame::EstimateMapNotesSize() const {
  uint64_t size = 0;
  for (const auto& entry : mapNotes) {
    size += entry.first.size() + 15;
    for (const auto& cell : entry.second) size += cell.second.text.size() + 13;
  }
  return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}
