// The exploration block of a save, the reset before a new game or a load, quick save, quick load
// and the way to the main menu.
#include <algorithm>
#include <string>
#include <vector>

#include "Core/Preferences.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapCell.h"
#include "Game/SSaveManager.h"
#include "Game/SSoundManager.h"
#include "Objects/SNpcType.h"
#include "States/SStateGame.h"

namespace {

constexpr const char* kSavingText = "Saving...";
constexpr const char* kLoadingText = "Loading...";
constexpr const char* kSaveFailedText = "The game could not be saved.";
constexpr const char* kLoadRefusedText = "The quick save could not be loaded.";
constexpr int32_t kStateMainMenu = 9;

bool InWindow(int32_t x, int32_t y, int32_t edge) {
  return x >= 0 && y >= 0 && x < edge && y < edge;
}

}  // namespace

void SStateGame::Reset() {
  gameRunning = 0;
  facing = 0;
  cellX = cellY = 0;
  subX = subY = 0x8000;
  shakeX = shakeY = 0;
  previousCellX = previousCellY = 0;
  lastStepDirection = 0;

  gameMinutes = 0;
  cloudLevel = 0;
  skyName.clear();
  rainStrength = rainTarget = rainCountdown = rainDirection = 0;
  // The load or new game that follows stops every sound; the loop is only forgotten here.
  rainChannel = -1;
  rainHeavy = 0;
  thunderFlash = farThunder = 0;

  viewRefreshRequest = false;
  occupantsMoved = false;
  monstersChanged = 0;
  world = nullptr;
  map = nullptr;
  std::fill(std::begin(sectionMaps), std::end(sectionMaps), nullptr);
  activeDialog = nullptr;
  playMode = 1;

  jailFlag = jailStart = 0;
  jailMapName.clear();
  surfaceWindowOffset = 0;

  stepping = bumping = turning = shaking = false;
  footstepDelay = 0;

  events.clear();
  pendingTalk.clear();
  questionHasScriptContext = false;
  ClearMonsterTurns();
  fpsActions.clear();
  SyncFpsCount();
  pendingActions = 0;
  townsfolk.clear();
  savedTownsfolkPositions.clear();
  activeMonsterList.clear();
  activeMonsters = 0;
  roofFlag = 0;
  // The sound manager is stopped by the caller; only the records of the old voices go.
  ambientVoices.clear();
  randomSoundObject = nullptr;
  if (scratchNpc != nullptr && scratchNpc->conversations != nullptr) scratchNpc->conversations->Clear();

  // The window's cells, occupants and objects belong to the maps that the reset drops: a window
  // left as it was would name monsters and piles that the next game does not have.
  ClearWindow();
  surfaceWindow = 0;
  monsterViewCounter = pileViewCounter = 1;
  std::fill(monsterViews.begin(), monsterViews.end(), ViewMonster{});
  deferredMonsters.clear();
  deferredPiles.clear();
  animatedSurfaces.clear();
  animatedFrames.clear();

  // A pending move, lock, talk or pile of the old game has nothing to act on in the next.
  transitionTarget.clear();
  transitionWorld = nullptr;
  transitionMap = nullptr;
  transitionX = transitionY = transitionFacing = 0;
  transitionTicks = 0;
  moveMode = 0;
  questionStepBack = false;
  lockEntry = nullptr;
  lockObject = nullptr;
  lockDoor = nullptr;
  lockKind = 0;
  talkPartner = nullptr;
  talkEntry = nullptr;
  talkMap = nullptr;
  inventoryPile = nullptr;
  inventoryMap = nullptr;
  inventoryContainer = nullptr;
  visitPileMap = nullptr;
  visitPileId = 0;
  pickpocketMap = nullptr;
  pickpocketEntry = nullptr;
  pickpocketTarget = nullptr;

  // Nothing is faced until the next game places the player.
  target1 = target2 = nullptr;
  npcTarget = nullptr;
  selectedTarget = 0;
  for (int i = 0; i < 2; ++i) {
    targetName[i].clear();
    targetLines[i] = 1;
    targetHostile[i] = 0;
    targetPercent[i] = 0;
  }
}

void SStateGame::SaveState(SArchive& archive, int) {
  SaveBlock block;
  block.facing = facing;
  block.cellX = cellX;
  block.cellY = cellY;
  block.previousCellX = previousCellX;
  block.previousCellY = previousCellY;
  block.drawDistance = game != nullptr ? SGameContext(game).ViewRadius() : 7;
  block.lastStepDirection = lastStepDirection;
  block.gameMinutes = gameMinutes;
  block.cloudLevel = cloudLevel;
  block.skyName = skyName;
  block.rainStrength = rainStrength;
  block.rainTarget = rainTarget;
  block.rainCountdown = rainCountdown;
  block.rainDirection = rainDirection;
  block.playMode = playMode;
  block.jailFlag = jailFlag;
  block.jailStart = jailStart;
  block.jailMapName = jailMapName;
  WriteBlock(archive, block);
}

void SStateGame::LoadState(SArchive& archive, int version) {
  SaveBlock block;
  ReadBlock(archive, version, block);
  if (archive.HasFailed()) return;
  const int32_t drawDistance = game != nullptr ? SGameContext(game).ViewRadius() : 7;
  // A save made during a turn holds its angle: it lands on a quarter.
  facing = (block.facing % 360 + 360) % 360 / 90 * 90;
  cellX = block.cellX;
  cellY = block.cellY;
  previousCellX = block.previousCellX;
  previousCellY = block.previousCellY;
  // The previous cell only serves the step-off event: one outside the window is none.
  if (!InWindow(previousCellX, previousCellY, WindowEdge(drawDistance))) previousCellX = previousCellY = -1;
  lastStepDirection = block.lastStepDirection;
  gameMinutes = block.gameMinutes;
  cloudLevel = std::clamp(block.cloudLevel, 0, 100);
  skyName = block.skyName;
  rainStrength = std::clamp(block.rainStrength, 0, 999);
  rainTarget = std::clamp(block.rainTarget, 0, 999);
  rainCountdown = std::clamp(block.rainCountdown, 0, 65535);
  rainDirection = std::clamp(block.rainDirection, -1, 1);
  playMode = 1;
  jailFlag = block.jailFlag != 0 ? 1 : 0;
  jailStart = block.jailStart;
  jailMapName = block.jailMapName;
  // The save check holds the saved draw distance to the options' range.
  surfaceWindowOffset = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t(drawDistance) - int64_t(block.drawDistance), -1000000, 1000000));
}

void SStateGame::ApplySurfaceWindowOffset() {
  // A cell that lands outside this window is brought onto the tile with the rest of the load's checks.
  cellX += surfaceWindowOffset;
  cellY += surfaceWindowOffset;
  if (previousCellX == -1 && previousCellY == -1) return;
  previousCellX += surfaceWindowOffset;
  previousCellY += surfaceWindowOffset;
  const int32_t drawDistance = game != nullptr ? SGameContext(game).ViewRadius() : 7;
  if (!InWindow(previousCellX, previousCellY, WindowEdge(drawDistance))) previousCellX = previousCellY = -1;
}

std::string SStateGame::BringPartyOntoMap() {
  if (map == nullptr) return std::string();
  // The party's cell of the map: a surface window has the tile at the draw distance from its corner, and
  // its load keeps the party on the tile.
  const int32_t corner = map->IsSurfaceTile() ? radius : 0;
  const int32_t fromX = cellX - corner, fromY = cellY - corner;
  const int32_t nearX = std::clamp(fromX, 0, std::max(map->width, 1) - 1);
  const int32_t nearY = std::clamp(fromY, 0, std::max(map->height, 1) - 1);
  // A map without a cell record has no cells to judge by, only its size.
  if (map->database == nullptr) {
    cellX = nearX + corner;
    cellY = nearY + corner;
    return std::string();
  }
  const std::vector<SMapCell> cells = map->ReadStoredCells();
  auto canStand = [&](int32_t x, int32_t y) {
    return CanPartyStandOn(*map, cells[size_t(y) * map->width + x], x, y);
  };
  const bool inside = fromX == nearX && fromY == nearY;
  if (inside && canStand(fromX, fromY)) return std::string();
  // With no cell to stand on the party keeps at least to the map.
  int toX = nearX, toY = nearY;
  if (!map->FindNearestStoredCell(nearX, nearY, canStand, toX, toY) && inside) return std::string();
  auto cellText = [](int32_t x, int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  };
  // An earlier save may hold the party outside its map, where a recall to a mark made at another draw
  // distance took it.
  std::string where = ", outside the map \"" + map->name + "\"";
  if (inside)
    where = map->IsStoredCell(fromX, fromY)
                ? " on a cell of the map \"" + map->name + "\" it cannot stand on now"
                : " beyond the cells of the map \"" + map->name + "\" now";
  cellX = toX + corner;
  cellY = toY + corner;
  // The cell it stepped from lies elsewhere now.
  previousCellX = previousCellY = -1;
  return "the party stood at " + cellText(fromX, fromY) + where + ": it stands at " + cellText(toX, toY);
}

namespace {

// The wait box over the state: no buttons, drawn over the screen while the file is written or read.
void ShowWaitBox(SStateGame& state, const char* text) {
  const SGameContext context(state.game);
  state.waitBox.Attach(state.game);
  context.ShowMessageBox(text, 0, &state.waitText, &state.waitBox);
  state.waitBox.modalChild = nullptr;
  state.waitBox.hoveredControl = nullptr;
  state.waitBox.parent = &state;
  state.modalChild = &state.waitBox;
}

void CloseWaitBox(SStateGame& state) {
  state.modalChild = nullptr;
  state.hoveredControl = nullptr;
}

}  // namespace

int32_t SStateGame::QuickSave() {
  const SGameContext context(game);
  if (!context.IsValid()) return 0;
  if (Display* display = context.GetDisplay())
    display->CaptureView(reinterpret_cast<uint16_t*>(thumbnail.data()), 0);
  ShowWaitBox(*this, kSavingText);
  context.RenderFrame();
  // The writer replaces the old file only once the new one is whole.
  if (!context.WriteSaveFile(SSaveManager::kQuickSaveName)) QueueMessage(kSaveFailedText, 0, nullptr);
  CloseWaitBox(*this);
  return 0;
}

int32_t SStateGame::QuickLoad() {
  const SGameContext context(game);
  if (!context.IsValid()) return 0;
  SFileStore* store = context.FileStore();
  if (store == nullptr || store->OpenFile(SSaveManager::kQuickSaveName, true) == nullptr) return 0;
  StopMusic();
  PauseSounds(false, true);
  ShowWaitBox(*this, kLoadingText);
  context.RenderFrame();
  const bool loaded = context.LoadSaveFile(SSaveManager::kQuickSaveName);
  CloseWaitBox(*this);
  if (!loaded) {
    // A refused file leaves the running game as it was; a load that failed half-way emptied it.
    if (gameRunning == 0) return kStateMainMenu;
    QueueMessage(kLoadRefusedText, 0, nullptr);
    UpdateMusic();
    return 0;
  }
  entryParams[0] = 0;
  return 1;
}

int32_t SStateGame::GoToMainMenu() {
  const SGameContext context(game);
  if (context.IsValid()) {
    if (Display* display = context.GetDisplay())
      display->CaptureView(reinterpret_cast<uint16_t*>(thumbnail.data()), 0);
    if (SEngineManager* engine = context.EngineManager()) engine->QueueCellRefresh(map, cellX, cellY, -1, 1);
    PauseSounds(false, true);
    SSoundManager* sound = context.Sound();
    SSound* click = context.Pictures().clickSound.get();
    if (context.GetPreferences().clickSoundIsEnabled && sound != nullptr && click != nullptr)
      sound->PlaySound(click, 8, false, false);
  }
  std::fill(std::begin(entryParams), std::end(entryParams), 0);
  suspended = 1;
  return kStateMainMenu;
}
